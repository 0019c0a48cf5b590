// A learned transfer replayed against datexj-service over the loopback line: learning
// once, then every iteration one whole replay (bank access, account, transfer with TAN).
// The time per iteration is the per-transfer time.

#include <benchmark/benchmark.h>

#include <deque>
#include <optional>
#include <string>

#include "../tests/datexj/datexj_service_process.h"
#include "datexj/learned_procedures.h"
#include "datexj/learning/procedure_learner.h"
#include "datexj/learning/procedure_replay.h"
#include "datexj/learning/session_terminal.h"

namespace {

class CountingTans : public datexj::TransactionNumberSupply {
public:
  int Count(const datexj::TanAccount&) override { return static_cast<int>(tans.size()); }
  std::optional<std::string> Take(const datexj::TanAccount&) override {
    if (tans.empty()) return std::nullopt;
    std::string t = tans.front();
    tans.pop_front();
    return t;
  }
  bool Spent(const datexj::TanAccount&, const std::string&) override { return true; }
  void GiveBack(const datexj::TanAccount&, const std::string& t) override { tans.push_front(t); }
  bool Holds(const datexj::TanAccount&, const std::string& t) override {
    for (const std::string& x : tans) {
      if (x == t) return true;
    }
    return false;
  }
  std::deque<std::string> tans;
};

void TypeAndWait(datexj::SessionTerminal& terminal, datexj::ProcedureLearner* learner,
                 const std::string& keys) {
  for (char c : keys) {
    if (c == '*') c = '\x13';
    if (c == '#') c = '\x0D';
    const std::string_view key(&c, 1);
    if (learner != nullptr) learner->KeysSent(key);
    terminal.SendKeys(key);
    if (c == '\x0D') terminal.WaitForAnswer(5000);
  }
}

void BM_LearnedTransferReplay(benchmark::State& state) {
  const int transfers = static_cast<int>(state.range(0));
  testsupport::DatexJServiceProcess service(KASSIOPA_DATEXJ_SERVICE,
                                            {"--tans", std::to_string(transfers + 10)});
  datexj::TerminalSession session;
  session.SetLine(service.Line());
  if (!session.Open(false)) {
    state.SkipWithError("no line to datexj-service");
    return;
  }
  datexj::SessionTerminal terminal(session);
  terminal.WaitForAnswer(3000);  // the log-in page
  TypeAndWait(terminal, nullptr, "0000123456780001#geheim#");

  CountingTans tans;
  for (int t = 1; t <= transfers + 10; ++t) tans.tans.push_back(std::to_string(100000 + t));
  datexj::TransferRecord test =
      datexj::DefaultTestTransfer("Erika Muster", "Demo-Bank", 10020030, 1234567, 1);
  datexj::ProcedureLearner learner(terminal, &tans, test);
  datexj::LearnedProcedures list;
  std::string error;
  const char* steps[] = {"*1000#1234567#12345#", "1#",
                         "Erika Muster#10020030#1234567#9,99#100001##"};
  for (int d = 1; d <= 3; ++d) {
    learner.BeginStep(d);
    TypeAndWait(terminal, &learner, steps[d - 1]);
    datexj::StoreScript(list, "10020030", d, learner.EndStep(), error);
  }
  tans.Take({});  // the TAN used while learning

  datexj::TransferRecord r = test;
  r.recipientName = "Stadtwerke";
  r.recipientBankCode = 50010060;
  r.recipientAccount = 4711;
  r.amount = 81.5;
  int carried = 0;
  for (auto _ : state) {
    const datexj::ReplayOutcome out = datexj::ReplayProcedure(list.entries[0], r, terminal, tans);
    if (!out.carriedOut) {
      state.SkipWithError(out.message.c_str());
      break;
    }
    ++carried;
  }
  state.counters["transfers"] = carried;
  session.Hangup();
}
BENCHMARK(BM_LearnedTransferReplay)->Arg(100)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

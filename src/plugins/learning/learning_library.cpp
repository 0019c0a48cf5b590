// Lernen.DLL: the Datex-J learning library. The program binds its nine entries by ordinal
// (kassiopa_ordinal_<n>); datexj/learning/learning_abi.h gives their calling convention.
// One procedure at a time: ordinal 1 takes the host and the transfer record, the others
// work on them.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "datexj/learned_procedures.h"
#include "datexj/learning/learning_abi.h"
#include "datexj/learning/procedure_learner.h"
#include "datexj/learning/procedure_replay.h"
#include "datexj/transfer_record.h"

#define KASSIOPA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace datexj;

class HostTerminal : public LearningTerminal, public TransactionNumberSupply {
public:
  explicit HostTerminal(const KassiopaLearningHost& host) : m_host(host) {}
  void SendKeys(std::string_view bytes) override {
    m_host.sendKeys(m_host.context, bytes.data(), static_cast<int>(bytes.size()));
  }
  std::string Row(int row) override {
    std::uint8_t out[256] = {};
    m_host.readRow(m_host.context, row, out);
    return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
  }
  bool WaitForAnswer(int timeoutMs) override {
    return m_host.waitForAnswer(m_host.context, timeoutMs) != 0;
  }
  bool Online() override { return m_host.online(m_host.context) != 0; }
  int Count(const TanAccount& a) override {
    return m_host.tanCount(m_host.context, a.bankCode, a.accountNo);
  }
  std::optional<std::string> Take(const TanAccount& a) override {
    char out[7] = {};
    if (m_host.tanTake(m_host.context, a.bankCode, a.accountNo, out) == 0) return std::nullopt;
    out[6] = 0;
    return std::string(out);
  }
  bool Spent(const TanAccount& a, const std::string& tan) override {
    return m_host.tanSpent(m_host.context, a.bankCode, a.accountNo, tan.c_str()) != 0;
  }
  void GiveBack(const TanAccount& a, const std::string& tan) override {
    m_host.tanGiveBack(m_host.context, a.bankCode, a.accountNo, tan.c_str());
  }
  bool Holds(const TanAccount& a, const std::string& text) override {
    return m_host.tanHolds(m_host.context, a.bankCode, a.accountNo, text.c_str()) != 0;
  }

private:
  KassiopaLearningHost m_host;
};

struct State {
  std::unique_ptr<HostTerminal> terminal;
  std::filesystem::path directory;
  std::optional<TransferRecord> record;
  const int* connection = nullptr;
  std::unique_ptr<ProcedureLearner> learner;
  int dialogue = 0;
  std::string message;
};

State& Current() {
  static State state;
  return state;
}

bool Ready(State& s) {
  if (s.terminal && s.record && s.connection != nullptr && *s.connection != 0) return true;
  s.message = "Es besteht keine Datex-J-Verbindung.";
  return false;
}

int BeginDialogue(int dialogue) {
  State& s = Current();
  if (!Ready(s)) return 0;
  s.learner = std::make_unique<ProcedureLearner>(*s.terminal, s.terminal.get(), *s.record);
  s.learner->BeginStep(dialogue);
  s.dialogue = dialogue;
  s.message.clear();
  return 1;
}

}  // namespace

KASSIOPA_EXPORT void kassiopa_ordinal_1(KassiopaLearningHost* host, const std::uint8_t* record,
                                        int* status, int* connection) {
  State& s = Current();
  s = State{};
  std::string error;
  if (host != nullptr) {
    s.terminal = std::make_unique<HostTerminal>(*host);
    s.directory = std::filesystem::u8path(host->directory != nullptr ? host->directory : ".");
  }
  if (record != nullptr) {
    s.record = ParseTransferRecord(std::span(record, kTransferRecordSize), error);
  }
  s.connection = connection;
  s.message = error;
  if (status != nullptr) *status = s.record && s.terminal ? 0 : 1;
}

KASSIOPA_EXPORT int kassiopa_ordinal_2() {
  return BeginDialogue(1);
}

KASSIOPA_EXPORT int kassiopa_ordinal_3() {
  return BeginDialogue(2);
}

KASSIOPA_EXPORT void kassiopa_ordinal_4(const std::uint8_t* keys) {
  State& s = Current();
  if (s.learner && keys != nullptr) {
    s.learner->KeysSent(std::string_view(reinterpret_cast<const char*>(keys + 1), keys[0]));
  }
}

KASSIOPA_EXPORT int kassiopa_ordinal_5() {
  return BeginDialogue(3);
}

KASSIOPA_EXPORT int kassiopa_ordinal_6() {
  State& s = Current();
  if (!s.learner) {
    s.message = "Es wird kein Dialog gelernt.";
    return 0;
  }
  const ProcedureScript script = s.learner->EndStep();
  s.learner.reset();
  LearnedProceduresFile file = OpenLearnedProcedures(s.directory);
  if (file.state == LearnedFileState::kDamaged) {
    s.message = DamagedProceduresQuestion(file.error);
    return 0;
  }
  if (file.state == LearnedFileState::kMissing) {
    s.message = file.error;
    return 0;
  }
  if (!StoreScript(file.list, BankCodeKey(s.record->senderBankCode), s.dialogue, script,
                   s.message)) {
    return 0;
  }
  if (!SaveLearnedProcedures(s.directory, file.list)) {
    s.message = "Die Datei BB.DAT lässt sich nicht schreiben; sie ist unverändert.";
    return 0;
  }
  s.message.clear();
  return 1;
}

KASSIOPA_EXPORT void kassiopa_ordinal_7(std::uint8_t* out) {
  if (out == nullptr) return;
  const std::string& m = Current().message;
  std::size_t n = std::min<std::size_t>(m.size(), 255);
  while (n > 0 && n < m.size() && (static_cast<unsigned char>(m[n]) & 0xC0) == 0x80) --n;
  out[0] = static_cast<std::uint8_t>(n);
  std::memcpy(out + 1, m.data(), n);
}

KASSIOPA_EXPORT int kassiopa_ordinal_8() {
  State& s = Current();
  if (!Ready(s)) return 0;
  LearnedProceduresFile file = OpenLearnedProcedures(s.directory);
  if (file.state == LearnedFileState::kDamaged) {
    s.message = "Die Datei BB.DAT der gelernten Dialoge ist beschädigt: " + file.error;
    return 0;
  }
  const LearnedProcedure* procedure =
      FindProcedure(file.list, BankCodeKey(s.record->senderBankCode));
  if (procedure == nullptr) {
    s.message.clear();  // nothing learned for the bank: the transfer fails silently
    return 0;
  }
  const ReplayOutcome out = ReplayProcedure(*procedure, *s.record, *s.terminal, *s.terminal);
  s.message = out.message;
  return out.carriedOut ? 1 : 0;
}

KASSIOPA_EXPORT int kassiopa_ordinal_9() {
  return kLearningAbiVersion;
}

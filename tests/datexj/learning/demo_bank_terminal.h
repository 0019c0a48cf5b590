#pragma once

// The demo bank of the Datex-J service in the process, as a LearningTerminal: keys go to
// the service, its pages into a CEPT decoder. Plus a TAN list in memory.

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "datexj/learning/learning_terminal.h"
#include "datexj/learning/transaction_number_supply.h"
#include "datexj/service/videotex_connection.h"
#include "datexj/terminal/cept_decoder.h"

namespace datexj::testing {

class DemoBankTerminal : public LearningTerminal {
public:
  DemoBankTerminal() : service(VideotexConnection::Options{.answersDial = true, .modem = false}) {
    Pump();
  }
  void SendKeys(std::string_view bytes) override {
    if (!Online()) return;
    if (dropWhen && dropWhen(bytes)) {
      dropped = true;
      return;
    }
    service.Receive(bytes);
    Pump();
  }
  std::string Row(int row) override { return decoder.Page().RowText(row, 1, 40); }
  bool WaitForAnswer(int) override {
    const bool answered = changed && Online();
    changed = false;
    return answered;
  }
  bool Online() override { return !dropped && !service.Closed(); }

  // Types keys as on the keypad: "*" goes out as byte 19, "#" as byte 13; each key is
  // shown to `beforeKey` first (the learner).
  void Type(const std::string& keys, const std::function<void(std::string_view)>& beforeKey) {
    for (char c : keys) {
      if (c == '*') c = '\x13';
      if (c == '#') c = '\x0D';
      const std::string_view key(&c, 1);
      if (beforeKey) beforeKey(key);
      SendKeys(key);
    }
  }
  void LogIn() { Type("0000123456780001#geheim#", {}); }
  std::vector<std::string> Transfers() const {
    std::vector<std::string> out;
    for (const std::string& r : service.Record()) {
      if (r.rfind("TRANSFER ", 0) == 0) out.push_back(r);
    }
    return out;
  }

  VideotexConnection service;
  CeptDecoder decoder;
  bool changed = false;
  bool dropped = false;
  // The line drops before keys for which this answers true.
  std::function<bool(std::string_view)> dropWhen;

private:
  void Pump() {
    const std::string out = service.TakeOutput();
    if (!out.empty()) {
      decoder.Feed(out);
      changed = true;
    }
  }
};

class MemoryTans : public TransactionNumberSupply {
public:
  explicit MemoryTans(std::deque<std::string> list) : tans(std::move(list)) {}
  int Count(const TanAccount&) override { return static_cast<int>(tans.size()); }
  std::optional<std::string> Take(const TanAccount&) override {
    if (tans.empty()) return std::nullopt;
    std::string tan = tans.front();
    tans.pop_front();
    taken = tan;
    return tan;
  }
  bool Spent(const TanAccount&, const std::string& tan) override {
    spent.push_back(tan);
    if (taken == tan) {
      taken.clear();
      return true;
    }
    const auto at = std::find(tans.begin(), tans.end(), tan);
    if (at == tans.end()) return false;
    tans.erase(at);
    return true;
  }
  void GiveBack(const TanAccount&, const std::string& tan) override {
    tans.push_front(tan);
    taken.clear();
  }
  bool Holds(const TanAccount&, const std::string& text) override {
    return std::find(tans.begin(), tans.end(), text) != tans.end();
  }
  std::deque<std::string> tans;
  std::vector<std::string> spent;
  std::string taken;
};

}  // namespace datexj::testing

#include "datexj/learning_mode_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/checks.h"

namespace datexj {
namespace {

std::optional<double> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::strtod(text.c_str(), nullptr);
}

std::string Whole(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::floor(std::fabs(value) + 1e-9));
  return text;
}

}  // namespace

std::string OverviewLine::Text() const {
  std::string out = " " + account;
  for (const bool l : learned) out += l ? "\t ja" : "\tnein";
  return out;
}

std::vector<OverviewLine> DatexJOverview(const std::vector<DatexJAccount>& accounts,
                                         const LearnedProcedures& list) {
  std::vector<OverviewLine> lines;
  for (const DatexJAccount& a : accounts) {
    OverviewLine line;
    line.account = a.name;
    for (int d = 1; d <= kLearnedDialogues; ++d) {
      line.learned[static_cast<std::size_t>(d - 1)] = DialogueLearnedForBank(list, a.bankCode, d);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

LearnChoice LearnChoiceFor(const LearnedProcedures& list, const std::string& bankKey) {
  LearnChoice choice;
  const LearnedProcedure* entry = FindProcedure(list, bankKey);
  if (entry == nullptr) return choice;
  if (DialogueLearned(*entry, 1)) {
    choice.enabled[1] = true;
    choice.selected = 2;
  }
  if (DialogueLearned(*entry, 2)) {
    choice.enabled[2] = true;
    choice.selected = 3;
  }
  return choice;
}

TestTransferInput TestTransferFields(const TransferRecord& r) {
  TestTransferInput in;
  in.senderAccount = Whole(r.senderAccount);
  in.senderBankCode = Whole(r.senderBankCode);
  in.senderBank = r.senderBank;
  in.recipientAccount = Whole(r.recipientAccount);
  in.recipientBankCode = Whole(r.recipientBankCode);
  in.recipientBank = r.recipientBank;
  in.recipientName = r.recipientName;
  const long long cents = std::llround(std::fabs(r.amount) * 100);
  in.amountDm = std::to_string(cents / 100);
  in.amountPf = std::to_string(cents % 100);
  in.purpose = r.purpose;
  return in;
}

TestTransferCheck CheckTestTransfer(const TestTransferInput& in, const TransferRecord& base) {
  TestTransferCheck out;
  TransferRecord r = base;
  struct NumberField {
    const std::string* text;
    double* target;
    int field;
    bool bankCode;
  };
  double dm = 0;
  double pf = 0;
  const NumberField numbers[] = {
      {&in.senderAccount, &r.senderAccount, 661, false},
      {&in.senderBankCode, &r.senderBankCode, 662, true},
      {&in.recipientAccount, &r.recipientAccount, 664, false},
      {&in.recipientBankCode, &r.recipientBankCode, 665, true},
      {&in.amountDm, &dm, 668, false},
      {&in.amountPf, &pf, 669, false},
  };
  for (const NumberField& n : numbers) {
    const std::optional<double> value = WholeNumber(*n.text);
    if (!value) {
      out.message = n.text->empty() ? base::MissingInputText()
                                    : "Hier ist nur eine positive ganze Zahl zulässig.";
      out.field = n.field;
      return out;
    }
    const base::CheckResult check =
        n.bankCode ? base::CheckBankCode(*value) : base::CheckAccountNumber(*value);
    if (!check.passed) {
      out.message = n.bankCode ? kBankCodeRuleText : std::string(check.message);
      out.field = n.field;
      return out;
    }
    *n.target = *value;
  }
  if (pf > 99) {
    out.message = "Als Pfennigbetrag ist nur eine Zahl von 0 bis 99 zulässig.";
    out.field = 669;
    return out;
  }
  if (in.recipientName.empty()) {
    out.message = base::MissingInputText();
    out.field = 667;
    return out;
  }
  r.senderBank = in.senderBank;
  r.recipientBank = in.recipientBank;
  r.recipientName = in.recipientName;
  r.purpose = in.purpose;
  r.amount = dm + pf / 100;
  out.record = r;
  return out;
}

}  // namespace datexj

#pragma once

// The rules of the Datex-J learning mode's dialogues, without widgets: the overview of
// the Datex-J accounts with their learned dialogues ("Datex-J Konten-Übersicht"), which
// dialogue the learning choice offers first, and the test transfer's fields
// ("Test-Datensatz (Überweisung)").

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "datexj/learned_procedures.h"
#include "datexj/transfer_record.h"

namespace datexj {

inline constexpr const char* kNoDatexJAccountText =
    "Sie haben kein Konto für Datex-J-Banking eingerichtet! ";
inline constexpr const char* kBankCodeRuleText =
    "Als Bankleitzahl ist nur eine positive 8-stellige Zahl zulässig.";

struct DatexJAccount {
  std::string name;
  double bankCode = 0;
};

struct OverviewLine {
  std::string account;
  std::array<bool, kLearnedDialogues> learned{};
  // " <name>\t ja\tnein\t ja": the list line of the overview.
  std::string Text() const;
};

// One line per account, in the order given (the user's account order; only accounts with
// the option "Datex-J").
std::vector<OverviewLine> DatexJOverview(const std::vector<DatexJAccount>& accounts,
                                         const LearnedProcedures& list);

// The choice of the learning dialog when it opens: "Bankzugang" always; "Kontozugang"
// once dialogue 1 is learned, "Überweisung" once dialogue 2 is; the last enabled one is
// set.
struct LearnChoice {
  std::array<bool, kLearnedDialogues> enabled{true, false, false};
  int selected = 1;
};
LearnChoice LearnChoiceFor(const LearnedProcedures& list, const std::string& bankKey);

// The fields of the test transfer as typed.
struct TestTransferInput {
  std::string senderAccount, senderBankCode, senderBank;                          // 661-663
  std::string recipientAccount, recipientBankCode, recipientBank, recipientName;  // 664-667
  std::string amountDm, amountPf, purpose;                                        // 668-670
};

// The fields of a record (the amount split into whole DM and pfennig).
TestTransferInput TestTransferFields(const TransferRecord& record);

struct TestTransferCheck {
  std::optional<TransferRecord> record;  // when every check passed
  std::string message;                   // the first failing check's text
  int field = 0;                         // its field
};
// OK's checks: account numbers and pfennig as numbers, the bank codes as bank codes, the
// name not empty; names of banks and the purpose may be empty. `base` gives the fields
// the dialog does not show (sender name, Extra1, Extra2, Account).
TestTransferCheck CheckTestTransfer(const TestTransferInput& input, const TransferRecord& base);

}  // namespace datexj

#pragma once

// The import of a bank statement into the bookings of one account, in two halves: the
// plan (which account, which lines are new and which were imported before, the category
// of each) that the window shows as its preview and `import-statement --dry-run`
// prints, and the import step that stores the new lines.
//
// The account is the one whose IBAN (derived from bank code and account number,
// payments/iban.h) or bank code and account number the statement names; --account
// (the window's account choice) picks one where the file names none (QIF) or the account
// has no bank data, and is refused when it names another account than the file.
//
// Accounts keep DM: a statement in another currency than DEM (a camt or MT940 in EUR) is
// refused; a QIF names no currency and is taken as DM.
//
// Each new line becomes a booking as the booking dialog stores it: an expense (a debit)
// or an income (a credit) of the account, dated by the booking date, manual (executed at
// once when dated today or earlier), with the purpose as text. An expense goes to the
// other party as its recipient: one of ADR by its short name, else a new recipient of
// that name (with the bank code and account number the file gives) stored in the same
// step; an income carries no recipient (the dialog clears it), the payer's name goes in
// front of its text. A line with a bank reference keeps it at the end of its text,
// "(Ref. ...)", so that a later import knows it.
//
// Categories: the category the file names (QIF "L"/"S") when KAT has it, else the first
// category rule that matches, else ("ohne Regel") the category the program falls back to
// where one is missing (ledger::kFallbackCategory, INDEX 2, "Privater Haushalt" of the
// delivered tree): the booking dialog stores no booking without a category, and that
// one is where the user finds these lines to sort them.
//
// Duplicates: a line is already imported when the account holds a booking of the same
// date and amount with the same bank reference, or, for a line without one, with the
// same text. Each stored booking answers for one line only, so two equal lines of one
// day (two tickets of the same price) stay two bookings, and importing overlapping
// statements twice changes nothing.
//
// The whole file is one data-set step (ledger::TBookingBatch): a line that cannot be
// stored leaves the data set as before the import.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "statements/category_lookup.h"
#include "statements/category_rules.h"
#include "statements/statement.h"

namespace store {
class AccountCollection;
}

namespace statements {

enum class LineStatus { kNew, kDuplicate, kNoRule };

// The STATUS column: "neu", "doppelt", "ohne Regel".
const char* StatusText(LineStatus status);

struct PlannedLine {
  const StatementLine* Line = nullptr;
  LineStatus Status = LineStatus::kNew;
  ledger::BookingEntry Entry;  // the booking to store (for duplicates: as it would be)
  std::string CategoryText;    // the category's name, "Gesplittete Buchung" for a split
};

struct ImportPlan {
  std::int32_t Account = 0;
  std::vector<PlannedLine> Lines;
  int New = 0;  // new lines, those without a rule included
  int Duplicates = 0;
  int WithoutRule = 0;
  // The account's balance on the statement's closing date, before the import.
  std::int64_t BalanceBeforeCents = 0;
};

struct PlanResult {
  std::optional<ImportPlan> Plan;
  std::string Error;  // German, when there is no plan
};

// `account`: the account chosen, or nothing to take the one the statement names.
PlanResult PlanImport(ledger::BookingContext& context, const store::AccountCollection& accounts,
                      const Statement& statement, const TCategoryLookup& categories,
                      const TCategoryRules& rules, std::optional<std::int32_t> account);

struct ImportResult {
  bool Stored = false;
  std::string Error;  // German, when nothing is stored
  // The account's balance on the statement's closing date after the import.
  std::int64_t BalanceCents = 0;
};

// Stores the new lines of `plan` in one step.
ImportResult RunImport(ledger::BookingContext& context, ImportPlan& plan,
                       const Statement& statement);

// The balance the account will have on the closing date once the plan's new lines are
// stored (what --dry-run compares): the balance before plus the new lines up to that
// date that are executed at once (dated today or earlier).
std::int64_t PlannedBalance(const ImportPlan& plan, const Statement& statement, base::TDate today);

// The balance comparison for the report: "Schlusssaldo laut Auszug 1.234,50 am
// 31.01.1996, Kontostand 1.234,50: stimmt überein" or "... Differenz -10,00 (nicht
// ausgeglichen)"; "Der Auszug nennt keinen Schlusssaldo." for QIF.
std::string BalanceComparison(const Statement& statement, std::int64_t balanceCents);

}  // namespace statements

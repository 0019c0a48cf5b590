#pragma once

// A bank statement as the readers hand it to the import: the account it belongs to, its
// currency, its opening and closing balance and its lines, all texts in UTF-8 and all
// amounts in whole pfennig (signed: a credit positive, a debit negative), so that
// duplicates and balances compare exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"

namespace statements {

enum class StatementFormat { kCamt, kMt940, kQif };

// One part of a split line (QIF only): its category as the file names it, its amount
// and memo.
struct StatementSplit {
  std::string Category;
  std::int64_t Cents = 0;
  std::string Memo;
};

struct StatementLine {
  base::TDate Date;              // the booking date (value date where the file has no other)
  std::int64_t Cents = 0;        // signed
  std::string Name;              // the other party, empty when the file names none
  std::string Text;              // the purpose
  std::string Reference;         // the bank's reference of the line, empty when none
  double CounterBankCode = 0.0;  // of the other party; 0 when unknown
  double CounterAccountNo = 0.0;
  std::string Category;  // the category the file names (QIF "L"), else empty
  std::vector<StatementSplit> Splits;
  int Where = 0;  // the line of the file the entry starts on, for messages
};

struct Statement {
  StatementFormat Format = StatementFormat::kCamt;
  // The account as the file names it: an IBAN, or a bank code and account number (both
  // 0 when the file names none, as QIF never does).
  std::string Iban;
  double BankCode = 0.0;
  double AccountNo = 0.0;
  std::string Currency;  // ISO 4217 ("DEM", "EUR"); empty when the file names none
  std::optional<std::int64_t> OpeningCents;
  std::optional<std::int64_t> ClosingCents;
  base::TDate ClosingDate;
  std::vector<StatementLine> Lines;
};

// What a reader answers: the statement, or a German message naming the line or element
// of the fault ("Zeile 12: ..."), in which case nothing of the file is to be imported.
struct ReadResult {
  std::optional<Statement> Read;
  std::string Error;
};

}  // namespace statements

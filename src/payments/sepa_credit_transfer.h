#pragma once

// A SEPA credit-transfer initiation (ISO 20022 pain.001.001.09, the profile of the
// European Payments Council that German banks take): UTF-8, EUR, one payment information
// block (PmtInf) per sender account with its transfers. The program keeps amounts in DM;
// each transfer's amount is converted on its own at the fixed rate of 1.95583 DM per EUR
// and rounded to the cent, halves away from zero, and the control sums add the converted
// cents, so they match the transactions exactly.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "payments/disk_clearing.h"

namespace payments {

inline constexpr double kDmPerEuro = 1.95583;
inline constexpr const char* kPainNamespace = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09";

// |dm| in euro cents, as above.
std::int64_t DmToEuroCents(double dm);
// "1234.56" for 123456.
std::string EuroText(std::int64_t cents);

struct SepaTransfer {
  std::string name;  // creditor, at most 70 characters are written
  std::string iban;
  std::string bic;  // may be empty
  std::int64_t cents = 0;
  std::string purpose;   // unstructured remittance, at most 140 characters
  std::string endToEnd;  // at most 35 characters; empty: NOTPROVIDED
};

struct SepaPaymentBlock {
  std::string debtorName;
  std::string iban;
  std::string bic;  // may be empty
  std::vector<SepaTransfer> transfers;
};

struct SepaMessage {
  std::string messageId;  // at most 35 characters
  std::string createdAt;  // ISO date-time, "2027-01-03T23:45:00"
  base::TDate executionDate;
  std::string initiator;
  std::vector<SepaPaymentBlock> blocks;
};

std::string WriteSepaCreditTransfer(const SepaMessage& message);

// The blocks for due transfers: one per sender account in the order the accounts first
// occur, the IBANs derived from bank code and account number, the BICs from `bicOf` (the
// bank directory; may answer ""). An entry that has no IBAN, an amount of 0 or more than
// 999.999.999,99 EUR gets a German line in `problems` and is left out.
using BicLookup = std::string (*)(double bankCode);
std::vector<SepaPaymentBlock> SepaBlocksOf(const std::vector<ClearingEntry>& entries,
                                           BicLookup bicOf, std::vector<std::string>& problems);

}  // namespace payments

#pragma once

// The DTAUS file of one sender account: the German banks' data-carrier exchange format
// for payment orders, here in its DM form (currency field blank, euro fields zero). A
// sequence of 128-byte blocks: one A record, per transfer a C record of two blocks, one
// E record. docs/formats/dtaus.md gives every position.
//
//   payments::TDtausWriter file(sender);       // A record, date "######"
//   if (!file.Fits(transfer)) ...               // the E record's sums would overflow
//   file.Add(transfer);                         // C record, totals
//   std::string bytes = file.Finish("240195");  // E record, date in place

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "payments/decimal_counter.h"

namespace payments {

inline constexpr std::size_t kDtausBlock = 128;
// The booking text gives at most three purpose lines of 27 characters.
inline constexpr std::size_t kPurposeLine = 27;
inline constexpr std::size_t kPurposeMax = 3 * kPurposeLine;
// Widths of the fields the checks guard.
inline constexpr int kBankCodeDigits = 8;
inline constexpr int kAccountDigits = 10;
inline constexpr int kAmountDigits = 11;     // pfennig in the C record
inline constexpr int kAmountSumDigits = 13;  // pfennig in the E record
inline constexpr int kCountDigits = 7;
// The six characters of the A record's date until the file is finished, and their offset.
inline constexpr std::string_view kDatePlaceholder = "######";
inline constexpr std::size_t kDateOffset = 50;

// The running sums of a file, zeroed when it is begun.
struct ClearingTotals {
  DecimalCounter count;         // C records
  DecimalCounter amounts;       // pfennig
  DecimalCounter accountSums;   // recipients' account numbers
  DecimalCounter bankCodeSums;  // recipients' bank codes
  void Clear() {
    count.Clear();
    amounts.Clear();
    accountSums.Clear();
    bankCodeSums.Clear();
  }
};

// The digits of a bank code or account number held as a double in DM-era files ("" for
// the empty value or a negative one); of an amount, its absolute value in pfennig.
std::string WholeDigits(double number);
std::string PfennigDigits(double amount);

// The sender of a file; texts UTF-8 as the program holds them.
struct DtausSender {
  double bankCode = 0.0;
  double accountNo = 0.0;
  std::string name;      // the owner's name
  std::string bankName;  // for the cover sheet
};

struct DtausTransfer {
  std::string recipientName;  // "Name/Firma"
  double bankCode = 0.0;
  double accountNo = 0.0;
  double amount = 0.0;  // DM; written without sign
  std::string purpose;  // the booking text, up to 81 characters are taken
};

// What keeps a transfer out of a DTAUS file. The C record would otherwise carry a wrong
// or cut number: a bank code or account number with more digits than its field is not
// the recipient's any more, an amount of more than 11 digits would be paid short.
enum class DtausProblem {
  kNone,
  kSenderBankCode,   // the account has no bank code, or one of more than 8 digits
  kSenderAccount,    // no account number, or more than 10 digits
  kSenderName,       // the owner's name keeps no character DTAUS can carry
  kNoBankCode,       // the recipient has no bank code
  kBankCodeTooLong,  // more than 8 digits
  kNoAccount,        // the recipient has no account number
  kAccountTooLong,   // more than 10 digits
  kNoAmount,         // 0,00 DM
  kAmountTooLarge,   // more than 999.999.999,99 DM
  kNoName,           // the name is empty once DTAUS has dropped what it cannot carry
};
DtausProblem CheckSender(const DtausSender& sender);
DtausProblem CheckTransfer(const DtausTransfer& transfer);
// The German reason, for the message that names the transfer.
std::string_view DtausProblemText(DtausProblem problem);

// The three purpose lines of a booking text: converted, cut to 81 characters, 1-3 lines
// of 27 (an empty text gives one line of spaces).
std::vector<std::string> PurposeLines(std::string_view text);

class TDtausWriter {
public:
  // Begins the file with its A record (date "######"), totals zero.
  explicit TDtausWriter(const DtausSender& sender);

  // Whether the E record can still hold the sums with this transfer (13 digits of
  // pfennig, 7 of count); a file that is full is finished and the next one begun.
  bool Fits(const DtausTransfer& transfer) const;
  // Writes the C record and adds to the totals. The transfer must pass CheckTransfer.
  void Add(const DtausTransfer& transfer);
  // Writes the E record, puts `date` (DDMMYY) over the placeholder and answers the bytes.
  std::string Finish(std::string_view date);

  const ClearingTotals& Totals() const { return m_totals; }
  const DtausSender& Sender() const { return m_sender; }
  std::size_t Transfers() const { return m_transfers; }
  // The bytes so far (the A record's date still "######" before Finish).
  const std::string& Bytes() const { return m_bytes; }

private:
  DtausSender m_sender;
  std::string m_senderBankCode;  // 8 digits
  std::string m_senderAccount;   // 10 digits
  std::string m_senderName;      // converted, at least 27 characters
  ClearingTotals m_totals;
  std::size_t m_transfers = 0;
  std::string m_bytes;
};

// One field of a DTAUS file as `clearing show` prints it.
struct DtausField {
  std::size_t record = 0;  // 1 for the A record, then each C record, then E
  char kind = ' ';         // 'A', 'C', 'E', or '?' for a damaged part
  std::string field;       // German field name
  std::string value;       // UTF-8
};
// Decodes the records of a DTAUS file; a damaged file gives the fields up to the damage
// and one field of kind '?' saying where it lies.
std::vector<DtausField> DecodeDtaus(std::string_view bytes);

}  // namespace payments

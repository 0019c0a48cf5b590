#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/date.h"
#include "base/streamable.h"

namespace store {

// What kind of account a record is. `Deleted` marks the placeholder that takes the slot
// of a deleted account, so the numbers of all other accounts stay as they are.
enum class AccountKind : std::uint8_t {
  Cash = 0,       // "Bargeldkonto"
  Secret = 1,     // "Geheimkonto"
  Current = 2,    // "Girokonto"
  FixedTerm = 3,  // "Festgeldkonto"
  Savings = 4,    // "Sparkonto"
  Deleted = 5,
};

// One row of an account's interest scale. Amount and Rate are EmptyDouble where the row
// is not used.
struct InterestTier {
  double Amount = 0.0;  // DM: the credit limit (negative) for tier -1, a threshold for 1..3
  double Rate = 0.0;    // percent per annum

  friend bool operator==(const InterestTier&, const InterestTier&) = default;
};

// One account of KONTO.DAT (stream type 3090). The record is 437 bytes behind its type
// number; docs/formats/konto_dat.md gives every offset. Empty fields hold the empty value
// of their type (base/empty_values.h). Texts are UTF-8 here and code page 1252 in the
// file, cut to their capacity there.
class Account : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 3090;
  static constexpr std::size_t kRecordSize = 437;

  static constexpr std::size_t kNameCapacity = 64;
  static constexpr std::size_t kCategoryCodeCapacity = 16;
  static constexpr std::size_t kPasswordCapacity = 80;
  // The dialog takes at most this many characters for the name.
  static constexpr std::size_t kNameMaxInput = 30;

  // Interest tiers are numbered -2 ... 3 (-2 overdraft beyond the credit limit, -1
  // overdraft within it, 0 credit from 0, 1 ... 3 credit from a threshold).
  static constexpr int kFirstTier = -2;
  static constexpr int kLastTier = 3;
  static constexpr std::size_t kTierCount = 6;

  // Account availability ("Verfügbarkeit").
  static constexpr std::uint8_t kAvailableNow = 0;       // "sofort"
  static constexpr std::uint8_t kAvailableAfter = 1;     // "nach dem" AvailDate
  static constexpr std::uint8_t kAvailableRepeated = 2;  // "am" AvailDate, every AvailMonths

  // A record with every field zero; NewAccount gives the defaults of a new account.
  Account() = default;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  // The fields in their file order, texts with their full capacity. A Kind beyond
  // Deleted is kBadData.
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // The tier with number -2 ... 3 (see above); the number must be in that range.
  InterestTier& Tier(int number);
  const InterestTier& Tier(int number) const;

  bool IsDeleted() const { return Kind == AccountKind::Deleted; }

  std::int32_t Number = 0;  // index in the AccountCollection; EmptyLong until added
  std::string Name;         // "Name des Kontos"
  std::string BankName;     // "Name der Bank"
  double AccountNo = 0.0;   // "Kontonummer": up to 13 digits, or EmptyDouble
  double BankCode = 0.0;    // "BLZ": 8 digits, or EmptyDouble
  AccountKind Kind = AccountKind::Cash;
  // Payment channels a transfer from this account may use (Current accounts only).
  bool DatexJ = false;
  bool DiskClearing = false;
  bool TransferPrint = false;
  std::uint8_t Availability = kAvailableNow;
  base::TDate AvailDate;            // Availability 1 and 2, else EmptyDate
  std::int16_t AvailMonths = 0;     // Availability 2: months between dates, else EmptyInt
  double OpeningBalance = 0.0;      // "Kontostand" at creation, DM, or EmptyDouble
  std::int16_t InterestPeriod = 0;  // months; 0 none; FixedTerm: any n >= 1
  std::int16_t InterestDay = 0;     // day code (base/periods.h) or EmptyInt
  std::array<InterestTier, kTierCount> Tiers{};  // tiers -2 ... 3 in this order
  std::int32_t DebitInterestCat = 0;             // KAT INDEX receiving debit interest
  std::int32_t CreditInterestCat = 0;            // KAT INDEX receiving credit interest
  std::string DebitInterestCode;                 // ALPHAINDEX of DebitInterestCat
  std::string CreditInterestCode;                // ALPHAINDEX of CreditInterestCat
  std::int16_t FeePeriod = 0;                    // months; 0 none
  std::int16_t FeeDay = 0;                       // day code or EmptyInt
  double BaseFee = 0.0;                          // "Grundgebühr" per fee period, DM
  double FeePerBooking = 0.0;                    // "Gebühr je Buchung", DM
  std::int16_t FreePeriod = 0;    // months the free bookings refer to: 1 or FeePeriod
  std::int16_t FreeBookings = 0;  // "gebührenfreie Buchungen" per FreePeriod
  std::int32_t FeeCat = 0;        // KAT INDEX receiving fee postings
  std::string FeeCode;            // ALPHAINDEX of FeeCat
  std::string Password;           // Secret accounts: digest of the password; else ""
};

// A new account of `kind` with the defaults of the account dialogs: Number EmptyLong,
// amounts and bank data empty, TransferPrint only for Current accounts, interest and fees
// off with the posting day at the end of the period, tier 0 at (0.0, 0.0) and the other
// tiers empty, and the delivered categories for debit interest (29 "AAGB"), credit
// interest (25 "AAEC") and fees (28 "AAGA").
Account NewAccount(AccountKind kind);

}  // namespace store

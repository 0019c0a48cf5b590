/*
 * Moves an account record to and from its stream form and builds the defaults of a new one. Read
 * and Write handle the fields one by one in the same fixed order, and NewAccount fills a record
 * whose Number stays empty until the record is given a slot. Interest tiers are reached by their
 * signed number, which is shifted to an array index.
 */
#include "store/account.h"

#include "base/empty_values.h"
#include "base/object_stream.h"
#include "base/periods.h"
#include "platform/soft_assert.h"

namespace store {

namespace {

// Shifts the tier number by 2: tier -2 lies in slot 0, tier 0 in slot 2 and tier 3 in slot 5.
std::size_t TierSlot(int number) {
  return static_cast<std::size_t>(number - Account::kFirstTier);
}

}  // namespace

InterestTier& Account::Tier(int number) {
  KASSIOPA_ASSERT(number >= kFirstTier && number <= kLastTier, number = 0);
  return Tiers[TierSlot(number)];
}

const InterestTier& Account::Tier(int number) const {
  KASSIOPA_ASSERT(number >= kFirstTier && number <= kLastTier, number = 0);
  return Tiers[TierSlot(number)];
}

// Nothing read here names a field, so order, type and text capacity must match Write exactly; a
// change on one side alone shifts the fields behind it.
void Account::Read(base::TObjectReader& in) {
  Number = in.ReadI32();
  Name = in.ReadText(kNameCapacity);
  BankName = in.ReadText(kNameCapacity);
  AccountNo = in.ReadDouble();
  BankCode = in.ReadDouble();
  const std::uint8_t kind = in.ReadU8();
  // A kind byte above 5 marks the stream as bad but does not stop the method: the remaining fields
  // are still read, so the caller has to look at the stream's status.
  if (kind > static_cast<std::uint8_t>(AccountKind::Deleted)) {
    in.SetError(base::StreamStatus::kBadData);
  }
  Kind = static_cast<AccountKind>(kind);
  DatexJ = in.ReadBool();
  DiskClearing = in.ReadBool();
  TransferPrint = in.ReadBool();
  Availability = in.ReadU8();
  AvailDate = in.ReadDate();
  AvailMonths = in.ReadI16();
  OpeningBalance = in.ReadDouble();
  InterestPeriod = in.ReadI16();
  InterestDay = in.ReadI16();
  for (InterestTier& tier : Tiers) {
    tier.Amount = in.ReadDouble();
    tier.Rate = in.ReadDouble();
  }
  DebitInterestCat = in.ReadI32();
  CreditInterestCat = in.ReadI32();
  DebitInterestCode = in.ReadText(kCategoryCodeCapacity);
  CreditInterestCode = in.ReadText(kCategoryCodeCapacity);
  FeePeriod = in.ReadI16();
  FeeDay = in.ReadI16();
  BaseFee = in.ReadDouble();
  FeePerBooking = in.ReadDouble();
  FreePeriod = in.ReadI16();
  FreeBookings = in.ReadI16();
  FeeCat = in.ReadI32();
  FeeCode = in.ReadText(kCategoryCodeCapacity);
  Password = in.ReadText(kPasswordCapacity);
}

void Account::Write(base::TObjectWriter& out) const {
  out.WriteI32(Number);
  out.WriteText(Name, kNameCapacity);
  out.WriteText(BankName, kNameCapacity);
  out.WriteDouble(AccountNo);
  out.WriteDouble(BankCode);
  out.WriteU8(static_cast<std::uint8_t>(Kind));
  out.WriteBool(DatexJ);
  out.WriteBool(DiskClearing);
  out.WriteBool(TransferPrint);
  out.WriteU8(Availability);
  out.WriteDate(AvailDate);
  out.WriteI16(AvailMonths);
  out.WriteDouble(OpeningBalance);
  out.WriteI16(InterestPeriod);
  out.WriteI16(InterestDay);
  for (const InterestTier& tier : Tiers) {
    out.WriteDouble(tier.Amount);
    out.WriteDouble(tier.Rate);
  }
  out.WriteI32(DebitInterestCat);
  out.WriteI32(CreditInterestCat);
  out.WriteText(DebitInterestCode, kCategoryCodeCapacity);
  out.WriteText(CreditInterestCode, kCategoryCodeCapacity);
  out.WriteI16(FeePeriod);
  out.WriteI16(FeeDay);
  out.WriteDouble(BaseFee);
  out.WriteDouble(FeePerBooking);
  out.WriteI16(FreePeriod);
  out.WriteI16(FreeBookings);
  out.WriteI32(FeeCat);
  out.WriteText(FeeCode, kCategoryCodeCapacity);
  out.WriteText(Password, kPasswordCapacity);
}

Account NewAccount(AccountKind kind) {
  Account a;
  a.Number = base::EmptyLong;
  a.Kind = kind;
  a.AccountNo = base::EmptyDouble;
  a.BankCode = base::EmptyDouble;
  a.OpeningBalance = base::EmptyDouble;
  a.BaseFee = base::EmptyDouble;
  a.FeePerBooking = base::EmptyDouble;
  a.DatexJ = false;
  a.DiskClearing = false;
  a.TransferPrint = kind == AccountKind::Current;
  a.Availability = Account::kAvailableNow;
  a.AvailDate = base::EmptyDate;
  a.AvailMonths = base::EmptyInt;
  // A period of 0 switches interest off, while the day is already set for the time a period is
  // entered.
  a.InterestPeriod = 0;
  a.InterestDay = base::kLastDayOfPeriod;
  // Empties all six tiers first; tier 0 has to be set afterwards, or this loop would wipe its
  // zeros.
  for (InterestTier& tier : a.Tiers) tier = {base::EmptyDouble, base::EmptyDouble};
  a.Tier(0) = {0.0, 0.0};
  // Index and code name the same category and must be changed together.
  a.DebitInterestCat = 29;
  a.DebitInterestCode = "AAGB";
  a.CreditInterestCat = 25;
  a.CreditInterestCode = "AAEC";
  a.FeePeriod = 0;
  a.FeeDay = base::kLastDayOfPeriod;
  a.FreePeriod = 0;
  a.FreeBookings = 0;
  a.FeeCat = 28;
  a.FeeCode = "AAGA";
  return a;
}

}  // namespace store

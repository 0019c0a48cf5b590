#include "store/account.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "base/object_stream.h"

namespace store {
namespace {

std::vector<std::uint8_t> FieldBytes(const Account& account) {
  base::TMemoryWriter out;
  account.Write(out);
  EXPECT_TRUE(out.Ok());
  const auto bytes = out.Bytes();
  return {bytes.begin(), bytes.end()};
}

template <class T>
std::vector<std::uint8_t> LittleEndian(T value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);  // the test machines are little-endian
  return bytes;
}

std::vector<std::uint8_t> TextField(std::string_view chars, std::size_t capacity) {
  std::vector<std::uint8_t> bytes(capacity + 1, 0);
  bytes[0] = static_cast<std::uint8_t>(chars.size());
  std::memcpy(bytes.data() + 1, chars.data(), chars.size());
  return bytes;
}

// Every field set to a value of its own, so a field at a wrong offset or of a wrong
// width shows up in the table below.
Account DistinctAccount() {
  Account a;
  a.Number = 0x01020304;
  a.Name = "Girokonto Müller";
  a.BankName = "Sparkasse";
  a.AccountNo = 1234567890123.0;
  a.BankCode = 37050198.0;
  a.Kind = AccountKind::Current;
  a.DatexJ = true;
  a.DiskClearing = false;
  a.TransferPrint = true;
  a.Availability = 2;
  a.AvailDate = {15, 3, 1995};
  a.AvailMonths = 6;
  a.OpeningBalance = -250.5;
  a.InterestPeriod = 3;
  a.InterestDay = -2;
  for (int t = Account::kFirstTier; t <= Account::kLastTier; ++t) {
    a.Tier(t) = {1000.0 * t, 0.25 * (t + 3)};
  }
  a.DebitInterestCat = 29;
  a.CreditInterestCat = 25;
  a.DebitInterestCode = "AAGB";
  a.CreditInterestCode = "AAEC";
  a.FeePeriod = 12;
  a.FeeDay = 45;
  a.BaseFee = 7.5;
  a.FeePerBooking = 0.35;
  a.FreePeriod = 1;
  a.FreeBookings = 10;
  a.FeeCat = 28;
  a.FeeCode = "AAGA";
  a.Password = "$digest$";
  return a;
}

TEST(AccountTest, RecordIs437BytesWithEveryFieldAtItsOffset) {
  const std::vector<std::uint8_t> bytes = FieldBytes(DistinctAccount());
  ASSERT_EQ(bytes.size(), Account::kRecordSize);

  struct Case {
    const char* field;
    std::size_t offset;
    std::vector<std::uint8_t> expected;
  };
  std::vector<Case> cases = {
      {"Number", 0, LittleEndian<std::int32_t>(0x01020304)},
      {"Name", 4, TextField("Girokonto M\xFCller", 64)},
      {"BankName", 69, TextField("Sparkasse", 64)},
      {"AccountNo", 134, LittleEndian(1234567890123.0)},
      {"BankCode", 142, LittleEndian(37050198.0)},
      {"Kind", 150, {2}},
      {"DatexJ", 151, {1}},
      {"DiskClearing", 152, {0}},
      {"TransferPrint", 153, {1}},
      {"Availability", 154, {2}},
      {"AvailDate", 155, {15, 3, 0xCB, 0x07}},
      {"AvailMonths", 159, LittleEndian<std::int16_t>(6)},
      {"OpeningBalance", 161, LittleEndian(-250.5)},
      {"InterestPeriod", 169, LittleEndian<std::int16_t>(3)},
      {"InterestDay", 171, LittleEndian<std::int16_t>(-2)},
      {"DebitInterestCat", 269, LittleEndian<std::int32_t>(29)},
      {"CreditInterestCat", 273, LittleEndian<std::int32_t>(25)},
      {"DebitInterestCode", 277, TextField("AAGB", 16)},
      {"CreditInterestCode", 294, TextField("AAEC", 16)},
      {"FeePeriod", 311, LittleEndian<std::int16_t>(12)},
      {"FeeDay", 313, LittleEndian<std::int16_t>(45)},
      {"BaseFee", 315, LittleEndian(7.5)},
      {"FeePerBooking", 323, LittleEndian(0.35)},
      {"FreePeriod", 331, LittleEndian<std::int16_t>(1)},
      {"FreeBookings", 333, LittleEndian<std::int16_t>(10)},
      {"FeeCat", 335, LittleEndian<std::int32_t>(28)},
      {"FeeCode", 339, TextField("AAGA", 16)},
      {"Password", 356, TextField("$digest$", 80)},
  };
  // The tiers -2 ... 3 from offset 173, Amount before Rate.
  for (int t = Account::kFirstTier; t <= Account::kLastTier; ++t) {
    const std::size_t at = 173 + static_cast<std::size_t>(t + 2) * 16;
    cases.push_back({"Tier.Amount", at, LittleEndian(1000.0 * t)});
    cases.push_back({"Tier.Rate", at + 8, LittleEndian(0.25 * (t + 3))});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " at " + std::to_string(c.offset));
    ASSERT_LE(c.offset + c.expected.size(), bytes.size());
    const std::vector<std::uint8_t> actual(
        bytes.begin() + static_cast<long>(c.offset),
        bytes.begin() + static_cast<long>(c.offset + c.expected.size()));
    EXPECT_EQ(actual, c.expected);
  }
}

TEST(AccountTest, ThirtyCharacterNameTakesSixtyFiveBytesLengthFirst) {
  Account a = NewAccount(AccountKind::Savings);
  a.Name = std::string(30, 'K');
  const std::vector<std::uint8_t> bytes = FieldBytes(a);
  ASSERT_EQ(bytes.size(), Account::kRecordSize);
  EXPECT_EQ(bytes[4], 30);
  for (std::size_t i = 5; i < 35; ++i) EXPECT_EQ(bytes[i], 'K') << i;
  for (std::size_t i = 35; i < 69; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // BankName starts right behind the 65 bytes of Name.
  EXPECT_EQ(bytes[69], 0);
}

TEST(AccountTest, RoundTripKeepsEveryFieldAndTheEmptyValuesBitForBit) {
  Account empty = NewAccount(AccountKind::Cash);
  const std::vector<std::uint8_t> bytes = FieldBytes(empty);
  const std::vector<std::uint8_t> emptyDouble = {0x76, 0x3B, 0x77, 0x30, 0xD1, 0x42, 0xEE, 0xFF};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 134, bytes.begin() + 142), emptyDouble);

  for (const Account& original : {DistinctAccount(), empty}) {
    const std::vector<std::uint8_t> written = FieldBytes(original);
    base::TMemoryReader in(written);
    Account read;
    read.Read(in);
    ASSERT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(FieldBytes(read), written);
    EXPECT_EQ(read.Name, original.Name);
    EXPECT_EQ(read.Tiers, original.Tiers);
    EXPECT_EQ(read.AvailDate, original.AvailDate);
  }
}

TEST(AccountTest, KindBeyondDeletedIsBadData) {
  std::vector<std::uint8_t> bytes = FieldBytes(NewAccount(AccountKind::Cash));
  bytes[150] = 6;
  base::TMemoryReader in(bytes);
  Account read;
  read.Read(in);
  EXPECT_EQ(in.Status(), base::StreamStatus::kBadData);
}

TEST(AccountTest, ShortRecordIsEndOfData) {
  std::vector<std::uint8_t> bytes = FieldBytes(NewAccount(AccountKind::Cash));
  bytes.resize(400);
  base::TMemoryReader in(bytes);
  Account read;
  read.Read(in);
  EXPECT_EQ(in.Status(), base::StreamStatus::kEndOfData);
}

TEST(AccountTest, NewAccountHasTheDialogDefaults) {
  for (AccountKind kind : {AccountKind::Cash, AccountKind::Secret, AccountKind::Current,
                           AccountKind::FixedTerm, AccountKind::Savings, AccountKind::Deleted}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const Account a = NewAccount(kind);
    EXPECT_EQ(a.Number, base::EmptyLong);
    EXPECT_EQ(a.Kind, kind);
    EXPECT_EQ(a.Name, "");
    EXPECT_EQ(a.BankName, "");
    EXPECT_EQ(a.Password, "");
    for (double v : {a.AccountNo, a.BankCode, a.OpeningBalance, a.BaseFee, a.FeePerBooking}) {
      EXPECT_TRUE(base::IsEmpty(v));
    }
    EXPECT_FALSE(a.DatexJ);
    EXPECT_FALSE(a.DiskClearing);
    EXPECT_EQ(a.TransferPrint, kind == AccountKind::Current);
    EXPECT_EQ(a.Availability, 0);
    EXPECT_EQ(a.AvailDate, base::EmptyDate);
    EXPECT_EQ(a.AvailMonths, base::EmptyInt);
    EXPECT_EQ(a.InterestPeriod, 0);
    EXPECT_EQ(a.InterestDay, -2);
    for (int t = Account::kFirstTier; t <= Account::kLastTier; ++t) {
      const InterestTier expected =
          t == 0 ? InterestTier{0.0, 0.0} : InterestTier{base::EmptyDouble, base::EmptyDouble};
      EXPECT_EQ(a.Tier(t), expected) << "tier " << t;
    }
    EXPECT_EQ(a.DebitInterestCat, 29);
    EXPECT_EQ(a.DebitInterestCode, "AAGB");
    EXPECT_EQ(a.CreditInterestCat, 25);
    EXPECT_EQ(a.CreditInterestCode, "AAEC");
    EXPECT_EQ(a.FeePeriod, 0);
    EXPECT_EQ(a.FeeDay, -2);
    EXPECT_EQ(a.FreePeriod, 0);
    EXPECT_EQ(a.FreeBookings, 0);
    EXPECT_EQ(a.FeeCat, 28);
    EXPECT_EQ(a.FeeCode, "AAGA");
  }
}

TEST(AccountTest, TextsAreCutToTheirCapacityInTheFile) {
  Account a = NewAccount(AccountKind::Cash);
  a.FeeCode = std::string(20, 'Z');
  const std::vector<std::uint8_t> bytes = FieldBytes(a);
  ASSERT_EQ(bytes.size(), Account::kRecordSize);
  EXPECT_EQ(bytes[339], 16);
  EXPECT_EQ(bytes[356], 0);  // Password follows at its own offset
}

}  // namespace
}  // namespace store

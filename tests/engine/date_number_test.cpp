/*
 * Checks the conversion between calendar dates and day numbers, then the parsing of field type
 * letters and the rules for field names. Known dates, impossible dates and a run of 400 years are
 * put through PXDateEncode() and PXDateDecode(). The tests share no state, and most go through a
 * table of cases.
 */
#include "engine/date_number.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/field_type.h"

namespace {

using engine::kInvalidDate;
using engine::kOk;

TEST(DateNumberTest, EncodesKnownDays) {
  struct Case {
    int month, day, year;
    std::int32_t number;
  };
  // Day 1 is 1 January of year 1. 10 March 1900 is day 31 + 28 + 10 = 69 of its year, so 693595 +
  // 69 = 693664; a 29 February in 1900 would make it one more.
  const Case cases[] = {
      {1, 1, 1, 1},          {1, 2, 1, 2},
      {12, 31, 1, 365},      {1, 1, 2, 366},
      {1, 1, 100, 36160},    {1, 1, 1900, 693596},
      {3, 10, 1900, 693664}, {12, 31, 9999, engine::kLastDayNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" +
                 std::to_string(c.year));
    std::int32_t n = 0;
    ASSERT_EQ(engine::PXDateEncode(c.month, c.day, c.year, &n), kOk);
    EXPECT_EQ(n, c.number);
    int m = 0, d = 0, y = 0;
    ASSERT_EQ(engine::PXDateDecode(n, &m, &d, &y), kOk);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(y, c.year);
  }
}

TEST(DateNumberTest, RejectsDaysThatDoNotExist) {
  struct Case {
    int month, day, year;
  };
  // 1900 is divisible by 100 but not by 400 and has no 29 February, while 2000, checked below, has
  // one.
  const Case cases[] = {{2, 29, 1900}, {2, 30, 2000}, {4, 31, 1995}, {13, 1, 1995}, {0, 1, 1995},
                        {1, 0, 1995},  {1, 1, 0},     {1, 1, 10000}, {6, 31, 2024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" +
                 std::to_string(c.year));
    // The 42 must still be there afterwards: a refused date leaves the output alone.
    std::int32_t n = 42;
    EXPECT_EQ(engine::PXDateEncode(c.month, c.day, c.year, &n), kInvalidDate);
    EXPECT_EQ(n, 42);
  }
  std::int32_t leap = 0;
  EXPECT_EQ(engine::PXDateEncode(2, 29, 2000, &leap), kOk);
}

TEST(DateNumberTest, DecodeRefusesBlankAndOutOfRange) {
  int m, d, y;
  EXPECT_EQ(engine::PXDateDecode(engine::kBlankDate, &m, &d, &y), kInvalidDate);
  // Numbers start at 1, so 0 is already out of range.
  EXPECT_EQ(engine::PXDateDecode(0, &m, &d, &y), kInvalidDate);
  EXPECT_EQ(engine::PXDateDecode(engine::kLastDayNumber + 1, &m, &d, &y), kInvalidDate);
}

TEST(DateNumberTest, ConsecutiveNumbersAreConsecutiveDays) {
  // Across four centuries every day number decodes and encodes back to itself.
  int pm = 12, pd = 31, py = 1899;
  std::int32_t start = 0;
  ASSERT_EQ(engine::PXDateEncode(1, 1, 1900, &start), kOk);
  // 400 years have 400 * 365 + 97 leap days = 146097 days, so the loop ends with 31 December 2299
  // and meets each kind of century year.
  for (std::int32_t n = start; n < start + 146097; ++n) {
    int m, d, y;
    ASSERT_EQ(engine::PXDateDecode(n, &m, &d, &y), kOk);
    std::int32_t back = 0;
    ASSERT_EQ(engine::PXDateEncode(m, d, y, &back), kOk);
    ASSERT_EQ(back, n);
    const bool nextDay = (y == py && m == pm && d == pd + 1);
    const bool nextMonth = (y == py && m == pm + 1 && d == 1);
    // The first pass takes this way, since the previous day starts as 31 December 1899.
    const bool nextYear = (y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31);
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << m << "/" << d << "/" << y;
    pm = m;
    pd = d;
    py = y;
  }
}

TEST(FieldTypeTest, ParsesTypeLetters) {
  struct Case {
    const char* letters;
    bool ok;
    engine::FieldType type;
    int length;
  };
  using engine::FieldType;
  // A takes a length from 1 to 255, while B240 passes and G241 does not. N refuses a length. In
  // the failing rows type and length are just filler and are not compared.
  const Case cases[] = {
      {"A64", true, FieldType::kAlpha, 64},    {"a16", true, FieldType::kAlpha, 16},
      {"A255", true, FieldType::kAlpha, 255},  {"A256", false, FieldType::kAlpha, 0},
      {"A0", false, FieldType::kAlpha, 0},     {"A", false, FieldType::kAlpha, 0},
      {"S", true, FieldType::kShort, 0},       {"N", true, FieldType::kNumber, 0},
      {"$", true, FieldType::kCurrency, 0},    {"D", true, FieldType::kDate, 0},
      {"M10", true, FieldType::kMemo, 10},     {"B240", true, FieldType::kBinary, 240},
      {"G241", false, FieldType::kGraphic, 0}, {"N1", false, FieldType::kNumber, 0},
      {"X", false, FieldType::kAlpha, 0},      {"", false, FieldType::kAlpha, 0},
      {"A1x", false, FieldType::kAlpha, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    const auto shape = engine::ParseTypeLetters(c.letters);
    ASSERT_EQ(shape.has_value(), c.ok);
    // Without a value there is no shape to read.
    if (!c.ok) continue;
    EXPECT_EQ(shape->type, c.type);
    EXPECT_EQ(shape->length, c.length);
    // Shapes are compared, not texts, so "a16" passes whichever case TypeLetters() writes.
    EXPECT_EQ(engine::ParseTypeLetters(engine::TypeLetters(*shape)), shape);
  }
}

TEST(FieldTypeTest, FieldNamesAreSafeIdentifiers) {
  for (const char* ok : {"INDEX", "KATNAME", "_x", "A1", "ZAHLUNGSEITRA"}) {
    EXPECT_TRUE(engine::IsValidFieldName(ok)) << ok;
  }
  // In SQLite rowid already names the row's own number. "_PX_FIELDS" is refused though a leading
  // underscore is allowed, and the last name is too long with 33 characters.
  for (const char* bad : {"", "1A", "NA ME", "NAME\"", "a;DROP", "rowid", "_PX_FIELDS", "ÄRGER",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}) {
    EXPECT_FALSE(engine::IsValidFieldName(bad)) << bad;
  }
}

}  // namespace

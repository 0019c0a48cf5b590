/*
 * Checks the conversions between text, dates and numbers that field values go through. The
 * converters write to an output and answer kDbOk or the reason they refused; CutText works in
 * place and answers whether it cut anything. Dates as text have the month first in both
 * directions.
 */
#include "store/field_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using store::TFieldValue;

TEST(FieldValueTest, TextToDateTakesThreeSeparatorsAndTwoOrFourDigitYears) {
  struct Case {
    const char* text;
    store::TDbStatus status;
    int day, month, year;
  };
  // The month comes first, so 03/10/1900 is 10 March, and 95 becomes 1995. Years of one or three
  // digits, missing separators and trailing characters are refused, and so is 2/29/1900, as 1900
  // was no leap year while 2000 was.
  const Case cases[] = {
      {"03/10/1900", store::kDbOk, 10, 3, 1900},
      {"3-1-95", store::kDbOk, 1, 3, 1995},
      {"12.31.1999", store::kDbOk, 31, 12, 1999},
      {"2/29/2000", store::kDbOk, 29, 2, 2000},
      {"02/16/3000", store::kDbOk, 16, 2, 3000},
      {"2/29/1900", store::kDbBadDateText, 0, 0, 0},
      {"13/01/1995", store::kDbBadDateText, 0, 0, 0},
      {"1/1/5", store::kDbBadDateText, 0, 0, 0},
      {"1/1/195", store::kDbBadDateText, 0, 0, 0},
      {"01011995", store::kDbBadDateText, 0, 0, 0},
      {"1/1/95x", store::kDbBadDateText, 0, 0, 0},
      {"123/1/1995", store::kDbBadDateText, 0, 0, 0},
      {"1//1995", store::kDbBadDateText, 0, 0, 0},
      {"", store::kDbBadDateText, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    base::TDate date{};
    ASSERT_EQ(store::ParseDateText(c.text, &date), c.status);
    if (c.status != store::kDbOk) continue;
    EXPECT_EQ(date,
              (base::TDate{static_cast<std::uint8_t>(c.day), static_cast<std::uint8_t>(c.month),
                           static_cast<std::uint16_t>(c.year)}));
  }
}

TEST(FieldValueTest, ConvertsBetweenKinds) {
  std::string text;
  ASSERT_EQ(store::ToText(TFieldValue::Date({5, 3, 1995}), &text), store::kDbOk);
  EXPECT_EQ(text, "03/05/1995");
  ASSERT_EQ(store::ToText(TFieldValue::Double(1234.5), &text), store::kDbOk);
  EXPECT_EQ(text, "1234.5");
  ASSERT_EQ(store::ToText(TFieldValue::Double(0.1), &text), store::kDbOk);
  EXPECT_EQ(text, "0.1");
  ASSERT_EQ(store::ToText(TFieldValue::Long(-2147483647 - 1), &text), store::kDbOk);
  EXPECT_EQ(text, "-2147483648");

  std::int16_t s = 0;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A value out of range, such as
  // 40000 for a 16-bit short, is refused with kDbWrongKind and not wrapped.
  ASSERT_EQ(store::ToShort(TFieldValue::Double(2.5), &s), store::kDbOk);
  EXPECT_EQ(s, 3);
  ASSERT_EQ(store::ToShort(TFieldValue::Double(-2.5), &s), store::kDbOk);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(store::ToShort(TFieldValue::Long(40000), &s), store::kDbWrongKind);
  ASSERT_EQ(store::ToShort(TFieldValue::Text(" 17 "), &s), store::kDbOk);
  EXPECT_EQ(s, 17);
  EXPECT_EQ(store::ToShort(TFieldValue::Text("17,5"), &s), store::kDbWrongKind);
  EXPECT_EQ(store::ToShort(TFieldValue::Date({1, 1, 2000}), &s), store::kDbWrongKind);

  std::int32_t l = 0;
  ASSERT_EQ(store::ToLong(TFieldValue::Double(-2147483648.0), &l), store::kDbOk);
  EXPECT_EQ(l, -2147483647 - 1);
  EXPECT_EQ(store::ToLong(TFieldValue::Double(3e9), &l), store::kDbWrongKind);
  double d = 0;
  ASSERT_EQ(store::ToDouble(TFieldValue::Text("+1e3"), &d), store::kDbOk);
  EXPECT_EQ(d, 1000);
  base::TDate date{};
  EXPECT_EQ(store::ToDate(TFieldValue::Double(1), &date), store::kDbWrongKind);
  EXPECT_EQ(store::ToDate(TFieldValue::Text("gestern"), &date), store::kDbBadDateText);
}

TEST(FieldValueTest, CutTextCountsCharacters) {
  // Twelve characters, but 14 bytes in UTF-8 because of the two ü. Cutting to 6 by bytes would
  // leave only Gebüh.
  std::string text = "Gebühren für";
  EXPECT_FALSE(store::CutText(text, 12));
  EXPECT_TRUE(store::CutText(text, 6));
  EXPECT_EQ(text, "Gebühr");
}

}  // namespace

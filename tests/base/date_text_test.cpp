#include "base/date_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/date_parser.h"

namespace base {
namespace {

TEST(DateTextTest, FormatsZeroPadEveryPart) {
  const struct {
    TDate date;
    DateFormat format;
    const char* text;
  } cases[] = {
      {{5, 3, 1995}, DateFormat::kDayMonthYear, "05.03.1995"},
      {{5, 3, 1995}, DateFormat::kMonthYear, "03/1995"},
      {{5, 3, 1995}, DateFormat::kDayMonthShortYear, "05.03.95"},
      {{5, 3, 1995}, DateFormat::kMonthShortYear, "03/95"},
      {{31, 12, 2005}, DateFormat::kDayMonthShortYear, "31.12.05"},
      {{1, 1, 2000}, DateFormat::kMonthShortYear, "01/00"},
      {{1, 1, 100}, DateFormat::kDayMonthYear, "01.01.0100"},
      {{1, 1, 100}, static_cast<DateFormat>(7), "01.01.0100"},  // unknown format: as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatDate(c.date, c.format), c.text);
  }
  EXPECT_EQ(DateText(TDate{9, 11, 1989}), "09.11.1989");
}

TEST(DateTextTest, TimePadsTheHourWithABlank) {
  EXPECT_EQ(TimeText(9, 5), " 9:05");
  EXPECT_EQ(TimeText(0, 0), " 0:00");
  EXPECT_EQ(TimeText(23, 59), "23:59");
  const std::string now = TimeText();
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[2], ':');
}

// What a reader writes back must read as the same date, or a second look at the field
// (OK pressed after a correction) changes the value.
TEST(DateTextTest, EveryFormatReadsBackAsTheSameDate) {
  const DateFormat formats[] = {DateFormat::kDayMonthYear, DateFormat::kMonthYear,
                                DateFormat::kDayMonthShortYear, DateFormat::kMonthShortYear};
  const TDate dates[] = {{1, 1, 1950}, {28, 2, 1999}, {29, 2, 2000}, {31, 12, 2049}, {15, 7, 1995}};
  for (const DateFormat format : formats) {
    for (const TDate& date : dates) {
      const std::string text = FormatDate(date, format);
      SCOPED_TRACE(text);
      const DateParse back = ParseDate(text, format);
      ASSERT_EQ(back.error, DateError::kNone);
      const TDate expected = HasDay(format) ? date : TDate{1, date.month, date.year};
      EXPECT_EQ(back.date, expected);
    }
  }
  // Four-digit years read back in every century the parser accepts.
  EXPECT_EQ(
      ParseDate(FormatDate({3, 4, 1850}, DateFormat::kDayMonthYear), DateFormat::kDayMonthYear)
          .date,
      (TDate{3, 4, 1850}));
}

}  // namespace
}  // namespace base

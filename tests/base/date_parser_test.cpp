#include "base/date_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

constexpr DateFormat kF0 = DateFormat::kDayMonthYear;
constexpr DateFormat kF1 = DateFormat::kMonthYear;
constexpr DateFormat kF2 = DateFormat::kDayMonthShortYear;
constexpr DateFormat kF3 = DateFormat::kMonthShortYear;

struct DateCase {
  const char* text;
  DateFormat format;
  TDate date;
  DateError error;
  int position;
};

constexpr TDate kStart{1, 1, 1};

TEST(DateParserTest, ReadsTheFormatsAndReportsKindAndPosition) {
  const DateCase cases[] = {
      {"29.02.1996", kF0, {29, 2, 1996}, DateError::kNone, 0},
      {"29.02.2000", kF0, {29, 2, 2000}, DateError::kNone, 0},
      {"31.12.99", kF0, {31, 12, 1999}, DateError::kNone, 0},
      {"1.1.00", kF0, {1, 1, 2000}, DateError::kNone, 0},  // the pivot, not year 0
      {"1.1.95", kF2, {1, 1, 1995}, DateError::kNone, 0},
      {"01.01.1995", kF2, {1, 1, 1995}, DateError::kNone, 0},  // four digits in format 2
      {" 5.6.2001 ", kF0, {5, 6, 2001}, DateError::kNone, 0},
      {"12/95", kF3, {1, 12, 1995}, DateError::kNone, 0},
      {"12.95", kF3, {1, 12, 1995}, DateError::kNone, 0},
      {"3/1997", kF1, {1, 3, 1997}, DateError::kNone, 0},
      {"1.1.2999", kF0, {1, 1, 2999}, DateError::kNone, 0},
      {"", kF0, kStart, DateError::kNone, 0},
      {"  ", kF3, kStart, DateError::kNone, 0},
      // Error 1: the day, reported at the day.
      {"29.02.1995", kF0, kStart, DateError::kDay, 1},
      {"29.2.1900", kF0, kStart, DateError::kDay, 1},
      {"31.04.1995", kF0, kStart, DateError::kDay, 1},
      {"0.1.1995", kF0, kStart, DateError::kDay, 1},
      {"  .1.1995", kF0, kStart, DateError::kDay, 3},
      // Error 2: the month, reported at the month.
      {"1.13.1995", kF0, kStart, DateError::kMonth, 3},
      {"13/95", kF3, kStart, DateError::kMonth, 1},
      {"1..1995", kF0, kStart, DateError::kMonth, 3},
      // Error 3: the year, reported at the year; it is checked before month and day.
      {"1.1.3000", kF0, kStart, DateError::kYear, 5},
      {"01.01.0000", kF0, kStart, DateError::kYear, 7},
      {"1.1.000", kF0, kStart, DateError::kYear, 5},
      {"32.13.3000", kF0, kStart, DateError::kYear, 7},
      {"1.1.", kF0, kStart, DateError::kYear, 5},
      {"1.1.x", kF0, kStart, DateError::kYear, 5},
      {"12/", kF3, kStart, DateError::kYear, 4},
      // Error 4: the separator.
      {"12-95", kF3, kStart, DateError::kSeparator, 3},
      {"1/1/95", kF0, kStart, DateError::kSeparator, 2},
      {"1.1/95", kF2, kStart, DateError::kSeparator, 4},
      {"1", kF0, kStart, DateError::kSeparator, 2},
      {"1.1", kF0, kStart, DateError::kSeparator, 4},
      {"12", kF3, kStart, DateError::kSeparator, 3},
      {"a.1.1995", kF0, kStart, DateError::kSeparator, 1},
      // Error 5: characters left over.
      {"31.12.1999x", kF0, kStart, DateError::kTrailing, 11},
      {"1.1.95.", kF2, kStart, DateError::kTrailing, 7},
      {"12/95/1", kF3, kStart, DateError::kTrailing, 6},
      {"1.1.1995 1", kF0, kStart, DateError::kTrailing, 9},
      // Parts far too long neither overflow nor pass.
      {"99999999999.1.1995", kF0, kStart, DateError::kDay, 1},
      {"1.1.99999999999", kF0, kStart, DateError::kYear, 5},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" in format " +
                 std::to_string(static_cast<int>(c.format)));
    const DateParse result = ParseDate(c.text, c.format);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.position, c.position);
    EXPECT_EQ(result.date, c.date)
        << int{result.date.day} << "." << int{result.date.month} << "." << result.date.year;
  }
}

TEST(DateParserTest, TwoDigitYearsTakeTheNearestCentury) {
  const struct {
    const char* text;
    int year;
  } cases[] = {{"1.1.0", 2000},    {"1.1.00", 2000},  {"1.1.05", 2005}, {"1.1.49", 2049},
               {"1.1.50", 1950},   {"1.1.99", 1999},  {"1.1.100", 100}, {"1.1.0095", 1995},
               {"1.1.1949", 1949}, {"1.1.2050", 2050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DateParse result = ParseDate(c.text, kF2);
    ASSERT_EQ(result.error, DateError::kNone);
    EXPECT_EQ(result.date.year, c.year);
  }
  // 29 February is judged in the year the two digits stand for: 2000 was a leap year.
  EXPECT_EQ(ParseDate("29.2.00", kF2).date, (TDate{29, 2, 2000}));
}

TEST(DateParserTest, ErrorTextsNameTheFormat) {
  const struct {
    DateError error;
    DateFormat format;
    const char* text;
  } cases[] = {
      {DateError::kDay, kF0,
       "Ungültiger Tag (erlaubt: Ziffern 0-9, 1-31)!\r\rZulässig an dieser Stelle ist ein "
       "Datum der Form 'TT.MM.JJJJ'. Das Jahr darf auch 2-stellig angegeben werden."},
      {DateError::kMonth, kF1,
       "Ungültiger Monat (erlaubt: Ziffern 0-9, 1-12)!\r\rZulässig an dieser Stelle ist ein "
       "Datum der Form 'MM/JJJJ'. Das Jahr darf auch 2-stellig angegeben werden."},
      {DateError::kYear, kF0,
       "Ungültiges Jahr (erlaubt: Ziffern 0-9, 1-2999)!\r\rZulässig an dieser Stelle ist ein "
       "Datum der Form 'TT.MM.JJJJ'. Das Jahr darf auch 2-stellig angegeben werden."},
      {DateError::kYear, kF2,
       "Ungültiges Jahr (erlaubt: Ziffern 0-9, 1-99)!\r\rZulässig an dieser Stelle ist ein "
       "Datum der Form 'TT.MM.JJ'. Das Jahr darf auch 4-stellig angegeben werden."},
      {DateError::kSeparator, kF2,
       "Ungültiges Trennzeichen, hier nur '.' erlaubt!\r\rZulässig an dieser Stelle ist ein "
       "Datum der Form 'TT.MM.JJ'. Das Jahr darf auch 4-stellig angegeben werden."},
      {DateError::kSeparator, kF3,
       "Ungültiges Trennzeichen, hier nur '/' oder '.' erlaubt!\r\rZulässig an dieser Stelle "
       "ist ein Datum der Form 'MM/JJ'. Das Jahr darf auch 4-stellig angegeben werden."},
      {DateError::kTrailing, kF1,
       "Das Datum ist noch nicht vollständig, bzw. endet auf ein ungültiges Zeichen (erlaubt: "
       "Ziffen 0-9)!\r\rZulässig an dieser Stelle ist ein Datum der Form 'MM/JJJJ'. Das Jahr "
       "darf auch 2-stellig angegeben werden."},
      {DateError::kNone, kF0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error));
    EXPECT_EQ(DateErrorText(c.error, c.format), c.text);
  }
  EXPECT_EQ(DateErrorCaption(), "Falsche Datumeingabe!");
  EXPECT_EQ(DateFormatForm(kF3), "'MM/JJ'. Das Jahr darf auch 4-stellig angegeben werden.");
}

}  // namespace
}  // namespace base

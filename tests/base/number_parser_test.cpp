/*
 * Feeds texts in German number notation to ParseNumber and checks the value, the kind of error and
 * the position it reports. A table covers ordinary input and the error kinds, and separate tests
 * take up minus zero and digit runs beyond the range of a double. The last test checks the
 * messages that NumberErrorText builds from an error kind together with the rules of the input
 * field, that is, its number of decimals and whether dots are allowed.
 */
#include "base/number_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace base {
namespace {

// One row of the table. On an error the value is expected to be 0, and on success the position is
// 0.
struct NumberCase {
  const char* text;
  // The largest number of decimals the field accepts, not the number the text must have.
  int decimals;
  double value;
  NumberError error;
  // Counted from 1, leading blanks included. When the digits are missing it points behind the last
  // character read, so "-" gives 2.
  int position;
};

TEST(NumberParserTest, ReadsGermanNotationAndReportsKindAndPosition) {
  // Positions can be counted off in the text: in "1.234,567" with two decimals the comma is
  // character 6, the digits 5 and 6 are characters 7 and 8, and the surplus 7 is character 9. A
  // dot needs a digit on both sides, which is why "1." and "1.,5" fail. In "1,234x" the surplus
  // digit comes first, at 5, but the scan goes on and reports the 'x' at 6.
  const NumberCase cases[] = {
      {"1.234,56", 2, 1234.56, NumberError::kNone, 0},
      {"-,5", 2, -0.5, NumberError::kNone, 0},
      {",5", 1, 0.5, NumberError::kNone, 0},
      {"+12", 0, 12, NumberError::kNone, 0},
      {"-1.234.567,8", 2, -1234567.8, NumberError::kNone, 0},
      {"5,", 0, 5, NumberError::kNone, 0},  // a comma without decimals is no decimal
      {"007", 0, 7, NumberError::kNone, 0},
      {"  42  ", 0, 42, NumberError::kNone, 0},
      {"", 2, 0, NumberError::kNone, 0},
      {"   ", 2, 0, NumberError::kNone, 0},
      {"999999,99", 2, 999999.99, NumberError::kNone, 0},
      {"1234567890123", 0, 1234567890123.0, NumberError::kNone, 0},
      // Error 1: the first character.
      {"a1", 2, 0, NumberError::kBadStart, 1},
      {".5", 2, 0, NumberError::kBadStart, 1},
      {"  x", 2, 0, NumberError::kBadStart, 3},  // positions count the leading blanks
      // Error 2: nothing but a sign (or a comma).
      {"-", 2, 0, NumberError::kSignOnly, 2},
      {" + ", 2, 0, NumberError::kSignOnly, 3},
      {"-,", 2, 0, NumberError::kSignOnly, 3},
      {",", 2, 0, NumberError::kSignOnly, 2},
      // Error 3: characters that do not belong, at the first of them.
      {"12a", 2, 0, NumberError::kBadCharacter, 3},
      {"1..2", 2, 0, NumberError::kBadCharacter, 3},
      {"1.", 2, 0, NumberError::kBadCharacter, 2},
      {"-.5", 2, 0, NumberError::kBadCharacter, 2},
      {"1,2,3", 2, 0, NumberError::kBadCharacter, 4},
      {"1.,5", 2, 0, NumberError::kBadCharacter, 3},
      {"1,23.4", 5, 0, NumberError::kBadCharacter, 5},  // no dots among the decimals
      {"1 000", 0, 0, NumberError::kBadCharacter, 2},
      {"--1", 0, 0, NumberError::kBadCharacter, 2},
      {"12\xC3\xA4", 0, 0, NumberError::kBadCharacter, 3},  // "12ä"
      {"1,234x", 2, 0, NumberError::kBadCharacter, 6},      // a bad character wins over decimals
      // Error 4: too many decimals, at the first digit too many.
      {"1.234,567", 2, 0, NumberError::kTooManyDecimals, 9},
      {"1,5", 0, 0, NumberError::kTooManyDecimals, 3},
      {" ,1234", 1, 0, NumberError::kTooManyDecimals, 4},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with " + std::to_string(c.decimals));
    const NumberParse result = ParseNumber(c.text, c.decimals);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.position, c.position);
    // For "1.234,56" that means 123456 / 100. Both operands are exact doubles, so the one division
    // yields the double nearest to 1234.56, which is also what the literal stands for. Adding up
    // decimals digit by digit could miss it by the last bit.
    EXPECT_EQ(result.value, c.value);  // exact: the parser divides once by a power of ten
  }
}

TEST(NumberParserTest, MinusZeroReadsAsPlainZero) {
  for (const char* text : {"-0", "-0,00", "-,0", "-0.000"}) {
    SCOPED_TRACE(text);
    const NumberParse result = ParseNumber(text, 2);
    ASSERT_EQ(result.error, NumberError::kNone);
    EXPECT_EQ(result.value, 0.0);
    // Minus zero compares equal to 0.0, so the line above cannot notice it; the sign bit has to be
    // looked at.
    EXPECT_FALSE(std::signbit(result.value));
  }
}

TEST(NumberParserTest, HugeDigitRunsAreRefusedInsteadOfBecomingInfinite) {
  // A double ends near 1.8e308. A run of 308 nines still fits below 1e308, the 309th digit would
  // carry it past the limit, and the 300 nines at the end of the test are accepted.
  const std::string digits(400, '9');
  const NumberParse result = ParseNumber(digits, 0);
  EXPECT_EQ(result.error, NumberError::kBadCharacter);
  EXPECT_EQ(result.position, 309);  // the digit that would leave the range of a double
  EXPECT_EQ(result.value, 0.0);
  EXPECT_EQ(ParseNumber(std::string(300, '9'), 0).error, NumberError::kNone);
}

TEST(NumberParserTest, ErrorTextsFollowTheFieldsRules) {
  struct TextCase {
    NumberError error;
    int decimals;
    bool dots;
    const char* text;
  };
  // The expected texts consist of a sentence for the error kind, two carriage returns and a
  // description of what the field accepts. That description has three forms for the decimals:
  // none, "einer Nachkommastelle" for one, and the number with the plural from two on. The
  // sentence about dots follows when the field allows them. For kNone the text stays empty
  // whatever the other arguments say.
  const TextCase cases[] = {
      {NumberError::kBadStart, 2, true,
       "Die Zahl beginnt mit einem unerlaubten Zeichen (erlaubt: 0-9, '+', '-', ',')!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge"
       ", ggf. gefolgt von Komma und bis zu 2 Nachkommastellen."
       " Innerhalb der Ziffern dürfen Punkte (als Tausenderstellen) stehen."},
      {NumberError::kBadStart, 0, false,
       "Die Zahl beginnt mit einem unerlaubten Zeichen (erlaubt: 0-9)!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge ohne Nachkommastellen."},
      {NumberError::kSignOnly, 1, false,
       "Die Zahl endet zu früh (Ziffer nach Vorzeichen fehlt)!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge"
       ", ggf. gefolgt von Komma und bis zu einer Nachkommastelle."},
      {NumberError::kBadCharacter, 0, true,
       "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9, ein ',', '.' zwischen Ziffern)!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge ohne Nachkommastellen."
       " Innerhalb der Ziffern dürfen Punkte (als Tausenderstellen) stehen."},
      {NumberError::kBadCharacter, 3, false,
       "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9)!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge"
       ", ggf. gefolgt von Komma und bis zu 3 Nachkommastellen."},
      {NumberError::kTooManyDecimals, 2, true,
       "Die Zahl hat zu viele Nachkommastellen!"
       "\r\rZulässig an dieser Stelle ist eine Ziffernfolge"
       ", ggf. gefolgt von Komma und bis zu 2 Nachkommastellen."
       " Innerhalb der Ziffern dürfen Punkte (als Tausenderstellen) stehen."},
      {NumberError::kNone, 2, true, ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error));
    EXPECT_EQ(NumberErrorText(c.error, c.decimals, c.dots), c.text);
  }
  EXPECT_EQ(NumberErrorCaption(), "Falsche Zahleneingabe!");
}

}  // namespace
}  // namespace base

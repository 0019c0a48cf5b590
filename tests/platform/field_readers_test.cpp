/*
 * Runs the number, date and text readers against a dialog without widgets. A test puts a text into
 * FakeFields, scripts the box it expects, calls the reader, and then looks at the result, the
 * target, the field text, the beep, the focus and the selection. Numbers and dates are driven by
 * tables with one row per input, because the same checks apply to each row. Beeper and responder
 * are created before the reader is called, so that they catch what it does.
 */
#include "platform/field_readers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/empty_values.h"
#include "fake_fields.h"
#include "platform/field_checks.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace {

using platformtest::FakeFields;
using platformtest::Selection;

constexpr int kField = 101;

const std::string kMissing = "An dieser Stelle muß etwas eingegeben werden!";
const std::string kNumberCaption = "Falsche Zahleneingabe!";
const std::string kDateCaption = "Falsche Datumeingabe!";
// The two leading carriage returns set this hint apart from the error sentence it is appended to.
// The wording fits a call with two decimals and dots allowed.
const std::string kTwoDecimalsWithDots =
    "\r\rZulässig an dieser Stelle ist eine Ziffernfolge, ggf. gefolgt von Komma und bis zu "
    "2 Nachkommastellen. Innerhalb der Ziffern dürfen Punkte (als Tausenderstellen) stehen.";

// ---------------------------------------------------------------------------------
// Numbers

struct NumberCase {
  // The raw field text, also used as the trace label of the row.
  const char* input;
  int decimals;
  // Runs on the parsed number; nullptr means that parsing alone decides.
  platform::NumberCheck check;
  // Passed on as the reader's last flag. With true, 1234.5 comes back as "1.234,50"; with false,
  // 12345678 comes back without dots.
  bool dots;
  bool ok;
  double value;              // the target afterwards
  const char* shown;         // the field afterwards (success), or nullptr: unchanged
  const char* largeMbText;   // a parse error's LargeMB text, or nullptr
  const char* errorBoxText;  // a failed check's "Fehler" text, or nullptr
  // An end of -1 stands for the end of the text. Rows that succeed hold nullopt, which is not
  // compared.
  std::optional<Selection> selection;
};

// Selection starts are 0-based positions in the raw text, leading blanks included. In "1.234,567"
// the third decimal stands at 8, and in "  12a" the letter stands at 4 although the number begins
// at 2. A lone "-" gives 1, just past its end, because the missing digit belongs there. The rows
// for checks sit on both sides of a limit where they can: 9999999999999 has 13 digits and passes
// as an account number, 10000000000000 has 14 and fails.
const NumberCase kNumberCases[] = {
    {"1.234,56", 2, nullptr, true, true, 1234.56, "1.234,56", nullptr, nullptr, std::nullopt},
    {"  1234,5 ", 2, nullptr, true, true, 1234.5, "1.234,50", nullptr, nullptr, std::nullopt},
    {"-,5", 2, nullptr, true, true, -0.5, "-0,50", nullptr, nullptr, std::nullopt},
    {"12345678", 0, platform::BankCode, false, true, 12345678, "12345678", nullptr, nullptr,
     std::nullopt},
    // Parse errors: the target holds 0, the text from the error position on is selected.
    {"1.234,567", 2, nullptr, true, false, 0, nullptr, "Die Zahl hat zu viele Nachkommastellen!",
     nullptr, Selection{kField, 8, -1}},
    {"12a", 2, nullptr, true, false, 0, nullptr,
     "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9, ein ',', '.' zwischen "
     "Ziffern)!",
     nullptr, Selection{kField, 2, -1}},
    {"  12a", 2, nullptr, true, false, 0, nullptr,
     "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9, ein ',', '.' zwischen "
     "Ziffern)!",
     nullptr, Selection{kField, 4, -1}},
    {"1..2", 2, nullptr, true, false, 0, nullptr,
     "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9, ein ',', '.' zwischen "
     "Ziffern)!",
     nullptr, Selection{kField, 2, -1}},
    {"-", 2, nullptr, true, false, 0, nullptr,
     "Die Zahl endet zu früh (Ziffer nach Vorzeichen fehlt)!", nullptr, Selection{kField, 1, -1}},
    {"x1", 2, nullptr, true, false, 0, nullptr,
     "Die Zahl beginnt mit einem unerlaubten Zeichen (erlaubt: 0-9, '+', '-', ',')!", nullptr,
     Selection{kField, 0, -1}},
    // Failed checks: the target holds the parsed number, the whole text is selected.
    {"-3", 2, platform::NotNegative, true, false, -3, nullptr, nullptr,
     "Negative Zahlangabe unzulässig", Selection{kField, 0, -1}},
    {"1234567", 0, platform::BankCode, false, false, 1234567, nullptr, nullptr,
     "Als Bankleitzahl ist nur eine positive 8-stellige Zahl zulässig.", Selection{kField, 0, -1}},
    {"100000000", 0, platform::BankCode, false, false, 100000000, nullptr, nullptr,
     "Als Bankleitzahl ist nur eine positive 8-stellige Zahl zulässig.", Selection{kField, 0, -1}},
    {"13", 0, platform::AtMostTwelve, false, false, 13, nullptr, nullptr,
     "Wert kleiner oder gleich 12 erwartet!", Selection{kField, 0, -1}},
    {"100,5", 2, platform::Percent, true, false, 100.5, nullptr, nullptr,
     "Prozentangabe unzulässig", Selection{kField, 0, -1}},
    {"1.000.000", 2, platform::BelowMillion, true, false, 1000000, nullptr, nullptr,
     "Wert kleiner als 1.000.000,00 erwartet!", Selection{kField, 0, -1}},
    {"999.999,99", 2, platform::PositiveBelowMillion, true, true, 999999.99, "999.999,99", nullptr,
     nullptr, std::nullopt},
    {"-1", 2, platform::PositiveBelowMillion, true, false, -1, nullptr, nullptr,
     "Positiver Wert kleiner als 1.000.000,00 erwartet!", Selection{kField, 0, -1}},
    {"10000000000000", 0, platform::AccountNumber, false, false, 1e13, nullptr, nullptr,
     "Als Kontonummer ist nur eine positive, maximal 13-stellige Zahl zulässig.",
     Selection{kField, 0, -1}},
    {"9999999999999", 0, platform::AccountNumber, false, true, 9999999999999.0, "9999999999999",
     nullptr, nullptr, std::nullopt},
};

// Each row gets fresh fields, beeper and responder, so counts and shown boxes cannot leak from one
// row into the next. A row that succeeds must stay silent; a row that fails must beep once, focus
// the field, select the text and show exactly one box.
TEST(ReadNumberTest, ParsesChecksReportsAndWritesBack) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.input);
    FakeFields fields;
    fields.texts[kField] = c.input;
    testsupport::CountingBeeper beeper;
    testsupport::ScriptedResponder responder;
    // A parse error and a failed check use different boxes, so a row sets at most one of the two
    // texts. A successful row scripts nothing.
    if (c.largeMbText != nullptr) responder.ExpectDialog("LargeMB", platform::IDOK);
    if (c.errorBoxText != nullptr) responder.ExpectBox("Fehler", c.errorBoxText, platform::IDOK);

    // Starts at 42, a value no row expects, so a reader that leaves the target alone is noticed.
    // This matters for parse errors, which must set it to 0.
    double target = 42;
    const bool ok = platform::ReadNumber(fields, kField, target, c.decimals, c.check, c.dots);

    EXPECT_EQ(ok, c.ok);
    // Compared for failures as well: callers find 0 after a parse error but the rejected number
    // after a failed check, such as 100.5 for "100,5".
    EXPECT_DOUBLE_EQ(target, c.value);
    // After an error the field keeps what was typed, blanks included, so the selection positions
    // still fit the text.
    EXPECT_EQ(fields.texts[kField], c.shown != nullptr ? c.shown : c.input);
    if (c.ok) {
      EXPECT_TRUE(responder.Shown().empty());
      EXPECT_EQ(beeper.Count(), 0);
      continue;
    }
    EXPECT_EQ(beeper.Count(), 1);
    EXPECT_EQ(fields.focus, kField);
    EXPECT_EQ(fields.selection, c.selection);
    // Has to be an ASSERT, because the next line takes element 0. On failure it ends the whole
    // test, not just this row.
    ASSERT_EQ(responder.Shown().size(), 1u);
    const testsupport::ShownBox& box = responder.Shown()[0];
    EXPECT_EQ(box.owner, FakeFields::kWindow);
    if (c.largeMbText != nullptr) {
      EXPECT_EQ(box.caption, kNumberCaption);
      // Only the beginning is compared, since the hint on allowed input follows and differs with
      // decimals and dots. The next test covers one complete text.
      EXPECT_EQ(box.text.substr(0, std::string(c.largeMbText).size()), c.largeMbText);
    } else {
      EXPECT_EQ(box.icon, platform::BoxIcon::Exclamation);
      EXPECT_EQ(box.buttons, platform::BoxButtons::OkCancel);
      EXPECT_TRUE(box.taskModal);
    }
  }
}

TEST(ReadNumberTest, LargeMbCarriesTheWholeErrorText) {
  FakeFields fields;
  fields.texts[kField] = "12a";
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("LargeMB", platform::IDOK);
  double target = 0;
  EXPECT_FALSE(platform::ReadNumber(fields, kField, target, 2, nullptr, true));
  // The hint follows the error sentence directly; its own carriage returns are the only separator.
  EXPECT_EQ(responder.Last().text,
            "Die Zahl enthält ein ungültiges Zeichen (erlaubt: 0-9, ein ',', '.' zwischen "
            "Ziffern)!" +
                kTwoDecimalsWithDots);
}

TEST(ReadNumberTest, EmptyRequiredFieldShowsMissingInput) {
  FakeFields fields;
  // A field of blanks counts as empty. The call below passes no default, which makes the field a
  // required one.
  fields.texts[kField] = "   ";
  testsupport::CountingBeeper beeper;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehlende Eingabe", kMissing, platform::IDOK);
  double target = 7;
  EXPECT_FALSE(platform::ReadNumber(fields, kField, target, 2, platform::NotNegative, true));
  EXPECT_EQ(beeper.Count(), 1);
  EXPECT_EQ(fields.focus, kField);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  EXPECT_EQ(responder.Last().buttons, platform::BoxButtons::Ok);
  EXPECT_TRUE(responder.Last().taskModal);
  // Unlike a parse error, a missing input leaves the target as it was.
  EXPECT_DOUBLE_EQ(target, 7);
}

TEST(ReadNumberTest, EmptyOptionalFieldGivesTheDefaultSilently) {
  FakeFields fields;
  fields.texts[kField] = "";
  testsupport::ScriptedResponder responder;
  double target = 0;
  // The trailing 12.5 is the default, and passing it makes the field optional.
  EXPECT_TRUE(platform::ReadNumber(fields, kField, target, 2, platform::NotNegative, true, 12.5));
  EXPECT_DOUBLE_EQ(target, 12.5);
  // The default goes to the target only; the field stays empty. ReadText differs here and does
  // write its default back.
  EXPECT_EQ(fields.writes, 0);
}

TEST(ReadNumberTest, PadFlagAppendsOneBlank) {
  FakeFields fields;
  // The flag belongs to the field access, not to a single call, so it applies to what the reader
  // writes back.
  fields.SetPadFlag(true);
  fields.texts[kField] = "5";
  double target = 0;
  EXPECT_TRUE(platform::ReadNumber(fields, kField, target, 2, nullptr, true));
  EXPECT_EQ(fields.texts[kField], "5,00 ");
}

// ---------------------------------------------------------------------------------
// Dates

struct DateCase {
  const char* input;
  base::DateFormat format;
  bool ok;
  // For failing rows this is 1.1.1, which the reader stores in place of a valid date.
  base::TDate date;
  const char* shown;    // the field afterwards
  const char* message;  // the LargeMB text's first line, or nullptr
  // Read only for failing rows; successful ones carry 0 as a filler.
  int selectFrom;       // 0-based start of the selection after an error
};

// The rows cover each format and the start of each date part. 1996 is a leap year and 1995 is not,
// so 29.02. passes once and then fails as a wrong day, selected from 0. In "1.13.1995" the month
// starts at 2, in "1.1.3000" the year starts at 4, and in "12-95" the separator itself stands at
// 2. Two-digit years land in the 1900s, and formats without a day give day 1.
const DateCase kDateCases[] = {
    {"29.02.1996", base::DateFormat::kDayMonthYear, true, {29, 2, 1996}, "29.02.1996", nullptr, 0},
    {" 1.3.96 ", base::DateFormat::kDayMonthYear, true, {1, 3, 1996}, "01.03.1996", nullptr, 0},
    {"31.12.99", base::DateFormat::kDayMonthYear, true, {31, 12, 1999}, "31.12.1999", nullptr, 0},
    {"12/95", base::DateFormat::kMonthShortYear, true, {1, 12, 1995}, "12/95", nullptr, 0},
    {"5.1996", base::DateFormat::kMonthYear, true, {1, 5, 1996}, "05/1996", nullptr, 0},
    // The empty date is written back as an empty field.
    {"1.1.100", base::DateFormat::kDayMonthYear, true, base::EmptyDate, "", nullptr, 0},
    {"29.02.1995",
     base::DateFormat::kDayMonthYear,
     false,
     {1, 1, 1},
     "29.02.1995",
     "Ungültiger Tag (erlaubt: Ziffern 0-9, 1-31)!",
     0},
    {"1.13.1995",
     base::DateFormat::kDayMonthYear,
     false,
     {1, 1, 1},
     "1.13.1995",
     "Ungültiger Monat (erlaubt: Ziffern 0-9, 1-12)!",
     2},
    {"1.1.3000",
     base::DateFormat::kDayMonthYear,
     false,
     {1, 1, 1},
     "1.1.3000",
     "Ungültiges Jahr (erlaubt: Ziffern 0-9, 1-2999)!",
     4},
    {"12-95",
     base::DateFormat::kMonthShortYear,
     false,
     {1, 1, 1},
     "12-95",
     "Ungültiges Trennzeichen, hier nur '/' oder '.' erlaubt!",
     2},
};

TEST(ReadDateTest, ParsesReportsAndWritesBack) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(c.input);
    FakeFields fields;
    fields.texts[kField] = c.input;
    testsupport::CountingBeeper beeper;
    testsupport::ScriptedResponder responder;
    if (!c.ok) responder.ExpectDialog("LargeMB", platform::IDOK);

    // No row expects 9.9.1999, so a target that was not written shows up for good and bad input
    // alike.
    base::TDate target{9, 9, 1999};
    EXPECT_EQ(platform::ReadDate(fields, kField, target, c.format), c.ok);
    EXPECT_EQ(target, c.date);
    EXPECT_EQ(fields.texts[kField], c.shown);
    if (c.ok) {
      EXPECT_EQ(beeper.Count(), 0);
      continue;
    }
    EXPECT_EQ(beeper.Count(), 1);
    EXPECT_EQ(responder.Last().caption, kDateCaption);
    const std::string text = responder.Last().text;
    // The error sentence ends at the first carriage return. Without one, find gives npos and the
    // whole text is compared.
    EXPECT_EQ(text.substr(0, text.find('\r')), c.message);
    EXPECT_EQ(fields.focus, kField);
    EXPECT_EQ(fields.selection, (Selection{kField, c.selectFrom, -1}));
  }
}

TEST(ReadDateTest, RequiredAndOptionalEmptyFields) {
  {
    // No text is set for the field, and FakeFields answers an unknown id with an empty string.
    FakeFields fields;
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Fehlende Eingabe", kMissing);
    base::TDate target{};
    EXPECT_FALSE(platform::ReadDate(fields, kField, target, base::DateFormat::kDayMonthYear));
    EXPECT_EQ(fields.focus, kField);
  }
  {
    FakeFields fields;
    fields.texts[kField] = "  ";
    testsupport::ScriptedResponder responder;  // no box expected
    base::TDate target{};
    // The extra date makes the field optional, as the default does in ReadNumber.
    EXPECT_TRUE(platform::ReadDate(fields, kField, target, base::DateFormat::kDayMonthYear,
                                   base::TDate{24, 12, 1995}));
    EXPECT_EQ(target, (base::TDate{24, 12, 1995}));
  }
}

// ---------------------------------------------------------------------------------
// Texts

TEST(ReadTextTest, TrimsCutsAndWritesBack) {
  FakeFields fields;
  fields.SetPadFlag(true);
  fields.texts[kField] = "  Miete Mai  ";
  std::string target;
  EXPECT_TRUE(platform::ReadText(fields, kField, target));
  EXPECT_EQ(target, "Miete Mai");
  // The outer blanks are trimmed first, then the pad flag adds a single one. It goes to the field
  // only; the target has none.
  EXPECT_EQ(fields.texts[kField], "Miete Mai ");

  // 300 characters of two bytes each: cut to 255 characters, not 255 bytes.
  std::string longText;
  // This gives 600 bytes of UTF-8, so a limit counted in bytes would be noticed.
  for (int i = 0; i < 300; ++i) longText += "ä";
  fields.SetPadFlag(false);
  fields.texts[kField] = longText;
  EXPECT_TRUE(platform::ReadText(fields, kField, target));
  // 255 characters of two bytes are 510 bytes. A cut at byte 255 would also split the last
  // character.
  EXPECT_EQ(target.size(), 2u * platform::kMaxFieldText);
  EXPECT_EQ(fields.texts[kField], target);
}

TEST(ReadTextTest, RequiredEmptyShowsMissingInputOptionalTakesDefault) {
  FakeFields fields;
  fields.texts[kField] = " ";
  // The old value must survive the failed read and be replaced by the default in the second one.
  std::string target = "alt";
  {
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Fehlende Eingabe", kMissing);
    EXPECT_FALSE(platform::ReadText(fields, kField, target));
    EXPECT_EQ(target, "alt");
    EXPECT_EQ(fields.focus, kField);
  }
  testsupport::ScriptedResponder responder;
  EXPECT_TRUE(platform::ReadText(fields, kField, target, "Bargeld"));
  EXPECT_EQ(target, "Bargeld");
  // The text default appears in the field too, unlike the number default.
  EXPECT_EQ(fields.texts[kField], "Bargeld");
}

}  // namespace

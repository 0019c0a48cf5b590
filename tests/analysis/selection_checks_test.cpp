/*
 * Checks the rules behind the chart dialogs without opening one: which choices and periods are
 * refused, how the list of chosen names is kept, and how an account becomes an entry of that list.
 * A check returns either nothing or an error with caption, text and the field to focus, which
 * Text() folds into one string for comparison.
 */
#include "analysis/selection_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"

namespace analysistest {
namespace {

// An error reads "caption: text @field", and no error reads "ok", so one comparison covers all
// three parts.
std::string Text(const std::optional<analysis::SelectionError>& error) {
  return error ? std::string(error->caption) + ": " + error->text + " @" +
                     std::to_string(error->focusField)
               : "ok";
}

TEST(SelectionChecksTest, OkRefusesMissingChoicesAndBadPeriods) {
  const base::TDate jan = Day(1, 1, 1995);
  const base::TDate dec = Day(31, 12, 1995);
  struct Case {
    const char* name;
    std::optional<analysis::SelectionError> error;
    std::string expected;
  };
  // The last argument of the period checks is the field that gets the focus when the period is
  // refused; a missing choice reports 0 instead. The limit for a course counts calendar years and
  // not elapsed time: 1.1.1990 to 31.12.2010 is 20 years apart and passes, while 31.12.1990 to
  // 1.1.2011 is shorter but 21 years apart and is refused.
  const std::vector<Case> cases = {
      {"share ok", analysis::CheckShare(true, jan, dec, 103), "ok"},
      {"share without category", analysis::CheckShare(false, jan, dec, 103),
       "Falsche Eingabe: Sie müssen eine Kategorie angeben! @0"},
      {"share ends before it starts", analysis::CheckShare(true, dec, jan, 103),
       "Falsche Eingabe: Das Ende des Zeitraums muß größer gleich seinem Anfang sein! @103"},
      {"share of one day", analysis::CheckShare(true, jan, jan, 103), "ok"},
      {"comparison without category", analysis::CheckComparison(0, jan, dec, 103),
       "Falsche Eingabe: Sie müssen hier mindestens eine Kategorie auswählen! @0"},
      {"comparison ends before it starts", analysis::CheckComparison(2, dec, jan, 103),
       "Falsche Eingabe: Das Ende des Zeitraums muß größer gleich seinem Anfang sein! @103"},
      {"course without code", analysis::CheckCourse(0, jan, dec, 105),
       "Falsche Eingabe: Sie müssen mindestens eine Kategorie bzw. ein Konto auswählen! @0"},
      {"course over 20 years", analysis::CheckCourse(1, Day(1, 1, 1990), Day(31, 12, 2010), 105),
       "ok"},
      {"course over 21 years", analysis::CheckCourse(1, Day(31, 12, 1990), Day(1, 1, 2011), 105),
       "Unschöne Eingabe: Dieser Zeitraum ergibt zu viele Zeitpunkte zur Darstellung! @105"},
      {"course ends before it starts", analysis::CheckCourse(1, dec, jan, 105),
       "Falsche Eingabe: Das Ende des Zeitraums muß größer gleich seinem Anfang sein! @105"},
      {"share of a leaf", analysis::CheckShareCategory(0),
       "Falsche Auswahl: Die Auswahl einer Kategorie ohne Nachkommen ist hier nicht sinnvoll! @0"},
      {"share of a category with sons", analysis::CheckShareCategory(3), "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.error), c.expected);
  }
}

// Sorting ignores case, so "auto" goes before "Miete", and each code moves along with its name.
TEST(ChoiceListTest, KeepsNamesSortedWithTheirCodesAndIgnoresPrefixDuplicates) {
  analysis::TChoiceList list(3);
  EXPECT_EQ(list.Add("Miete", 7).position, 0);
  EXPECT_EQ(list.Add("auto", 4).position, 0);
  // An entry that begins with the new name (the list box's prefix search) counts as it.
  EXPECT_FALSE(list.Add("MIETE", 9).added);
  EXPECT_FALSE(list.Add("Mie", 9).added);
  EXPECT_EQ(list.Add("Benzin", 5).position, 1);
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"auto", "Benzin", "Miete"}));
  EXPECT_EQ(list.Codes(), (std::vector<std::int32_t>{4, 5, 7}));
  EXPECT_TRUE(list.Full());
  // The list holds the three entries it was made for, so a new name is refused rather than pushing
  // one out.
  EXPECT_FALSE(list.Add("Zinsen", 8).added);
  EXPECT_EQ(analysis::AccountEntryName("Girokonto"), "Girokonto     [Konto]");
}

// Positions count from 1, so position 2 reads AccountList[1]. The code is 1000 plus the account's
// number, here 1000 + 3, and not derived from the position. Position 0 and positions beyond
// AccountCount give no entry.
TEST(CourseAccountEntryTest, ThePositionInTheAccountListGivesTheAccountsNumberAsCode) {
  safety::UserRecord user;
  user.AccountCount = 2;
  user.AccountList[0] = {"Girokonto", 0, 1, false};
  user.AccountList[1] = {"Sparbuch", 3, 2, true};
  const auto entry = analysis::CourseAccountEntry(user, 2);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->name, "Sparbuch     [Konto]");
  EXPECT_EQ(entry->code, 1003);
  EXPECT_FALSE(analysis::CourseAccountEntry(user, 0).has_value());  // nothing chosen
  EXPECT_FALSE(analysis::CourseAccountEntry(user, 3).has_value());
}

}  // namespace
}  // namespace analysistest

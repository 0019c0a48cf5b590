/*
 * Checks the rules that tie the category rows together into a tree: codes, fathers, son counts,
 * order and the categories that must exist. The delivered source has to pass them all. The broken
 * cases are then made from that same source by replacing one row, so each starts from a tree that
 * is otherwise right. All texts go through the parser before the tree check sees them, so a
 * replacement row must itself be well formed.
 */
#include "install/dataset/category_tree_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "install/dataset/category_source.h"

namespace {

using dataset::CategoryRow;
using dataset::SourceError;

// Read in binary mode so the parser gets the bytes of the file unchanged. A file that cannot be
// opened gives an empty string, which the first test below catches by name.
std::string DeliveredSource() {
  std::ifstream in(KASSIOPA_KAT_SOURCE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The source with the row of code `code` replaced by `replacement` (several lines may
// be given, separated by '\n'; an empty replacement removes the row).
std::string WithRow(const std::string& source, const std::string& code,
                    const std::string& replacement) {
  std::istringstream in(source);
  std::string out;
  std::string line;
  bool replaced = false;
  while (std::getline(in, line)) {
    // The code is the fourth field and lies between the third and fourth semicolons. In
    // "30;9;0;AAGC;Kreditraten" these are at positions 6 and 11, so the four characters from
    // position 7 are taken.
    const auto first = line.find(';');
    const auto second = line.find(';', first + 1);
    const auto third = line.find(';', second + 1);
    const auto fourth = line.find(';', third + 1);
    if (!line.empty() && line[0] != '#' && fourth != std::string::npos &&
        line.substr(third + 1, fourth - third - 1) == code) {
      if (!replacement.empty()) out += replacement + "\n";
      replaced = true;
      continue;
    }
    out += line + "\n";
  }
  // If the delivered source loses a code used below, the edit would change nothing. This says so
  // directly instead of leaving an unexplained missing error.
  EXPECT_TRUE(replaced) << "no row with code " << code;
  return out;
}

// Parses the text and returns what the tree check finds. A text that does not parse fails the test
// here, so a slip in a replacement row is not taken for a broken tree rule.
std::vector<SourceError> Check(const std::string& source) {
  std::vector<CategoryRow> rows;
  std::vector<SourceError> errors;
  EXPECT_TRUE(dataset::ParseCategorySource(source, &rows, &errors))
      << (errors.empty() ? "" : errors.front().Reason);
  return dataset::CheckCategoryTree(rows);
}

TEST(CategoryTreeRulesTest, DeliveredSourceKeepsEveryRule) {
  const std::string source = DeliveredSource();
  ASSERT_FALSE(source.empty()) << KASSIOPA_KAT_SOURCE;
  // Each error becomes a failure of its own, so one run lists every rule the source breaks.
  for (const SourceError& e : Check(source)) ADD_FAILURE() << e.Line << ": " << e.Reason;
}

// Each case breaks one rule in the delivered source and names the reason expected.
TEST(CategoryTreeRulesTest, FindsEachBrokenRule) {
  struct Case {
    const char* what;
    std::string code;         // the row replaced
    std::string replacement;  // its new line(s)
    std::string reason;       // part of the expected reason
  };
  // Some cases need two lines. AA already has ten sons, so AAK is the eleventh. AAEE is a fifth
  // son of a father whose NUMSONS still says 4. Renaming AAGC to AAGD leaves the count at three
  // but the letter C unused, which is the gap.
  const std::vector<Case> cases = {
      {"NUMSONS one too low", "AAG", "9;2;2;AAG;Bank;1;0;0;0;0;", "NUMSONS is 2"},
      {"NUMSONS one too high", "AAGC", "30;9;1;AAGC;Kreditraten;1;0;0;0;0;", "NUMSONS is 1"},
      {"a gap in the son letters", "AAGC", "30;9;0;AAGD;Kreditraten;1;0;0;0;0;", "gap"},
      {"an INDEX used twice", "AAGC", "29;9;0;AAGC;Kreditraten;1;0;0;0;0;",
       "INDEX 29 is used twice"},
      {"a father that does not exist", "AAGC", "30;99;0;AAGC;Kreditraten;1;0;0;0;0;",
       "FATHERINDEX 99 names no category"},
      {"a code that is not the father's code plus a letter", "AAHA",
       "32;9;0;AAHA;Urlaub;1;0;0;0;0;", "must be the father's code \"AAG\""},
      {"a code two letters below its father", "AAGC", "30;9;0;AAGCA;Kreditraten;1;0;0;0;0;",
       "followed by one letter"},
      {"PRIVAT differing from the father below the top level", "AAGC",
       "30;9;0;AAGC;Kreditraten;0;0;0;0;0;", "PRIVAT must equal the father's"},
      {"a second root", "AA", "2;0;10;AA;Privater Haushalt;1;0;0;0;0;", "the root must have"},
      {"the root with another code", "A", "1;0;1;B;Kategorien;1;0;0;0;0;", "the root must have"},
      {"rows out of code order", "AAGC",
       "59;2;0;AAK;Sonstiges;1;0;0;0;0;\n30;9;0;AAGC;Kreditraten;1;0;0;0;0;",
       "listed in ALPHAINDEX order"},
      {"more than ten sons", "AAJD",
       "44;40;0;AAJD;Spenden;1;1;0;0;0;\n59;2;0;AAK;Sonstiges;1;0;0;0;0;", "more than 10 sons"},
      {"a son added without raising its father's NUMSONS", "AAEC",
       "25;7;0;AAEC;Habenzinsen;1;1;0;0;0;\n"
       "59;7;0;AAEE;Zinsen;1;0;0;0;0;",
       "NUMSONS is 4"},
      {"the fee category moved to another INDEX", "AAGA", "60;9;0;AAGA;Geb\xC3\xBChren;1;0;0;0;0;",
       "INDEX 28"},
      {"the fallback category missing", "AA", "3;1;10;AA;Privater Haushalt;1;0;0;0;0;",
       "need a category with INDEX 2"},
      {"an ALPHAINDEX used twice", "AAGC", "30;9;0;AAGB;Kreditraten;1;0;0;0;0;",
       "ALPHAINDEX \"AAGB\" is used twice"},
  };
  const std::string source = DeliveredSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SourceError> errors = Check(WithRow(source, c.code, c.replacement));
    ASSERT_FALSE(errors.empty());
    // One change can break several rules: the eleventh son also makes the father's NUMSONS wrong.
    // So the expected reason is searched for among all errors, and the others are allowed.
    bool found = false;
    std::string all;
    for (const SourceError& e : errors) {
      found = found || e.Reason.find(c.reason) != std::string::npos;
      all += std::to_string(e.Line) + ": " + e.Reason + "\n";
    }
    EXPECT_TRUE(found) << all;
  }
}

TEST(CategoryTreeRulesTest, NamedCategoriesAreRequiredWithTheirCodes) {
  // A tree that keeps every other rule but gives INDEX 25 to another category and lacks 29.
  const std::string source = std::string(dataset::kCategoryColumns) +
                             "\n"
                             "1;0;1;A;Kategorien;1;0;0;0;0;\n"
                             "2;1;2;AA;Privater Haushalt;1;0;0;0;0;\n"
                             "25;2;0;AAA;Einnahmen;1;0;0;0;0;\n"
                             "28;2;0;AAB;Bank;1;0;0;0;0;\n";
  const std::vector<SourceError> errors = Check(source);
  std::string all;
  for (const SourceError& e : errors) all += e.Reason + "\n";
  EXPECT_NE(all.find("INDEX 25 must have the code \"AAEC\""), std::string::npos) << all;
  EXPECT_NE(all.find("INDEX 28 must have the code \"AAGA\""), std::string::npos) << all;
  EXPECT_NE(all.find("need a category with INDEX 29"), std::string::npos) << all;
  // The blank after the 2 matters: without it the search would also match the errors about INDEX
  // 25, 28 and 29. INDEX 2 has its code AA here and must not be reported.
  EXPECT_EQ(all.find("INDEX 2 "), std::string::npos) << all;
}

}  // namespace

/*
 * Checks the parser that turns the semicolon-separated category source into rows, one CategoryRow
 * for each data line after the header. The cases cover what it skips, how it treats empty amounts,
 * and the reason and line number it gives for each kind of faulty row. It judges rows one at a
 * time: relations between them, such as a father that must exist, are not its concern.
 */
#include "install/dataset/category_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/empty_values.h"

namespace {

using dataset::CategoryRow;
using dataset::ParseCategorySource;
using dataset::SourceError;

// The column line that must stand before the first row; the texts below are built on it.
const std::string kHeader = std::string(dataset::kCategoryColumns) + "\n";

TEST(CategorySourceTest, ReadsRowsWithCommentsCrlfAndEmptyAmounts) {
  const std::string text = "# comment\r\n\r\n" + kHeader +
                           "1;0;1;A;Kategorien;1;0;0;0;0;\r\n"
                           "# a comment between rows\n"
                           "2;1;0;AA;Geb\xC3\xBChren;0;1;2;15.5;0;250.75\n";
  std::vector<CategoryRow> rows;
  std::vector<SourceError> errors;
  ASSERT_TRUE(ParseCategorySource(text, &rows, &errors)) << errors.front().Reason;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Index, 1);
  EXPECT_EQ(rows[0].FatherIndex, 0);
  EXPECT_EQ(rows[0].NumSons, 1);
  EXPECT_EQ(rows[0].AlphaIndex, "A");
  EXPECT_EQ(rows[0].Name, "Kategorien");
  // The row ends in a semicolon, which leaves its eleventh field, BUDGET, empty. That is read as
  // the empty double and not as 0.
  EXPECT_EQ(rows[0].Budget, base::EmptyDouble);
  EXPECT_EQ(rows[0].Line, 4);
  EXPECT_EQ(rows[1].Name, "Geb\xC3\xBChren");
  EXPECT_EQ(rows[1].Privat, 0);
  EXPECT_EQ(rows[1].SteuerRelevant, 1);
  EXPECT_EQ(rows[1].BudgetArt, 2);
  EXPECT_DOUBLE_EQ(rows[1].SteuerSatz, 15.5);
  EXPECT_DOUBLE_EQ(rows[1].Budget, 250.75);
  EXPECT_EQ(rows[1].Line, 6);
}

TEST(CategorySourceTest, RefusesFaultyRowsNamingLineAndField) {
  struct Case {
    std::string row;
    std::string reason;  // part of the expected reason
  };
  const std::string name65(65, 'x');
  // The first two rows have 9 and 12 fields. The literal with the capital umlaut is split after
  // \x9C because the letters "be" that follow are hex digits and would be read as part of the
  // escape. The single byte \xFC is refused, as this source has to be UTF-8.
  const std::vector<Case> cases = {
      {"1;0;1;A;Kategorien;1;0;0;0", "expected 11 fields"},
      {"1;0;1;A;Kategorien;1;0;0;0;0;;", "expected 11 fields"},
      {"x;0;1;A;Kategorien;1;0;0;0;0;", "INDEX must be a whole number"},
      {"0;0;1;A;Kategorien;1;0;0;0;0;", "INDEX must be a whole number from 1"},
      {"1;-1;1;A;Kategorien;1;0;0;0;0;", "FATHERINDEX"},
      {"1;0;256;A;Kategorien;1;0;0;0;0;", "NUMSONS"},
      {"1;0; 1;A;Kategorien;1;0;0;0;0;", "NUMSONS"},
      {"1;0;1;Aa;Kategorien;1;0;0;0;0;", "ALPHAINDEX"},
      {"1;0;1;AAAAAAAAAAAAAAAAA;Kategorien;1;0;0;0;0;", "ALPHAINDEX"},
      {"1;0;1;;Kategorien;1;0;0;0;0;", "ALPHAINDEX"},
      {"1;0;1;A;;1;0;0;0;0;", "NAME is empty"},
      {"1;0;1;A;" + name65 + ";1;0;0;0;0;", "longer than 64"},
      {"1;0;1;A;\xC3\x9C"
       "berweisung;1;0;0;0;0;",
       "must begin with an ASCII letter"},
      {"1;0;1;A;Geb\xFChren;1;0;0;0;0;", "not valid UTF-8"},
      {"1;0;1;A;Bank ;1;0;0;0;0;", "trailing blanks"},
      {"1;0;1;A;Bank\tAuto;1;0;0;0;0;", "control character"},
      {"1;0;1;A;Kategorien;2;0;0;0;0;", "PRIVAT"},
      {"1;0;1;A;Kategorien;1;0;3;0;0;", "BUDGETART"},
      {"1;0;1;A;Kategorien;1;0;0;7,5;0;", "STEUERSATZ"},
      {"1;0;1;A;Kategorien;1;0;0;0;0;1e3", "BUDGET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<CategoryRow> rows;
    std::vector<SourceError> errors;
    EXPECT_FALSE(ParseCategorySource("#\n" + kHeader + c.row + "\n", &rows, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 3);
    EXPECT_NE(errors[0].Reason.find(c.reason), std::string::npos) << errors[0].Reason;
    EXPECT_TRUE(rows.empty());
  }
}

TEST(CategorySourceTest, RefusesAWrongHeaderAndAnEmptySource) {
  std::vector<CategoryRow> rows;
  std::vector<SourceError> errors;
  EXPECT_FALSE(ParseCategorySource("INDEX;NAME\n1;A\n", &rows, &errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].Line, 1);
  EXPECT_NE(errors[0].Reason.find("header"), std::string::npos);

  errors.clear();
  EXPECT_FALSE(ParseCategorySource("# nothing but comments\n", &rows, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Line, 0);
}

TEST(CategorySourceTest, ReportsEveryFaultyLine) {
  std::vector<CategoryRow> rows;
  std::vector<SourceError> errors;
  EXPECT_FALSE(ParseCategorySource(kHeader + "x;0;1;A;Kategorien;1;0;0;0;0;\n"
                                             "2;1;0;AA;Privat;1;0;0;0;0;\n"
                                             "3;2;0;AAA;Bank;9;0;0;0;0;\n",
                                   &rows, &errors));
  // The faulty first row does not end the parse: the third row is still read and reported, so one
  // run shows all the faults.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Line, 2);
  EXPECT_EQ(errors[1].Line, 4);
  // The good row is kept although the parse fails, so a caller must go by the return value and not
  // by whether rows came back. Its father, INDEX 1, is absent, which the parser does not mind.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Index, 2);
}

}  // namespace

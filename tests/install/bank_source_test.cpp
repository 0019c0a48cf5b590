/*
 * Checks how bank entries are read from their two source forms, tab-separated text and an SQLite
 * database. ParseBankText works on text in memory, while ReadBankSource takes a path and is tried
 * here with both kinds of file. Both fill a vector of entries and a vector of errors, and return
 * false when the source is refused. The database cases share a fixture that builds a small
 * database in a temporary directory.
 */
#include "install/dataset/bank_source.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/temp_data_dir.h"

namespace {

using dataset::BankSourceEntry;
using dataset::SourceError;

// Joins the errors into one text, a line each, so that a failed assertion shows why a source was
// refused.
std::string Reasons(const std::vector<SourceError>& errors) {
  std::string all;
  for (const SourceError& e : errors) all += std::to_string(e.Line) + ": " + e.Reason + "\n";
  return all;
}

TEST(BankSourceTest, ReadsTheTextFormFromLatin9) {
  // ö, ü and ß in ISO-8859-15, the euro sign at 0xA4; towns padded with blanks; CRLF.
  const std::string text =
      "10000000\t09\tBundesbank\tBerlin                             \r\n"
      "37050198\t00\tSparkasse K\xF6lnBonn\tK\xF6ln      \r\n"
      "\r\n"
      "76050101\t06\tSparkasse N\xFCrnberg \xA4 Gro\xDF\tN\xFCrnberg\n"
      "12345678\t09\tOhne Ort\n";
  std::vector<BankSourceEntry> entries;
  std::vector<SourceError> errors;
  ASSERT_TRUE(dataset::ParseBankText(text, &entries, &errors)) << Reasons(errors);
  // Five lines give four entries, because the blank third line is skipped without an error.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Code, "10000000");
  EXPECT_EQ(entries[0].Name, "Bundesbank");
  EXPECT_EQ(entries[0].Town, "Berlin");
  EXPECT_EQ(entries[1].Name, "Sparkasse KölnBonn");
  EXPECT_EQ(entries[1].Town, "Köln");
  EXPECT_EQ(entries[2].Name, "Sparkasse Nürnberg € Groß");
  EXPECT_EQ(entries[2].Line, 4);
  // The last line ends after the name. A missing town field is accepted and read as an empty town.
  EXPECT_EQ(entries[3].Town, "");
}

TEST(BankSourceTest, TakesATextThatIsAlreadyUtf8AsIs) {
  std::vector<BankSourceEntry> entries;
  std::vector<SourceError> errors;
  ASSERT_TRUE(
      dataset::ParseBankText("37050198\t00\tSparkasse KölnBonn\tKöln\n", &entries, &errors));
  ASSERT_EQ(entries.size(), 1u);
  // In UTF-8 the ö is the two bytes C3 B6. Decoding them as Latin-9 would give "KÃ¶lnBonn", so the
  // form of the text has to be told before it is converted.
  EXPECT_EQ(entries[0].Name, "Sparkasse KölnBonn");
}

TEST(BankSourceTest, RefusesMalformedLinesWithTheirNumbers) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // The second code has the right length but holds a letter, and the third name consists of
  // blanks, which count as no name at all.
  const std::vector<Case> cases = {
      {"1000000\t09\tBundesbank\tBerlin", "is not 8 digits"},
      {"1000000X\t09\tBundesbank\tBerlin", "is not 8 digits"},
      {"10000000\t09\t   \tBerlin", "has no name"},
      {"10000000 09 Bundesbank Berlin", "separated by tabs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<BankSourceEntry> entries;
    std::vector<SourceError> errors;
    // A good line comes first, so the expected line number 2 shows that the error names the faulty
    // line and not just the start of the text.
    EXPECT_FALSE(dataset::ParseBankText("20000000\t09\tBundesbank\tHamburg\n" + c.line + "\n",
                                        &entries, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 2);
    EXPECT_NE(errors[0].Reason.find(c.reason), std::string::npos) << errors[0].Reason;
  }
}

class BankDatabaseTest : public ::testing::Test {
protected:
  // Writes an SQLite bank source with the given statements.
  std::filesystem::path MakeDatabase(const std::vector<std::string>& statements) {
    const std::filesystem::path path = dir.File("bankdata.de.db");
    sqlite3* db = nullptr;
    // The checks here are EXPECT_ and not ASSERT_, because a fatal assertion can only be used in a
    // function that returns void, and this one returns the path.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) {
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Closed before the path is handed out, so the reader opens a file that this connection no
    // longer holds.
    sqlite3_close(db);
    return path;
  }

  testsupport::TempDataDir dir;
};

TEST_F(BankDatabaseTest, ReadsInstitutionsAndLeavesWithdrawnCodesOut) {
  const auto path = MakeDatabase({
      "CREATE TABLE institutions (country CHAR(2), bankcode CHAR(8) PRIMARY KEY, bic CHAR(11), "
      "method CHAR(2), name VARCHAR(60), location VARCHAR(40), valid_upto real)",
      "INSERT INTO institutions VALUES ('DE', '10000000', 'MARKDEF1100', '09', 'Bundesbank', "
      "'Berlin', NULL)",
      "INSERT INTO institutions VALUES ('DE', '37050198', NULL, '00', 'Sparkasse KölnBonn', "
      "'Köln ', NULL)",
      "INSERT INTO institutions VALUES ('DE', '10020000', NULL, '09', 'Alte Bank', 'Berlin', "
      "2459000.5)",
  });
  std::vector<BankSourceEntry> entries;
  std::vector<SourceError> errors;
  ASSERT_TRUE(dataset::ReadBankSource(path, &entries, &errors)) << Reasons(errors);
  // The third institution has a number in valid_upto where the others have NULL, which marks it as
  // withdrawn. It is left out silently and does not make the read fail.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Code, "10000000");
  EXPECT_EQ(entries[0].Name, "Bundesbank");
  EXPECT_EQ(entries[1].Name, "Sparkasse KölnBonn");
  // Stored as "Köln " in the database: trailing blanks are removed here just as in the text form.
  EXPECT_EQ(entries[1].Town, "Köln");
}

TEST_F(BankDatabaseTest, RefusesADatabaseWithoutTheInstitutionsTable) {
  const auto path = MakeDatabase({"CREATE TABLE banks (code TEXT, title TEXT)"});
  std::vector<BankSourceEntry> entries;
  std::vector<SourceError> errors;
  EXPECT_FALSE(dataset::ReadBankSource(path, &entries, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Reason.find("institutions"), std::string::npos);
}

TEST_F(BankDatabaseTest, RefusesMissingAndEmptySources) {
  std::vector<BankSourceEntry> entries;
  std::vector<SourceError> errors;
  EXPECT_FALSE(dataset::ReadBankSource(dir.File("missing.txt"), &entries, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Reason, "cannot be read");

  dir.WriteFile("empty.txt", std::string_view("\n\n"));
  // The vector is reused, so it is emptied to let the size check below count the errors of the
  // second read alone.
  errors.clear();
  EXPECT_FALSE(dataset::ReadBankSource(dir.File("empty.txt"), &entries, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Reason, "holds no banks");
}

}  // namespace

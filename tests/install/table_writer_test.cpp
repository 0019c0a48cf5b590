/*
 * Writes the delivered tables into a temporary directory and reads them back through a separate
 * engine, so the checks cover what is really on disk. A small category tree and a few banks go in;
 * the rows come back as text and are compared whole, in primary and in index order. A second case
 * puts a foreign file in the way and checks that writing fails without touching it.
 */
#include "install/dataset/table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/empty_values.h"
#include "support/temp_data_dir.h"
#include "table_rows.h"

namespace {

using installtest::Row;
using installtest::TableReader;

// The links must agree: the root counts one son, and the son names index 1 as its father. The son
// starts as a copy of the root, so it also takes over the empty budget.
std::vector<dataset::CategoryRow> SmallTree() {
  dataset::CategoryRow root;
  root.Index = 1;
  root.NumSons = 1;
  root.AlphaIndex = "A";
  root.Name = "Kategorien";
  root.Budget = base::EmptyDouble;
  dataset::CategoryRow son = root;
  son.Index = 2;
  son.FatherIndex = 1;
  son.NumSons = 0;
  son.AlphaIndex = "AA";
  son.Name = "Gebühren";
  son.SteuerSatz = 7.0;
  return {root, son};
}

TEST(TableWriterTest, NameOrderFollowsTheTablesSortOrderWithEqualNamesByCode) {
  testsupport::TempDataDir dir;
  // In code order; the international order puts "Ärztebank" among the A's, and the two
  // "Aachener Bank" by their codes.
  const std::vector<dataset::BankEntry> banks = {
      {"10000000", "Ärztebank"},     {"20000000", "Zeta Bank"},     {"30000000", "Aachener Bank"},
      {"40000000", "aachener bank"}, {"50000000", "Aachener Bank"},
  };
  std::string error;
  ASSERT_TRUE(dataset::WriteDeliveredTables(dir.Path(), SmallTree(), banks, &error)) << error;

  TableReader reader(dir.Path());
  // Each row joins two orders: the n-th bank by code, then the n-th bank by name. Row 1 has
  // 10000000 beside 30000000, because the first "Aachener Bank" leads the names.
  const std::vector<Row> expected = {
      {"1", "10000000", "Ärztebank", "30000000", "Aachener Bank"},
      {"2", "20000000", "Zeta Bank", "50000000", "Aachener Bank"},
      {"3", "30000000", "Aachener Bank", "40000000", "aachener bank"},
      {"4", "40000000", "aachener bank", "10000000", "Ärztebank"},
      {"5", "50000000", "Aachener Bank", "20000000", "Zeta Bank"},
  };
  EXPECT_EQ(reader.Rows("BLZ"), expected);
  // Both indexes of the lookup read the records 1, 2, 3 ...
  for (const int index : {2, 5}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(reader.Rows("BLZ", index), expected);
  }
  // The empty budget reads back as -1.7e+308 in both rows, and the tax rate 7.0 as "7".
  const std::vector<Row> categories = {
      {"1", "0", "1", "A", "Kategorien", "1", "0", "0", "0", "0", "-1.7e+308"},
      {"2", "1", "0", "AA", "Gebühren", "1", "0", "0", "7", "0", "-1.7e+308"},
  };
  EXPECT_EQ(reader.Rows("KAT"), categories);
  // These tables must exist though they are empty, since Rows reports a table it cannot open.
  for (const std::string table : {"BUCH", "ADR", "FRIST"}) {
    EXPECT_TRUE(reader.Rows(table).empty()) << table;
  }
}

TEST(TableWriterTest, NeverReplacesATableThatExists) {
  testsupport::TempDataDir dir;
  dir.WriteFile("KAT.DB", std::string_view("not ours"));
  std::string error;
  EXPECT_FALSE(
      dataset::WriteDeliveredTables(dir.Path(), SmallTree(), {{"10000000", "Bank"}}, &error));
  // The message names the table and the step that failed.
  EXPECT_NE(error.find("KAT: create"), std::string::npos) << error;
  const std::vector<std::uint8_t> kept = dir.ReadFile("KAT.DB");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "not ours");
}

}  // namespace

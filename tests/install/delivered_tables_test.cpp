// Tests of the tables the build delivered (build/dataset), read the way the program
// reads them: through the engine, on a copy in a fresh data directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "install/dataset/bank_directory.h"
#include "install/dataset/bank_source.h"
#include "install/dataset/category_source.h"
#include "install/dataset/table_writer.h"
#include "store/db_engine.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"
#include "support/temp_data_dir.h"
#include "table_rows.h"

namespace {

using installtest::Row;
using installtest::TableReader;

// KAT columns.
constexpr int kIndex = 0;
constexpr int kFather = 1;
constexpr int kSons = 2;
// These positions count from 0, while the engine numbers fields from 1. ALPHAINDEX is therefore 3
// in a Row but 4 when it names an index, as in reader.Rows("KAT", 4).
constexpr int kCode = 3;
constexpr int kName = 4;

// Gives each test its own copy of the delivered tables, so nothing a test opens touches the
// build's output.
class DeliveredTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const std::string_view table : dataset::kDeliveredTables) {
      const std::string file = std::string(table) + ".DB";
      // With an error code the copy does not throw, and the assertion can name the table that is
      // missing from the build.
      std::error_code ec;
      std::filesystem::copy_file(std::filesystem::path(KASSIOPA_DATASET_DIR) / file, dir.File(file),
                                 ec);
      ASSERT_FALSE(ec) << file << ": " << ec.message();
    }
  }

  testsupport::TempDataDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and the reader
  // needs the path. It is built before SetUp copies the tables, so they can only be read from
  // SetUp onwards.
  TableReader reader{dir.Path()};
};

TEST_F(DeliveredTablesTest, AllFiveTablesCarryTheirSchemas) {
  // Each field is written as name, colon and type, with the width after an A type. The order
  // counts too, since the code addresses fields by number.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"BUCH", {"INDEX:N",       "KATNAME:A64",   "EMPFNAME:A64",  "KONTO:N",  "DATUM:D",
                "KATEGORIE:A16", "KATRECID:N",    "EMPFAENGER:N",  "BETRAG:N", "BETRAGTYPE:S",
                "SOLLHABEN:N",   "PERIODE:S",     "ENDE:D",        "AKTION:S", "BUCHTYPE:S",
                "EMPFTYPE:S",    "FATHERINDEX:N", "AUSGEFUEHRT:S", "STEUER:S", "TERMIN:S",
                "BUCHTEXT:A255", "GEGENUEBER:N"}},
      {"KAT",
       {"INDEX:N", "FATHERINDEX:N", "NUMSONS:S", "ALPHAINDEX:A16", "NAME:A64", "PRIVAT:S",
        "STEUERRELEVANT:S", "BUDGETART:S", "STEUERSATZ:N", "ZAHLUNGSEITRA:N", "BUDGET:N"}},
      {"ADR",
       {"IDX:N", "BEZEICHNER:A64", "BANKNAME:A64", "BLZ:N", "KONTONR:N", "NAME:A64", "STRASSE:A64",
        "ORT:A64", "TELEFON:A64", "INFO:A64"}},
      {"BLZ", {"INDEX:N", "BLZ1:A8", "NAME1:A27", "BLZ2:A8", "NAME2:A27"}},
      {"FRIST", {"INDEX:N", "DATUM:D", "MEMOTEXT:A255", "BUCHINDEX:N"}},
  };
  for (const auto& [table, fields] : expected) {
    SCOPED_TRACE(table);
    EXPECT_EQ(reader.Fields(table), fields);
    engine::TEngine::TableHandle h = 0;
    ASSERT_EQ(reader.Engine().PXTblOpen(table, &h, 0, true), engine::kOk);
    int keyFields = 0;
    EXPECT_EQ(reader.Engine().PXKeyNFlds(h, &keyFields), engine::kOk);
    // The primary key is the first field alone, in all five tables.
    EXPECT_EQ(keyFields, 1);
    std::int32_t records = 0;
    EXPECT_EQ(reader.Engine().PXTblNRecs(h, &records), engine::kOk);
    // These three are delivered with their structure but without records. KAT and BLZ come filled,
    // and their contents are checked further down.
    if (table == "BUCH" || table == "ADR" || table == "FRIST") {
      EXPECT_EQ(records, 0);
    }
    EXPECT_EQ(reader.Engine().PXTblClose(h), engine::kOk);
  }
}

TEST_F(DeliveredTablesTest, TheProgramsOwnSchemaCheckAcceptsEveryTable) {
  store::TEngineConfig config;
  config.sortOrder = 1;
  store::TPxEngine px(dir.Path(), config);
  ASSERT_EQ(px.Status(), store::kDbOk);
  // The session works through a pointer to px, so px is declared first and destroyed last.
  store::TDbEngine session(&px);
  ASSERT_EQ(session.Open(), store::kDbOk);
  for (const store::TTableId table : store::kAllTables) {
    SCOPED_TRACE(std::string(store::TableName(table)));
    std::string detail;
    EXPECT_EQ(store::CheckTableSchema(session, table, &detail), store::kDbOk) << detail;
  }
}

TEST_F(DeliveredTablesTest, TheProgramsSecondaryIndexesExist) {
  // Pairs of table and field number. An index on a single field goes by the number of that field:
  // BUCH 6 is KATEGORIE, KAT 2 and 4 are FATHERINDEX and ALPHAINDEX, BLZ 2 and 5 are BLZ1 and
  // NAME2.
  const std::vector<std::pair<std::string, int>> indexes = {
      {"BUCH", 6}, {"KAT", 2}, {"KAT", 4}, {"BLZ", 2}, {"BLZ", 5}};
  for (const auto& [table, field] : indexes) {
    SCOPED_TRACE(table + " " + std::to_string(field));
    std::string name;
    std::vector<int> fields;
    int mode = 0;
    ASSERT_EQ(reader.Engine().PXKeyQuery(table, field, &name, &fields, &mode), engine::kOk);
    EXPECT_EQ(fields, std::vector<int>{field});
    EXPECT_EQ(mode, 2);  // maintained
  }
}

TEST_F(DeliveredTablesTest, KatKeepsTheTreeRules) {
  const std::vector<Row> rows = reader.Rows("KAT");
  ASSERT_FALSE(rows.empty());
  // Holds pointers into rows, which is const and so keeps its elements in place. The emplace below
  // fails on a second row with the same INDEX, which makes the lookups by father unambiguous.
  std::map<std::string, const Row*> byIndex;
  for (const Row& row : rows) ASSERT_TRUE(byIndex.emplace(row[kIndex], &row).second) << row[kIndex];

  const Row& root = *byIndex.at("1");
  EXPECT_EQ(root[kCode], "A");
  EXPECT_EQ(root[kFather], "0");

  std::map<std::string, int> sons;
  for (const Row& row : rows) {
    if (row[kIndex] == "1") continue;
    SCOPED_TRACE(row[kCode]);
    ASSERT_EQ(byIndex.count(row[kFather]), 1u);
    const Row& father = *byIndex.at(row[kFather]);
    const std::string& code = row[kCode];
    // The length is checked before the prefix: a son's code is the father's plus exactly one
    // letter, so AAGC can only belong to AAG.
    ASSERT_EQ(code.size(), father[kCode].size() + 1);
    EXPECT_EQ(code.substr(0, father[kCode].size()), father[kCode]);
    // The son's letter is one the father's NUMSONS has handed out.
    EXPECT_LT(code.back() - 'A', std::stoi(father[kSons]));
    ++sons[row[kFather]];
    EXPECT_LE(code.size(), 16u);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row[kCode]);
    // For a category without sons the lookup creates a 0, so leaves must say NUMSONS 0. As codes
    // are unique and each letter lies below NUMSONS, an equal count also means that no letter is
    // skipped: three sons can only be A, B and C.
    EXPECT_EQ(std::stoi(row[kSons]), sons[row[kIndex]]);
  }

  // Sorted by ALPHAINDEX, the tree reads depth first: every row's branch follows it at once.
  const std::vector<Row> byCode = reader.Rows("KAT", 4);
  ASSERT_EQ(byCode.size(), rows.size());
  for (std::size_t i = 0; i < byCode.size(); ++i) {
    const std::string& code = byCode[i][kCode];
    SCOPED_TRACE(code);
    if (i > 0) {
      // Strictly smaller, so this also proves that no code occurs twice.
      EXPECT_LT(byCode[i - 1][kCode], code);
    }
    std::size_t branch = 0;
    for (const Row& row : rows) {
      // A descendant is reached by walking up the FATHERINDEX chain.
      const Row* up = &row;
      // Climbs until the code is no longer than the one looked for. From AAGC towards AA it passes
      // AAG and stops at AA, a match. Towards AAB it stops at AAG, which has the same length but
      // is another code.
      while (up != nullptr && up->at(kCode).size() > code.size()) {
        up = up->at(kFather) == "0" ? nullptr : byIndex.at(up->at(kFather));
      }
      const bool descendant = up != nullptr && up->at(kCode) == code && row[kCode] != code;
      // Descent by FATHERINDEX and descent by code prefix must give the same answer for every pair
      // of rows. That is what allows a branch to be found by its code alone.
      EXPECT_EQ(descendant, row[kCode].size() > code.size() && row[kCode].rfind(code, 0) == 0)
          << row[kCode];
      if (descendant) ++branch;
    }
    // The number of descendants is known, so that many rows right after this one must begin with
    // its code. A foreign row inside the branch would push one of them out and fail here.
    for (std::size_t k = 1; k <= branch; ++k) {
      ASSERT_LT(i + k, byCode.size());
      EXPECT_EQ(byCode[i + k][kCode].rfind(code, 0), 0u) << byCode[i + k][kCode];
    }
  }
}

TEST_F(DeliveredTablesTest, KatHoldsTheCategoriesTheAccountDefaultsName) {
  struct Named {
    std::string index;
    std::string code;
    std::string name;
  };
  const std::vector<Named> named = {
      {"2", "AA", "Privater Haushalt"},
      {"25", "AAEC", "Habenzinsen"},
      {"28", "AAGA", "Gebühren"},
      {"29", "AAGB", "Sollzinsen"},
  };
  std::map<std::string, Row> byIndex;
  for (const Row& row : reader.Rows("KAT")) byIndex[row[kIndex]] = row;
  for (const Named& n : named) {
    SCOPED_TRACE(n.index);
    // Checked before the lookups below, since operator[] would insert an empty Row for a missing
    // INDEX and then be indexed past its end.
    ASSERT_EQ(byIndex.count(n.index), 1u);
    EXPECT_EQ(byIndex[n.index][kCode], n.code);
    EXPECT_EQ(byIndex[n.index][kName], n.name);
  }
}

TEST_F(DeliveredTablesTest, KatHoldsTheSourceRowsFieldForField) {
  std::ifstream in(KASSIOPA_KAT_SOURCE, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<dataset::CategoryRow> source;
  std::vector<dataset::SourceError> errors;
  ASSERT_TRUE(dataset::ParseCategorySource(text, &source, &errors));
  // The source is listed in ALPHAINDEX order, while the table is read in the order of its primary
  // key, INDEX. Sorting by INDEX makes row i of one the counterpart of row i of the other.
  std::sort(source.begin(), source.end(),
            [](const auto& a, const auto& b) { return a.Index < b.Index; });
  const std::vector<Row> rows = reader.Rows("KAT");
  ASSERT_EQ(rows.size(), source.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const dataset::CategoryRow& s = source[i];
    SCOPED_TRACE(s.AlphaIndex);
    // Empty amounts are the empty double, stored as a value and never as a blank.
    const Row expected = {std::to_string(s.Index),
                          std::to_string(s.FatherIndex),
                          std::to_string(s.NumSons),
                          s.AlphaIndex,
                          s.Name,
                          std::to_string(s.Privat),
                          std::to_string(s.SteuerRelevant),
                          std::to_string(s.BudgetArt),
                          TableReader::Number(s.SteuerSatz),
                          TableReader::Number(s.ZahlungsEitra),
                          TableReader::Number(s.Budget)};
    EXPECT_EQ(rows[i], expected);
  }
}

// Adds the bank source the build was made from and the BLZ records in primary key order, so the
// tests can compare the table with its origin.
class DeliveredBanksTest : public DeliveredTablesTest {
protected:
  void SetUp() override {
    // Has to come first, because the rows read below come from the tables it copies.
    DeliveredTablesTest::SetUp();
    std::vector<dataset::SourceError> errors;
    ASSERT_TRUE(dataset::ReadBankSource(KASSIOPA_BANKDATA_SOURCE, &source, &errors))
        << KASSIOPA_BANKDATA_SOURCE;
    rows = reader.Rows("BLZ");
  }

  std::vector<dataset::BankSourceEntry> source;
  std::vector<Row> rows;
};

TEST_F(DeliveredBanksTest, RecordIPairsTheIthCodeWithTheIthName) {
  std::set<std::string> codes;
  for (const auto& entry : source) codes.insert(entry.Code);
  // One record for each different code: repeated codes in the source do not get a second line.
  ASSERT_EQ(rows.size(), codes.size());

  // A record holds two lists side by side: BLZ1 with NAME1 in code order, and BLZ2 with NAME2 in
  // name order. Both must hold the same banks, so the pairs are compared without regard to
  // position. Multisets keep repeats, so a bank listed twice in one half would show.
  std::multiset<std::pair<std::string, std::string>> first;
  std::multiset<std::pair<std::string, std::string>> second;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(row[0], std::to_string(i + 1));
    if (i > 0) {
      EXPECT_LT(rows[i - 1][1], row[1]);  // BLZ1 ascends strictly: one per code
    }
    for (const int name : {2, 4}) {
      EXPECT_FALSE(row[name].empty());
      EXPECT_TRUE(base::IsValidUtf8(row[name]));
      EXPECT_LE(base::Utf8Length(row[name]), 27u) << row[name];
    }
    first.emplace(row[1], row[2]);
    second.emplace(row[3], row[4]);
  }
  EXPECT_EQ(first, second);

  // The table's own indexes list the records 1, 2, 3 ...: the lookup's line i is record i
  // in both orders, so a search on either index selects the line it shows.
  for (const int index : {2, 5}) {
    SCOPED_TRACE(index);
    const std::vector<Row> ordered = reader.Rows("BLZ", index);
    ASSERT_EQ(ordered.size(), rows.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      ASSERT_EQ(ordered[i][0], std::to_string(i + 1)) << ordered[i][index == 2 ? 1 : 4];
    }
  }
}

TEST_F(DeliveredBanksTest, EveryBankIsListedUnderItsNameFromTheSource) {
  std::map<std::string, std::string> nameByCode;
  for (const Row& row : rows) nameByCode[row[1]] = row[2];
  for (const auto& entry : source) {
    SCOPED_TRACE(entry.Code);
    ASSERT_EQ(nameByCode.count(entry.Code), 1u);
    // The first entry of a code is the one listed; the ktoblzcheck data has one per code.
    if (nameByCode[entry.Code] != dataset::BankListName(entry.Name, entry.Town)) {
      EXPECT_TRUE(std::any_of(source.begin(), source.end(), [&](const auto& other) {
        return other.Code == entry.Code && &other != &entry;
      }));
    }
  }
}

// The lookup dialog: a typed text is searched in the current order's index for the
// first record at or after it (in name order the text in upper case).
class BankLookupTest : public DeliveredBanksTest {
protected:
  // The record the closest search on `index` lands on, with `text` in field `field`.
  Row Lookup(int index, int field, const std::string& text) {
    engine::TEngine& e = reader.Engine();
    engine::TEngine::TableHandle h = 0;
    engine::TEngine::RecordHandle r = 0;
    // Opened on the same index that is searched, so that "last record" in the fallback below means
    // the last one in that order.
    EXPECT_EQ(e.PXTblOpen("BLZ", &h, index, true), engine::kOk);
    EXPECT_EQ(e.PXRecBufOpen(h, &r), engine::kOk);
    EXPECT_EQ(e.PXPutAlpha(r, field, text), engine::kOk);
    // The buffer supplies the key. kOk means an exact match, while kRecordNotFound means the
    // handle now stands on the next larger key, which is as good a result for the lookup.
    const engine::Status found = e.PXSrchFld(h, r, index, engine::kClosestRecord);
    if (found == engine::kEndOfTable) {
      // Every key is smaller: the dialog takes the last record.
      EXPECT_EQ(e.PXRecLast(h), engine::kOk);
    } else {
      EXPECT_TRUE(found == engine::kOk || found == engine::kRecordNotFound) << found;
    }
    // Reads the record into the buffer that held the search text, so what follows is the record
    // found and no longer what was typed.
    EXPECT_EQ(e.PXRecGet(h, r), engine::kOk);
    Row row;
    for (int f = 1; f <= 5; ++f) {
      std::string value;
      // INDEX is the one numeric field of BLZ; the other four are text.
      if (f == 1) {
        double d = 0;
        EXPECT_EQ(e.PXGetDoub(r, f, &d), engine::kOk);
        value = TableReader::Number(d);
      } else {
        EXPECT_EQ(e.PXGetAlpha(r, f, &value), engine::kOk);
      }
      row.push_back(value);
    }
    EXPECT_EQ(e.PXRecBufClose(r), engine::kOk);
    EXPECT_EQ(e.PXTblClose(h), engine::kOk);
    return row;
  }

  // Gives the first entry with this code, or null if there is none. The pointer leads into source
  // and is valid while that vector stays unchanged.
  const dataset::BankSourceEntry* Source(const std::string& code) const {
    for (const auto& entry : source) {
      if (entry.Code == code) return &entry;
    }
    return nullptr;
  }
};

TEST_F(BankLookupTest, FindsTheBundesbankBerlinByCodeAndByName) {
  const dataset::BankSourceEntry* bundesbank = Source("10000000");
  // The bank data is an input of the build and may lack this code, so the test is skipped then and
  // does not fail.
  if (bundesbank == nullptr) GTEST_SKIP() << "the bank data has no 10000000";
  ASSERT_EQ(bundesbank->Name, "Bundesbank");
  ASSERT_EQ(bundesbank->Town, "Berlin");

  const Row byCode = Lookup(2, 2, "10000000");
  EXPECT_EQ(byCode[1], "10000000");
  EXPECT_EQ(byCode[2], "Bundesbank Berlin");

  // The stored name is in mixed case and the typed text in capitals, yet the search must land on
  // this bank. Its code is then read from BLZ2, the partner of NAME2, and not from BLZ1, which
  // belongs to another list.
  const Row byName = Lookup(5, 5, "BUNDESBANK BERLIN");
  EXPECT_EQ(byName[4], "Bundesbank Berlin");
  EXPECT_EQ(byName[3], "10000000");
}

TEST_F(BankLookupTest, ACodePrefixLandsOnTheFirstCodeAtOrAfterIt) {
  std::set<std::string> codes;
  for (const auto& entry : source) codes.insert(entry.Code);
  for (const std::string prefix : {"1002", "37", "5", "99999999"}) {
    SCOPED_TRACE(prefix);
    // The sorted set is the model: a prefix sorts before every code that begins with it, so "1002"
    // finds the first code from 10020000 on.
    const auto next = codes.lower_bound(prefix);
    const Row row = Lookup(2, 2, prefix);
    // When no code is at or after the text, the last code is expected, matching the step to the
    // last record in Lookup.
    EXPECT_EQ(row[1], next == codes.end() ? *codes.rbegin() : *next);
  }
}

}  // namespace

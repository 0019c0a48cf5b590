// Loading a table file: read over several connections at once, in row-id ranges, a table
// gives exactly the rows, record numbers and index orders of a load on one connection,
// and a load inside an open transaction sees that transaction's changes.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/row_store_p.h"
#include "engine/table_file_p.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Runs SQL on a connection of its own to a table file.
void ExecOnFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// The first answer of a query on a read-only connection of its own, "busy" when the file
// is locked against it.
std::string QueryOnFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string answer = "failed";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else if (rc == SQLITE_BUSY) {
      answer = "busy";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

struct Loaded {
  Status status = kOk;
  std::string detail;
  std::vector<std::pair<std::int64_t, std::string>> rows;  // row id, packed record
};

Loaded LoadWith(TableFile& file, const RowLayout& layout, int readers) {
  Loaded out;
  std::vector<StoredRow> rows;
  out.status = file.Load(layout, &rows, &out.detail, readers);
  for (const StoredRow& row : rows) {
    out.rows.emplace_back(row.rowid, std::string(reinterpret_cast<const char*>(row.data.get()),
                                                 layout.Size(row.data.get())));
  }
  return out;
}

class TableLoadTest : public EngineTest {
protected:
  // Table T with a secondary index on KONTO: 60 rows whose row ids are spread far apart
  // (ID * 5000, so that even the automatic choice reads it in ranges), with holes where
  // rows were deleted, one negative row id, blank numbers and names, and umlauts.
  void SetUp() override {
    EngineTest::SetUp();
    MakeTable();
    ASSERT_EQ(engine.PXKeyAdd("T", {3}, kSecondaryMode), kOk);
    const Handle h = Open();
    const std::vector<std::string> names = {"Müller", "Ärztekammer", "Öl & Gas", "Straße",
                                            "",       "mueller",     "Zoë"};
    for (int id = 1; id <= 60; ++id) {
      ASSERT_EQ(Append(h, {static_cast<double>(id), names[static_cast<std::size_t>(id % 7)],
                           static_cast<double>((id * 37) % 11), Day(1990 + id % 30, 1 + id % 12, 1),
                           static_cast<std::int16_t>(id % 5 - 2)}),
                kOk);
    }
    ASSERT_EQ(engine.PXTblClose(h), kOk);
    ExecOnFile(file(),
               "UPDATE T SET rowid = rowid * 5000;"
               "UPDATE T SET rowid = -rowid WHERE \"ID\" = 30;"
               "UPDATE T SET KONTO = NULL WHERE \"ID\" % 9 = 0;"
               "UPDATE T SET DATUM = NULL WHERE \"ID\" % 13 = 0;"
               "DELETE FROM T WHERE \"ID\" BETWEEN 17 AND 24 OR \"ID\" = 41;");
  }

  std::filesystem::path file() const { return dir.File("T.DB"); }

  // T.DB opened as the engine opens it (attached to `shared` when given).
  std::unique_ptr<TableFile> OpenFile(TableSchema* schema, sqlite3* shared = nullptr) {
    std::unique_ptr<TableFile> table;
    std::string detail;
    EXPECT_EQ(TableFile::Open(file(), &table, schema, &detail, shared), kOk) << detail;
    return table;
  }

  // The IDs left after the deletes, in row-id order: ID 30 (negative row id) first.
  static std::vector<double> IdsInRowIdOrder() {
    std::vector<double> ids = {30};
    for (int id = 1; id <= 60; ++id) {
      if ((id < 17 || id > 24) && id != 41 && id != 30) ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(TableLoadTest, EveryNumberOfReadersGivesTheRowsOfOneConnection) {
  TableSchema schema;
  const std::unique_ptr<TableFile> table = OpenFile(&schema);
  ASSERT_TRUE(table);
  const RowLayout layout(schema.fields);
  const Loaded one = LoadWith(*table, layout, 1);
  ASSERT_EQ(one.status, kOk) << one.detail;
  ASSERT_EQ(one.rows.size(), IdsInRowIdOrder().size());
  for (int readers : {0, 2, 3, TableFile::kMaxLoadReaders, 16}) {
    const Loaded many = LoadWith(*table, layout, readers);
    ASSERT_EQ(many.status, kOk) << readers << ": " << many.detail;
    EXPECT_EQ(many.rows, one.rows) << readers;
  }

  // And the rows are the stored ones: the umlauts, the blanks, the negative row id.
  std::vector<StoredRow> rows;
  std::string detail;
  ASSERT_EQ(table->Load(layout, &rows, &detail, TableFile::kMaxLoadReaders), kOk);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().rowid, -150000);
  Values values;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    layout.Decode(rows[i].data.get(), values);
    const int id = static_cast<int>(values[0].number);
    EXPECT_EQ(id, IdsInRowIdOrder()[i]);
    EXPECT_EQ(rows[i].rowid, id == 30 ? -150000 : id * 5000);
    EXPECT_EQ(values[1].blank, id % 7 == 4);
    if (id % 7 == 0) {
      EXPECT_EQ(values[1].bytes, "Müller");
    } else if (id % 7 == 3) {
      EXPECT_EQ(values[1].bytes, "Straße");
    }
    EXPECT_EQ(values[2].blank, id % 9 == 0) << id;
    EXPECT_EQ(values[3].blank, id % 13 == 0) << id;
    EXPECT_EQ(values[4].integer, id % 5 - 2);
  }
}

TEST_F(TableLoadTest, AWrongValueIsTheFirstOneInRowIdOrderWhoeverReadsIt) {
  // Two wrong values in different ranges: the answer names the one a single pass meets
  // first, however the ranges were shared out.
  ExecOnFile(file(),
             "UPDATE T SET ART = 1e300 WHERE \"ID\" = 55;"
             "UPDATE T SET DATUM = 'gestern' WHERE \"ID\" = 33;");
  TableSchema schema;
  const std::unique_ptr<TableFile> table = OpenFile(&schema);
  ASSERT_TRUE(table);
  const RowLayout layout(schema.fields);
  for (int readers : {1, 2, TableFile::kMaxLoadReaders}) {
    const Loaded loaded = LoadWith(*table, layout, readers);
    EXPECT_EQ(loaded.status, kTableDamaged) << readers;
    EXPECT_EQ(loaded.detail, "T.DB: Zeile 165000, Feld 4 hat keinen gültigen Wert") << readers;
  }
}

TEST_F(TableLoadTest, InsideATransactionTheLoadSeesItsUncommittedRows) {
  // The file attached to a shared connection, as in a data set, with a transaction open
  // there: other connections would read the committed rows, without the new one.
  sqlite3* shared = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("SHARED.SET").c_str(), &shared), SQLITE_OK);
  {
    TableSchema schema;
    const std::unique_ptr<TableFile> table = OpenFile(&schema, shared);
    ASSERT_TRUE(table && table->Attached());
    const RowLayout layout(schema.fields);
    const Loaded before = LoadWith(*table, layout, TableFile::kMaxLoadReaders);
    ASSERT_EQ(before.status, kOk) << before.detail;

    ASSERT_EQ(table->Begin(), kOk);
    Values values(schema.fields.size());
    values[0].blank = false;
    values[0].number = 1000;
    values[1].blank = false;
    values[1].bytes = "Überweisung";
    std::int64_t rowid = 0;
    ASSERT_EQ(table->Insert(values, &rowid), kOk);
    const Loaded inside = LoadWith(*table, layout, TableFile::kMaxLoadReaders);
    ASSERT_EQ(inside.status, kOk) << inside.detail;
    ASSERT_EQ(inside.rows.size(), before.rows.size() + 1);
    EXPECT_EQ(inside.rows.back().first, rowid);
    EXPECT_EQ(LoadWith(*table, layout, 1).rows, inside.rows);
    ASSERT_EQ(table->Rollback(), kOk);
    EXPECT_EQ(LoadWith(*table, layout, TableFile::kMaxLoadReaders).rows, before.rows);
  }
  sqlite3_close(shared);
}

TEST_F(TableLoadTest, AnotherWritersUncommittedChangeIsSeenByNoReader) {
  TableSchema schema;
  const std::unique_ptr<TableFile> table = OpenFile(&schema);
  ASSERT_TRUE(table);
  const RowLayout layout(schema.fields);
  const Loaded committed = LoadWith(*table, layout, 1);

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE T SET NAME = 'Neu' WHERE \"ID\" = 58;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const Loaded during = LoadWith(*table, layout, TableFile::kMaxLoadReaders);
  EXPECT_EQ(during.status, kOk) << during.detail;
  EXPECT_EQ(during.rows, committed.rows);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

TEST_F(TableLoadTest, RangesNoOtherConnectionCanReadAreReadOnTheFilesOwn) {
  // The file's connection keeps the file locked for itself after a write: every other
  // connection is refused, and the whole load falls to the file's connection.
  TableSchema schema;
  const std::unique_ptr<TableFile> table = OpenFile(&schema);
  ASSERT_TRUE(table);
  ASSERT_EQ(
      sqlite3_exec(table->Connection(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr),
      SQLITE_OK);
  Values values(schema.fields.size());
  values[0].blank = false;
  values[0].number = 2000;
  std::int64_t rowid = 0;
  ASSERT_EQ(table->Insert(values, &rowid), kOk);
  ASSERT_FALSE(table->InTransaction());
  ASSERT_EQ(QueryOnFile(file(), "SELECT count(*) FROM T"), "busy");

  const RowLayout layout(schema.fields);
  const Loaded one = LoadWith(*table, layout, 1);
  ASSERT_EQ(one.status, kOk) << one.detail;
  ASSERT_EQ(one.rows.size(), IdsInRowIdOrder().size() + 1);
  const Loaded many = LoadWith(*table, layout, TableFile::kMaxLoadReaders);
  EXPECT_EQ(many.status, kOk) << many.detail;
  EXPECT_EQ(many.rows, one.rows);
}

TEST_F(TableLoadTest, TheEngineGivesRecordNumbersAndIndexOrdersOverTheLoadedRows) {
  const std::vector<double> inRowIdOrder = IdsInRowIdOrder();
  std::vector<double> byId = inRowIdOrder;
  std::sort(byId.begin(), byId.end());
  // KONTO order: blanks first, then the value, then the key.
  std::vector<double> byKonto = byId;
  const auto konto = [](double id) {
    const int i = static_cast<int>(id);
    return i % 9 == 0 ? -1 : (i * 37) % 11;
  };
  std::stable_sort(byKonto.begin(), byKonto.end(),
                   [&](double a, double b) { return konto(a) < konto(b); });

  const Handle h = Open();
  std::int32_t count = 0;
  ASSERT_EQ(engine.PXTblNRecs(h, &count), kOk);
  EXPECT_EQ(count, static_cast<std::int32_t>(byId.size()));
  EXPECT_EQ(Ids(h), byId);
  ASSERT_EQ(engine.PXRecGoto(h, 20), kOk);
  EXPECT_EQ(CurrentId(h), byId[19]);
  EXPECT_EQ(RecNum(h), 20);
  const Handle byKontoHandle = Open("T", 3);
  EXPECT_EQ(Ids(byKontoHandle), byKonto);
}

}  // namespace
}  // namespace enginetest

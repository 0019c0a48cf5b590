// Table files: creation, their SQLite layout, field definitions, bad files, and the
// whole-table operations.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Reads one text answer of an SQL query straight from a table file.
std::string QueryFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string answer;
  // Opened read-only, so a missing file fails here instead of being created, and the caller gets
  // an empty string.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Rows are joined by "|" and the columns within a row by ",", so the rows (1, ID) and (2,
        // NAME) read "1,ID|2,NAME".
        if (!answer.empty()) answer += "|";
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
          if (c > 0) answer += ",";
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          // SQLite hands back a null pointer for an SQL NULL, which must not be appended to a
          // string.
          answer += t != nullptr ? t : "NULL";
        }
      }
    }
    // Finalizing a null statement does nothing, so a failed prepare can pass through here too.
    sqlite3_finalize(stmt);
  }
  // SQLite usually hands out a connection even when opening fails, so the close stands outside the
  // success branch.
  sqlite3_close(db);
  return answer;
}

using TableTest = EngineTest;

TEST_F(TableTest, ATableIsOneSqliteFileWithTheUsersColumns) {
  MakeTable("BUCH");
  const Handle h = Open("BUCH");
  ASSERT_EQ(Append(h, {7, "Miete", 3, Day(1995, 3, 1), 2}), kOk);
  // Closing first lets the directory listing below show that no journal or other side file stays
  // behind.
  ASSERT_EQ(engine.PXTblClose(h), kOk);

  EXPECT_EQ(dir.Names(), std::vector<std::string>{"BUCH.DB"});
  // ID is stored as a floating-point number and so reads "7.0", the date as ISO text and the short
  // as a plain integer.
  EXPECT_EQ(QueryFile(dir.File("BUCH.DB"), "SELECT \"ID\", NAME, KONTO, DATUM, ART FROM BUCH"),
            "7.0,Miete,3.0,1995-03-01,2");
  EXPECT_EQ(QueryFile(dir.File("BUCH.DB"), "SELECT number, name, type FROM _px_fields"),
            "1,ID,N|2,NAME,A10|3,KONTO,N|4,DATUM,D|5,ART,S");
  // SQLite records WAL mode in the file itself, so a new connection would answer "wal" for such a
  // table. "delete" shows that the file was not left in that mode.
  EXPECT_EQ(QueryFile(dir.File("BUCH.DB"), "PRAGMA journal_mode"), "delete");
}

TEST_F(TableTest, FieldDefinitionsReadBack) {
  MakeTable();
  const Handle h = Open();
  int count = 0;
  ASSERT_EQ(engine.PXRecNFlds(h, &count), kOk);
  EXPECT_EQ(count, 5);
  ASSERT_EQ(engine.PXKeyNFlds(h, &count), kOk);
  EXPECT_EQ(count, 1);
  for (int f = 1; f <= 5; ++f) {
    std::string name, type;
    ASSERT_EQ(engine.PXFldName(h, f, &name), kOk);
    ASSERT_EQ(engine.PXFldType(h, f, &type), kOk);
    // Field numbers start at 1 and the vectors at 0, so field 3 is compared with element 2.
    EXPECT_EQ(name, kNames[static_cast<std::size_t>(f - 1)]);
    EXPECT_EQ(type, kTypes[static_cast<std::size_t>(f - 1)]);
  }
  std::string name;
  // 6 and 0 lie just outside the valid field numbers 1 to 5.
  EXPECT_EQ(engine.PXFldName(h, 6, &name), kInvalidFieldNumber);
  EXPECT_EQ(engine.PXFldName(h, 0, &name), kInvalidFieldNumber);
  int field = 0;
  // The lookup ignores case: "konto" finds KONTO, the third field.
  ASSERT_EQ(engine.PXFldHandle(h, "konto", &field), kOk);
  EXPECT_EQ(field, 3);
  EXPECT_EQ(engine.PXFldHandle(h, "NAME3", &field), kInvalidFieldNumber);
  std::size_t size = 0;
  ASSERT_EQ(engine.PXRecSize(h, &size), kOk);
  // 8 bytes for each N, 10 for A10, 4 for D and 2 for S make 32.
  EXPECT_EQ(size, 8u + 10 + 8 + 4 + 2);
}

TEST_F(TableTest, CreateRefusesBadDefinitionsAndNeverReplacesATable) {
  // The double quote in this name would end a quoted SQL identifier early, so the definition has
  // to be refused before it becomes part of a statement.
  EXPECT_EQ(engine.PXTblCreate("X", 1, {"NAME\" TEXT); DROP TABLE x; --"}, {"A10"}),
            kInvalidFieldDefinition);
  // SQLite compares column names without regard to case, so "A" and "a" count as the same field
  // twice.
  EXPECT_EQ(engine.PXTblCreate("X", 2, {"A", "a"}, {"N", "N"}), kInvalidFieldDefinition);
  EXPECT_EQ(engine.PXTblCreate("X", 1, {"A"}, {"Q"}), kInvalidFieldDefinition);
  // Two fields are announced but one name and one type are given, which is a parameter error and
  // not a bad definition.
  EXPECT_EQ(engine.PXTblCreate("X", 2, {"A"}, {"N"}), kInvalidParameter);
  // A table name becomes a file name, so path separators are refused to keep the file inside the
  // engine's directory.
  EXPECT_EQ(engine.PXTblCreate("../X", 1, {"A"}, {"N"}), kInvalidTableName);
  EXPECT_EQ(engine.PXTblCreate("a/b", 1, {"A"}, {"N"}), kInvalidTableName);
  // A refused create must not leave even an empty file behind.
  EXPECT_TRUE(dir.Names().empty());

  MakeTable();
  const Handle h = Open();
  ASSERT_EQ(Append(h, {1, "eins", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  // The definition is the same as the existing table's, yet the create is refused. The count of 1
  // below shows that the row survived the attempt.
  EXPECT_EQ(engine.PXTblCreate("T", 5, kNames, kTypes), kTableExists);
  const Handle again = Open();
  std::int32_t n = 0;
  ASSERT_EQ(engine.PXTblNRecs(again, &n), kOk);
  EXPECT_EQ(n, 1);
}

TEST_F(TableTest, NamesResolveWhateverTheirCase) {
  MakeTable("Frist");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FRIST.DB"});
  // The file is renamed behind the engine's back, so on a case-sensitive file system it is found
  // only if the directory is searched without regard to case.
  std::filesystem::rename(dir.File("FRIST.DB"), dir.File("frist.db"));
  bool exists = false;
  ASSERT_EQ(engine.PXTblExist("FRIST", &exists), kOk);
  EXPECT_TRUE(exists);
  const Handle h = Open("FrIsT");
  ASSERT_EQ(Append(h, {1, "x", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  // A second file FRIST.DB here would mean that the open or the append had not used the existing
  // one.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"frist.db"});
}

TEST_F(TableTest, BadFilesGiveAStatusAndAText) {
  struct Case {
    const char* name;
    std::string bytes;
    Status status;
  };
  // The 15 characters and the zero byte form SQLite's 16-byte signature, and 84 filler bytes
  // complete a header of 100 bytes. The HEAD case therefore starts like a database and fails on
  // what follows.
  std::string header = "SQLite format 3";
  header.push_back('\0');
  header += std::string(84, '\x07');
  const Case cases[] = {
      {"TEXT", "Dies ist keine Tabelle, nur Text.\n", kTableDamaged},
      {"ZERO", std::string(4096, '\0'), kTableDamaged},
      {"HEAD", header, kTableDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.WriteFile(std::string(c.name) + ".DB", c.bytes);
    Handle h = 0;
    EXPECT_EQ(engine.PXTblOpen(c.name, &h, 0, true), c.status);
    // The detail text has to name the file, so that a user can tell which table is damaged.
    EXPECT_NE(engine.LastErrorDetail().find(std::string(c.name) + ".DB"), std::string::npos)
        << engine.LastErrorDetail();
    EXPECT_FALSE(engine.PXErrMsg(c.status).empty());
    // The damaged file is left as it was.
    EXPECT_EQ(dir.ReadFile(std::string(c.name) + ".DB").size(), c.bytes.size());
  }
}

TEST_F(TableTest, ADatabaseOfAnotherSchemaIsRefused) {
  // Works on the file through SQLite directly, past the engine's own checks. A missing file is
  // created, an existing one altered. A failed ASSERT leaves just this lambda, not the whole test.
  const auto make = [&](const char* name, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File(name).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  make("OTHER.DB", "CREATE TABLE kunden (name TEXT); INSERT INTO kunden VALUES ('x');");
  // Setting the version makes SQLite write the file, which gives a valid database without any
  // table.
  make("EMPTY.DB", "PRAGMA user_version = 1;");
  MakeTable("COLS");
  make("COLS.DB", "ALTER TABLE COLS ADD COLUMN EXTRA TEXT;");
  MakeTable("TYPES");
  // The field list now disagrees with the definition the table was created with, while the table
  // itself is untouched.
  make("TYPES.DB", "UPDATE _px_fields SET type = 'A999' WHERE number = 2;");
  MakeTable("VALS");
  // The columns are right but "gestern" is no date, so the open has to look at stored values and
  // not just at the schema.
  make("VALS.DB",
       "INSERT INTO VALS (ID, NAME, KONTO, DATUM, ART) VALUES (1, 'a', 2, 'gestern', 3);");
  MakeTable("HUGE");
  // 1e300 is far beyond what a 16-bit short field can hold.
  make("HUGE.DB", "INSERT INTO HUGE (ID, ART) VALUES (1, 1e300);");
  MakeTable("TWICE");
  // A file of an older version, without the unique key index.
  make("TWICE.DB",
       "DROP INDEX _px_key; INSERT INTO TWICE (ID) VALUES (5); INSERT INTO TWICE (ID) VALUES (5);");

  struct Case {
    const char* name;
    Status status;
  };
  // A wrong layout is reported as a schema mismatch, while a right layout with unusable contents
  // (a bad date, a number out of range, key 5 twice) is reported as damage.
  for (const Case& c :
       {Case{"OTHER", kSchemaMismatch}, Case{"EMPTY", kSchemaMismatch},
        Case{"COLS", kSchemaMismatch}, Case{"TYPES", kSchemaMismatch}, Case{"VALS", kTableDamaged},
        Case{"HUGE", kTableDamaged}, Case{"TWICE", kTableDamaged}}) {
    SCOPED_TRACE(c.name);
    Handle h = 0;
    EXPECT_EQ(engine.PXTblOpen(c.name, &h, 0, true), c.status);
    EXPECT_FALSE(engine.LastErrorDetail().empty());
  }
  // Refusing the foreign database must leave its contents alone.
  EXPECT_EQ(QueryFile(dir.File("OTHER.DB"), "SELECT name FROM kunden"), "x");
}

TEST_F(TableTest, DeleteAnswers120ForAMissingTableAndRefusesAnOpenOne) {
  EXPECT_EQ(engine.PXTblDelete("NIX"), kTableNotFound);
  MakeTable();
  const Handle h = Open();
  // An open handle blocks the delete. Once it is closed the same call succeeds, here with the name
  // in lower case.
  EXPECT_EQ(engine.PXTblDelete("T"), kTableBusy);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  EXPECT_EQ(engine.PXTblDelete("t"), kOk);
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(TableTest, CopyIsConsistentAndRenameNeverOverwrites) {
  MakeTable("BUCH");
  Handle h = Open("BUCH");
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(Append(h, {double(i), "b", 1, Day(1995, 1, 1), 0}), kOk);
  // A copy of an open table holds its committed rows.
  ASSERT_EQ(engine.PXTblCopy("BUCH", "BUCH~"), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"BUCH.DB", "BUCH~.DB"}));

  h = Open("BUCH~");
  std::int32_t n = 0;
  ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
  EXPECT_EQ(n, 50);
  // The source is closed by now; it is the open target that makes the copy fail.
  EXPECT_EQ(engine.PXTblCopy("BUCH", "BUCH~"), kTableBusy);
  ASSERT_EQ(engine.PXTblClose(h), kOk);

  // The rename is refused while BUCH exists, and works after BUCH has been deleted.
  EXPECT_EQ(engine.PXTblRename("BUCH~", "BUCH"), kTableExists);
  ASSERT_EQ(engine.PXTblDelete("BUCH"), kOk);
  ASSERT_EQ(engine.PXTblRename("BUCH~", "BUCH"), kOk);
  EXPECT_EQ(engine.PXTblRename("BUCH~", "X"), kTableNotFound);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"BUCH.DB"});
  h = Open("BUCH");
  ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
  // The original is gone, so these 50 rows can only come from the copy.
  EXPECT_EQ(n, 50);
  // The copy's rows stay in the SQLite table of the original's name.
  ASSERT_EQ(engine.PXTblCopy("BUCH", "BUCH 1"), kOk);
  EXPECT_EQ(QueryFile(dir.File("BUCH 1.DB"), "SELECT count(*) FROM BUCH"), "50");
}

TEST_F(TableTest, EmptyKeepsTheTableAndItsDefinitions) {
  MakeTable();
  const Handle h = Open();
  ASSERT_EQ(Append(h, {1, "a", 0, Day(2000, 1, 1), 0}), kOk);
  // Adds an index on field 3, so that the test can see whether emptying the table keeps it.
  ASSERT_EQ(engine.PXKeyAdd("T", {3}, 2), kOk);
  // Unlike a delete, this works while a handle is open, and that handle sees the empty table at
  // once.
  ASSERT_EQ(engine.PXTblEmpty("T"), kOk);
  // Starts at -1 so that the 0 expected below must have been written by the call.
  std::int32_t n = -1;
  ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(engine.PXRecFirst(h), kEndOfTable);
  std::vector<int> fields;
  EXPECT_EQ(engine.PXKeyQuery("T", 3, nullptr, &fields, nullptr), kOk);
  EXPECT_EQ(fields, std::vector<int>{3});
}

TEST_F(TableTest, AddAppendsEveryRecordOrNone) {
  MakeTable("A");
  MakeTable("B");
  Handle a = Open("A");
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(Append(a, {double(i), "a", 0, Day(2000, 1, i), 0}), kOk);
  Handle b = Open("B");
  ASSERT_EQ(Append(b, {10, "b", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTblAdd("A", "B"), kOk);
  // The added rows take their place in key order before the existing 10.
  EXPECT_EQ(Ids(b), (std::vector<double>{1, 2, 3, 10}));
  // A second add would repeat keys 1 ... 3: nothing is added.
  ASSERT_EQ(Append(a, {4, "a", 0, Day(2000, 1, 4), 0}), kOk);
  // Record 4 is new to B and could be added by itself, but the clash on keys 1 to 3 has to keep it
  // out as well.
  EXPECT_EQ(engine.PXTblAdd("A", "B"), kKeyViolation);
  EXPECT_EQ(Ids(b), (std::vector<double>{1, 2, 3, 10}));

  ASSERT_EQ(engine.PXTblCreate("C", 2, {"ID", "X"}, {"N", "S"}), kOk);
  // A has five fields and C two, so the records cannot be carried over.
  EXPECT_EQ(engine.PXTblAdd("A", "C"), kIncompatibleTables);
}

TEST_F(TableTest, APasswordGuardsAProtectedTable) {
  MakeTable();
  ASSERT_EQ(engine.PXTblEncrypt("T", "geheim"), kOk);
  bool isProtected = false;
  ASSERT_EQ(engine.PXTblProtected("T", &isProtected), kOk);
  EXPECT_TRUE(isProtected);
  // The password must not be readable in the file's own settings table.
  EXPECT_EQ(QueryFile(dir.File("T.DB"), "SELECT value FROM _px_table WHERE key = 'password'")
                .find("geheim"),
            std::string::npos);
  Handle h = 0;
  EXPECT_EQ(engine.PXTblOpen("T", &h, 0, true), kPasswordRequired);
  EXPECT_EQ(engine.PXTblDecrypt("T"), kPasswordRequired);
  // A wrong password is accepted here, because it is compared with a table only when one is
  // opened.
  ASSERT_EQ(engine.PXPswAdd("falsch"), kOk);
  EXPECT_EQ(engine.PXTblOpen("T", &h, 0, true), kPasswordRequired);
  ASSERT_EQ(engine.PXPswAdd("geheim"), kOk);
  ASSERT_EQ(engine.PXTblOpen("T", &h, 0, true), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  ASSERT_EQ(engine.PXTblDecrypt("T"), kOk);
  // The password is withdrawn before the last open, so that open can succeed only because the
  // table is no longer protected.
  ASSERT_EQ(engine.PXPswDel("geheim"), kOk);
  ASSERT_EQ(engine.PXTblOpen("T", &h, 0, true), kOk);
}

TEST_F(TableTest, OperationsNeedAStartedEngine) {
  // This engine never gets its PXWinInit, so its calls must be refused before they look for a
  // table.
  engine::TEngine cold(dir.Path());
  Handle h = 0;
  EXPECT_EQ(cold.PXTblOpen("T", &h, 0, true), kNotInitialized);
  EXPECT_EQ(cold.PXTblDelete("T"), kNotInitialized);
  EXPECT_EQ(cold.PXExit(), kNotInitialized);
  EXPECT_EQ(engine.PXWinInit("again", kShared), kAlreadyInitialized);
  // Starting succeeds although the directory does not exist; the open is the first call to report
  // it.
  engine::TEngine lost(dir.Path() / "fehlt");
  ASSERT_EQ(lost.PXWinInit("x", kShared), kOk);
  EXPECT_EQ(lost.PXTblOpen("T", &h, 0, true), kDirectoryNotFound);
}

TEST_F(TableTest, DefaultsAreCheckedAndReadBack) {
  EXPECT_EQ(engine.PXSetDefaults(64, 16, 100, 32, 20, 'a'), kOk);
  int buffer, tables, records, locks, files;
  char order;
  ASSERT_EQ(engine.PXGetDefaults(&buffer, &tables, &records, &locks, &files, &order), kOk);
  EXPECT_EQ(tables, 16);
  EXPECT_EQ(order, 'a');
  // The calls that follow each spoil one value of the accepted set: no tables at all, then an
  // unknown sort order.
  EXPECT_EQ(engine.PXSetDefaults(64, 0, 100, 32, 20, 'a'), kInvalidParameter);
  EXPECT_EQ(engine.PXSetDefaults(64, 16, 100, 32, 20, 'q'), kInvalidParameter);
  // More tables than configured are refused with 132.
  ASSERT_EQ(engine.PXSetDefaults(64, 1, 100, 32, 20, 'i'), kOk);
  MakeTable("A");
  MakeTable("B");
  // Takes the single table slot and keeps it, as the handle is not closed.
  Open("A");
  Handle h = 0;
  EXPECT_EQ(engine.PXTblOpen("B", &h, 0, true), kLimitExceeded);
}

}  // namespace
}  // namespace enginetest

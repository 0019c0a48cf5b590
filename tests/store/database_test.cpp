// Start-up and shutdown of the program's database, and the session operations on whole
// tables.

#include "store/database.h"

#include "store/buch_record.h"
#include "store/px_engine.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

// The directory starts empty, so createMissingTables is what makes this data set complete. The
// report is filled on success as well as on failure, and a status is printed right-aligned to
// three places, which is why 0 appears as "DB-Error   0" and 120 as "DB-Error 120".
TEST(DatabaseTest, StartsOnACompleteDataSetAndWritesTheLogValues) {
  testsupport::TempDataDir dir;
  TDatabaseOptions options;
  options.directory = dir.Path();
  options.createMissingTables = true;
  TStartupReport report;
  auto db = TDatabase::Start(options, &report);
  ASSERT_NE(db, nullptr) << report.fatalText << " " << report.detail;
  EXPECT_TRUE(report.ok);
  // rfind with start position 0 can match only at the very front, so this is a prefix test. The
  // rest of the line is left open, apart from the "nil" excluded below.
  EXPECT_EQ(report.envLine.rfind("Env: ", 0), 0u);
  EXPECT_NE(report.envLine, "Env: nil");
  EXPECT_EQ(report.engLine, "Eng: ok TRUE 0 DB-Error   0");
  EXPECT_EQ(report.dbLine, "Db: TRUE 0 DB-Error   0");
  EXPECT_EQ(report.tableLines,
            (std::vector<std::string>{"BuchTab: ok 0 DB-Error   0", "KatTab: ok 0 DB-Error   0",
                                      "AdrTab: ok 0 DB-Error   0", "BlzTab: ok 0 DB-Error   0",
                                      "FristTab: ok 0 DB-Error   0"}));
  // The tables, the data set's own file and, while the data set is open, the name of
  // the process holding the directory.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ADR.DB", "BLZ.DB", "BUCH.DB", "FRIST.DB",
                                                   "KASSIOPA.LCK", "KASSIOPA.SET", "KAT.DB"}));
  ASSERT_TRUE(db->Buch().Acquire());
  ASSERT_TRUE(db->Kat().Acquire());
  ASSERT_TRUE(db->Blz().Acquire());
  TBuchRecord b;
  b.DATUM = {1, 1, 1995};
  // The first key in an empty table is 1. The row also serves the restart check further down.
  EXPECT_EQ(db->Buch().AppendWithNewKey(b), 1);

  // A restart closes everything; the table objects are acquired again.
  ASSERT_EQ(db->Restart(), kDbOk);
  EXPECT_FALSE(db->Buch().IsOpen());
  ASSERT_TRUE(db->Buch().Acquire());
  // The next key is 2 because the row with key 1 was on the disk before the restart. A lost row
  // would give 1 again.
  EXPECT_EQ(db->Buch().NextKey(), 2);
  // Destroying the database releases the directory and removes KASSIOPA.LCK, so the listing has to
  // be taken after this step.
  db.reset();
  // Shut down, every table is one file again, and the directory is free.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ADR.DB", "BLZ.DB", "BUCH.DB", "FRIST.DB",
                                                   "KASSIOPA.SET", "KAT.DB"}));
}

// One report object serves three starts. Reading index 1 after the last of them works because
// Start replaces the lines of the previous run instead of appending to them.
TEST(DatabaseTest, AMissingOrDamagedTableFailsTheStartWithItsText) {
  testsupport::TempDataDir dir;
  TDatabaseOptions options;
  options.directory = dir.Path();
  TStartupReport report;
  EXPECT_EQ(TDatabase::Start(options, &report), nullptr);
  EXPECT_FALSE(report.ok);
  // The engine line is good although the start fails: the engine comes up before the tables are
  // looked at.
  EXPECT_EQ(report.engLine, "Eng: ok TRUE 0 DB-Error   0");
  EXPECT_EQ(report.tableLines.front(), "BuchTab: ok 120 DB-Error 120");
  // The fatal text carries the status of the failing table, here that of BUCH, the first one
  // opened.
  EXPECT_EQ(report.fatalText, "DB-Error 120");
  EXPECT_NE(report.detail.find("BUCH.DB"), std::string::npos);

  options.createMissingTables = true;
  auto db = TDatabase::Start(options, &report);
  ASSERT_NE(db, nullptr);
  // The database has to be closed before KAT.DB is overwritten, otherwise the next start would
  // meet a directory still in use.
  db.reset();
  dir.WriteFile("KAT.DB", "kein SQLite");
  options.createMissingTables = false;
  EXPECT_EQ(TDatabase::Start(options, &report), nullptr);
  EXPECT_EQ(report.tableLines[1], "KatTab: ok 5 DB-Error   5");
  EXPECT_EQ(report.fatalText, "DB-Error   5");
  // "kein SQLite" is 11 bytes long. The unchanged size shows that a failed start does not replace
  // or extend a damaged table.
  EXPECT_EQ(dir.ReadFile("KAT.DB").size(), 11u);
}

TEST(DatabaseTest, ATableOfAnotherLayoutIsTold) {
  testsupport::TempDataDir dir;
  TDatabaseOptions options;
  options.directory = dir.Path();
  options.createMissingTables = true;
  TStartupReport report;
  {
    // The inner scope closes this database before the second start opens the same directory.
    auto db = TDatabase::Start(options, &report);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->Session().DeleteTable("FRIST"), kDbOk);
    // FRIST now exists and is a readable table, but it has the fields of ADR. That gives status 6,
    // distinct from 120 for a missing table and 5 for a file that is no table.
    ASSERT_EQ(db->Session().CreateTable("FRIST", TableFields(TTableId::kAdr)), kDbOk);
  }
  options.createMissingTables = false;
  EXPECT_EQ(TDatabase::Start(options, &report), nullptr);
  EXPECT_EQ(report.tableLines[4], "FristTab: ok 6 DB-Error   6");
  EXPECT_NE(report.detail.find("FRIST.DB"), std::string::npos) << report.detail;
}

TEST(PxEngineTest, StartStatuses) {
  testsupport::TempDataDir dir;
  TEngineConfig config;
  config.engineType = 1;
  TPxEngine dos(dir.Path(), config);
  // An unsupported engine type is no exception: the constructor keeps the status, and a session on
  // such an engine refuses to open.
  EXPECT_EQ(dos.Status(), kDbEngineTypeNotSupported);
  EXPECT_FALSE(dos.Started());
  EXPECT_EQ(dos.Stop(), kDbEngineNotStarted);
  TDbEngine session(&dos);
  EXPECT_EQ(session.Open(), kDbEngineNotStarted);

  config = TDatabase::ProgramConfig();
  config.flag = 1;
  config.shareFlag = 7;
  config.clientName = std::string(40, 'c');
  TPxEngine engine(dir.Path(), config);
  ASSERT_EQ(engine.Status(), kDbOk);
  EXPECT_TRUE(engine.Started());
  // The constructor has already started the engine, so a second Start is answered with a status
  // and the engine stays usable.
  EXPECT_EQ(engine.Start(), kDbEngineStarted);
  TEngineConfig used;
  engine.GetConfig(&used);
  EXPECT_EQ(used.netPath, "C:\\");
  // GetConfig reports the values in use, not those passed in: shareFlag was set to 7 and reads
  // back as 0.
  EXPECT_EQ(used.shareFlag, 0);
  EXPECT_EQ(used.maxTables, 16);
  EXPECT_GT(used.maxRecordBuffers, 0);
  EXPECT_FALSE(engine.Core().EngineSwitches().retryOnLock);
  EXPECT_FALSE(engine.UserName().empty());
  EXPECT_EQ(engine.Stop(), kDbOk);
  EXPECT_EQ(engine.Stop(), kDbEngineNotStarted);
}

class SessionOperationsTest : public SessionTest {};

TEST_F(SessionOperationsTest, WholeTableOperations) {
  Create(TTableId::kBuch);
  EXPECT_TRUE(session.TableExists("BUCH"));
  EXPECT_TRUE(session.TableExists("buch"));
  EXPECT_EQ(session.FieldCount("BUCH"), 22);
  EXPECT_EQ(session.KeyFieldCount("BUCH"), 1);
  EXPECT_EQ(session.FieldDefs("BUCH"), TableFields(TTableId::kBuch));
  EXPECT_EQ(CreateTableWithSchema(session, TTableId::kBuch), engine::kTableExists);

  // This has to run before the copy, while BUCH~ does not exist yet.
  EXPECT_EQ(session.DeleteTable("BUCH~"), engine::kTableNotFound);
  ASSERT_EQ(session.CopyTable("BUCH", "BUCH~"), kDbOk);
  ASSERT_EQ(session.AppendTable("BUCH", "BUCH~"), kDbOk);  // no rows, nothing to add
  ASSERT_EQ(session.RenameTable("BUCH~", "BUCH 1"), kDbOk);
  EXPECT_TRUE(session.TableExists("BUCH 1"));
  ASSERT_EQ(session.EmptyTable("BUCH 1"), kDbOk);
  ASSERT_EQ(session.UpgradeTable("BUCH 1"), kDbOk);
  EXPECT_FALSE(session.IsProtected("BUCH 1"));
  ASSERT_EQ(session.EncryptTable("BUCH 1", "x"), kDbOk);
  EXPECT_TRUE(session.IsProtected("BUCH 1"));
  // DecryptTable takes no password argument, so the password is given to the engine beforehand.
  ASSERT_EQ(engine.AddPassword("x"), kDbOk);
  ASSERT_EQ(session.DecryptTable("BUCH 1"), kDbOk);
  ASSERT_EQ(session.DeleteTable("BUCH 1"), kDbOk);

  // Indexes by name and by id.
  const int id = session.CreateIndex("BUCH", {4, 17, 5}, kIndexMaintained);
  // An index over several fields gets an id from 256 up, which keeps it apart from a single-field
  // index, whose id is the field number, as with 6 for KATEGORIE below.
  EXPECT_GE(id, 256);
  // Asking again for the same fields in the same order succeeds and creates no second index:
  // IndexInfo still finds the first id.
  ASSERT_EQ(session.AddKeys("BUCH", {4, 17, 5}, kIndexMaintained), kDbOk);
  int found = 0;
  std::vector<int> fields;
  // A composite index is found under its field numbers joined by slashes, a single-field index
  // under the name of its field.
  ASSERT_EQ(session.IndexInfo("BUCH", "4/17/5", &found, &fields), kDbOk);
  EXPECT_EQ(found, id);
  EXPECT_EQ(fields, (std::vector<int>{4, 17, 5}));
  ASSERT_EQ(session.AddKey("BUCH", 6, kIndexMaintained), kDbOk);
  ASSERT_EQ(session.IndexInfo("BUCH", "KATEGORIE", &found, &fields), kDbOk);
  EXPECT_EQ(found, 6);
  ASSERT_EQ(session.DropIndex("BUCH", id), kDbOk);
  EXPECT_EQ(session.IndexInfo("BUCH", "4/17/5", &found, &fields), engine::kIndexNotFound);
  EXPECT_EQ(session.Save(), kDbOk);
}

TEST_F(SessionOperationsTest, ATransactionCoversARun) {
  Create(TTableId::kBuch);
  TDbCursor c;
  ASSERT_EQ(c.Open(session, "BUCH"), kDbOk);
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  EXPECT_TRUE(session.InTransaction());
  for (int i = 1; i <= 100; ++i) {
    TBuchRecord b;
    b.INDEX = i;
    b.DATUM = {1, 1, 1995};
    ASSERT_EQ(c.Append(b), kDbOk);
  }
  ASSERT_EQ(session.RollbackTransaction(), kDbOk);
  // The cursor was opened before the transaction and stays usable after the rollback. All 100 rows
  // are gone, so INDEX 1 can be appended again below without a key violation.
  EXPECT_EQ(c.RecordCount(), 0);
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  TBuchRecord b;
  b.INDEX = 1;
  b.DATUM = {1, 1, 1995};
  ASSERT_EQ(c.Append(b), kDbOk);
  ASSERT_EQ(session.CommitTransaction(), kDbOk);
  EXPECT_EQ(c.RecordCount(), 1);
}

}  // namespace
}  // namespace storetest

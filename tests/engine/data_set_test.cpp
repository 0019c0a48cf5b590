// The data set: every table on one connection (one commit for all, with its note), the
// directory lock, and the guards against rows changed behind the engine.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Opens the data set before the tables are made, because PXDataSetOpen() answers kTableBusy once a
// table is open.
class DataSetTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(engine.PXDataSetOpen("KASSIOPA.SET"), kOk) << engine.LastErrorDetail();
    MakeTable("A");
    MakeTable("B");
  }
  std::int32_t Count(Handle h) {
    // Starts at -1 so that a call that leaves it unset cannot pass for an empty table. The "?" in
    // Note() serves the same end.
    std::int32_t n = -1;
    EXPECT_EQ(engine.PXTblNRecs(h, &n), kOk);
    return n;
  }
  std::string Note() {
    std::string note = "?";
    EXPECT_EQ(engine.PXStoredNote(&note), kOk);
    return note;
  }
};

// Runs `sql` on `file` through a connection of its own, as another program would.
int Sql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // sqlite3_exec() runs all statements in the string and stops at the first error. Its code is
  // kept over the close, so the caller can tell SQLITE_CONSTRAINT from success.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

TEST_F(DataSetTest, ARunCommitsEveryTableAndItsNoteTogetherOrNothing) {
  const Handle a = Open("A");
  const Handle b = Open("B");
  // Stored outside a run, so this row outlasts the rollback below: A still counts 1 while B falls
  // back to 0.
  ASSERT_EQ(Append(a, {1, "a", 0, Day(2000, 1, 1), 0}), kOk);

  ASSERT_EQ(engine.PXTransBegin(), kOk);
  ASSERT_EQ(Append(a, {2, "a", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(Append(b, {1, "b", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTransNote("KONTO.DAT\t17\n"), kOk);
  ASSERT_EQ(engine.PXTransRollback(), kOk);
  EXPECT_EQ(Count(a), 1);
  EXPECT_EQ(Count(b), 0);
  EXPECT_EQ(Note(), "");

  ASSERT_EQ(engine.PXTransBegin(), kOk);
  ASSERT_EQ(Append(a, {2, "a", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(Append(b, {1, "b", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTransNote("KONTO.DAT\t17\n"), kOk);
  ASSERT_EQ(engine.PXTransCommit(), kOk);
  EXPECT_EQ(Note(), "KONTO.DAT\t17\n");
  // The note can be cleared without a run, whereas setting one outside a run gives kNoTransaction,
  // as shown below.
  EXPECT_EQ(engine.PXClearNote(), kOk);
  EXPECT_EQ(Note(), "");
  // A note alone commits too.
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  ASSERT_EQ(engine.PXTransNote("x"), kOk);
  ASSERT_EQ(engine.PXTransCommit(), kOk);
  EXPECT_EQ(Note(), "x");
  EXPECT_EQ(engine.PXTransNote("y"), kNoTransaction);

  ASSERT_EQ(engine.PXExit(), kOk);
  // Closed, the tables are single files again and the directory is free.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A.DB", "B.DB", "KASSIOPA.SET"}));
  // The same engine starts again without PXDataSetOpen(), so the rows must be readable from each
  // table's own file.
  ASSERT_EQ(engine.PXWinInit("again", kShared), kOk);
  EXPECT_EQ(Ids(Open("A")), (std::vector<double>{1, 2}));
  EXPECT_EQ(Ids(Open("B")), (std::vector<double>{1}));
}

TEST_F(DataSetTest, AFailedWriteInARunRestoresTheMemoryOfEveryTableItWrote) {
  const Handle a = Open("A");
  const Handle b = Open("B");
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  ASSERT_EQ(Append(a, {1, "a", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(Append(b, {1, "b", 0, Day(2000, 1, 1), 0}), kOk);
  // The refused key does not end the run: the next append still succeeds, and the rollback then
  // has to undo the rows before and after the failure in both tables.
  EXPECT_EQ(Append(b, {1, "b", 0, Day(2000, 1, 1), 0}), kKeyViolation);
  ASSERT_EQ(Append(b, {2, "b", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTransRollback(), kOk);
  EXPECT_EQ(Count(a), 0);
  EXPECT_EQ(Count(b), 0);
}

TEST_F(DataSetTest, ASecondWriterOfTheDirectoryIsRefusedAndToldTheHolder) {
  TEngine second(dir.Path());
  ASSERT_EQ(second.PXWinInit("kassiopa-cli", kShared), kOk);
  // The fixture's engine holds the lock. Both engines live in this process, so the lock must also
  // work between two engines of one process.
  EXPECT_EQ(second.PXDataSetOpen("KASSIOPA.SET"), kDirectoryLocked);
  std::string holder;
  ASSERT_EQ(second.PXNetErrUser(&holder), kOk);
  // The holder's text starts with the name the fixture gave to PXWinInit(), followed by the
  // process number.
  EXPECT_NE(holder.find("test (Prozess " + std::to_string(getpid())), std::string::npos) << holder;
  EXPECT_NE(second.LastErrorDetail().find(holder), std::string::npos);

  // Another process is refused the same way; the lock goes with its holder.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TEngine child(dir.Path());
    child.PXWinInit("child", kShared);
    // _exit() skips destructors and exit handlers, so the child does not tear down its copy of the
    // fixture or finish the test program a second time. The exit code carries the result to the
    // parent.
    _exit(child.PXDataSetOpen("KASSIOPA.SET") == kDirectoryLocked ? 0 : 1);
  }
  int status = 0;
  // Waiting here also keeps the order: the child must have tried the lock before PXExit() gives it
  // up.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ASSERT_EQ(engine.PXExit(), kOk);
  EXPECT_FALSE(dir.Exists("KASSIOPA.LCK"));
  // The refused engine needs no new PXWinInit() to try again, and its success empties the holder's
  // name.
  EXPECT_EQ(second.PXDataSetOpen("KASSIOPA.SET"), kOk);
  ASSERT_EQ(second.PXNetErrUser(&holder), kOk);
  EXPECT_EQ(holder, "");
}

// The holder's line is written only into a file of the directory's own: a link planted
// in its place is not followed (the file it points to stays as it was), and it goes with
// the lock like the file would.
TEST(DataSetLockFileTest, ALinkInThePlaceOfTheLockFileIsNotWrittenThrough) {
  testsupport::TempDataDir outside;
  outside.WriteFile("fremd.txt", "fremd");
  testsupport::TempDataDir dir;
  std::filesystem::create_symlink(outside.File("fremd.txt"), dir.File("KASSIOPA.LCK"));
  TEngine engine(dir.Path());
  ASSERT_EQ(engine.PXWinInit("test", kShared), kOk);
  ASSERT_EQ(engine.PXDataSetOpen("KASSIOPA.SET"), kOk) << engine.LastErrorDetail();
  ASSERT_EQ(engine.PXExit(), kOk);
  const std::vector<std::uint8_t> foreign = outside.ReadFile("fremd.txt");
  EXPECT_EQ(std::string(foreign.begin(), foreign.end()), "fremd");
  EXPECT_FALSE(dir.Exists("KASSIOPA.LCK"));
}

TEST_F(DataSetTest, RowsChangedBehindTheEngineAreNeverAnsweredWithASilentSuccess) {
  const Handle a = Open("A");
  ASSERT_EQ(Append(a, {1, "a", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(Append(a, {2, "a", 0, Day(2000, 1, 1), 0}), kOk);
  // Another program deletes row 1 and stores key 3, which this engine does not know.
  ASSERT_EQ(Sql(dir.File("A.DB"), "DELETE FROM A WHERE ID = 1; INSERT INTO A (ID) VALUES (3)"),
            SQLITE_OK);
  // The key is unique in the file itself: this engine cannot store it twice.
  EXPECT_EQ(Sql(dir.File("A.DB"), "INSERT INTO A (ID) VALUES (3)"), SQLITE_CONSTRAINT);
  // This engine's memory knows only 1 and 2, so the refusal comes from the unique key in the file.
  EXPECT_EQ(Append(a, {3, "twice", 0, Day(2000, 1, 1), 0}), kKeyViolation);
  // The table read its file again and shows what is stored.
  EXPECT_EQ(Ids(a), (std::vector<double>{2, 3}));

  ASSERT_EQ(Sql(dir.File("A.DB"), "DELETE FROM A WHERE ID = 2"), SQLITE_OK);
  // Memory still holds the deleted row 2, so positioning succeeds and only the update finds that
  // the file has no such row. That answer also makes the table read its file again, leaving 3.
  ASSERT_EQ(engine.PXRecFirst(a), kOk);
  const Record r = Buffer(a);
  ASSERT_EQ(engine.PXRecGet(a, r), kOk);
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "neu"), kOk);
  EXPECT_EQ(engine.PXRecUpdate(a, r), kRowMissing);
  EXPECT_EQ(Ids(a), (std::vector<double>{3}));

  ASSERT_EQ(Sql(dir.File("A.DB"), "DELETE FROM A WHERE ID = 3"), SQLITE_OK);
  // The same for a delete: the file is already empty, yet the first record is still found in
  // memory.
  ASSERT_EQ(engine.PXRecFirst(a), kOk);
  EXPECT_EQ(engine.PXRecDelete(a), kRowMissing);
  EXPECT_TRUE(Ids(a).empty());
}

TEST_F(DataSetTest, ATableBeyondSqlitesLimitOfAttachedFilesIsRefusedNotLeftOnItsOwn) {
  // A table on a connection of its own would commit apart from the others: a step over
  // it would no longer be all or nothing. SQLite's default build attaches 10 files.
  std::vector<Handle> handles;
  Status refused = kOk;
  std::string detail;
  for (int i = 0; i < 14; ++i) MakeTable("T" + std::to_string(i));
  for (int i = 0; i < 14 && refused == kOk; ++i) {
    const std::string name = "T" + std::to_string(i);
    Handle h = 0;
    refused = engine.PXTblOpen(name, &h, 0, true);
    if (refused == kOk) {
      handles.push_back(h);
    } else {
      detail = engine.LastErrorDetail();
    }
  }
  ASSERT_NE(refused, kOk);
  EXPECT_EQ(refused, kLimitExceeded);
  EXPECT_NE(detail.find("kann nicht zum Datenbestand hinzugenommen werden"), std::string::npos)
      << detail;
  // The tables that joined still commit together.
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  for (Handle h : handles) ASSERT_EQ(Append(h, {2, "y", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTransCommit(), kOk);
  const std::size_t joined = handles.size();
  ASSERT_EQ(engine.PXExit(), kOk);
  ASSERT_EQ(engine.PXWinInit("again", kShared), kOk);
  for (std::size_t i = 0; i < joined; ++i) {
    EXPECT_EQ(Ids(Open("T" + std::to_string(i))), (std::vector<double>{2}));
  }
}

TEST_F(DataSetTest, TheDataSetIsOpenedOnceAndBeforeAnyTable) {
  EXPECT_EQ(engine.PXDataSetOpen("KASSIOPA.SET"), kAlreadyInitialized);
  TEngine other(dir.Path() / "nowhere");
  ASSERT_EQ(other.PXWinInit("x", kShared), kOk);
  // The directory does not exist either, yet the name with a path in it is refused first. Starting
  // the engine there succeeded, so a missing directory shows only when the data set is opened.
  EXPECT_EQ(other.PXDataSetOpen("../KASSIOPA.SET"), kInvalidParameter);
  EXPECT_EQ(other.PXDataSetOpen("KASSIOPA.SET"), kDirectoryNotFound);
  ASSERT_EQ(engine.PXExit(), kOk);
  ASSERT_EQ(engine.PXWinInit("again", kShared), kOk);
  // After the restart no data set is open, so this table opens on its own and then stands in the
  // way of one.
  Open("A");
  EXPECT_EQ(engine.PXDataSetOpen("KASSIOPA.SET"), kTableBusy);
}

}  // namespace
}  // namespace enginetest

// Transactions and durability: rollback, commit, and processes killed in the middle.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

using TransactionTest = EngineTest;

TEST_F(TransactionTest, RollbackRestoresRowsIndexesAndPositions) {
  MakeTable();
  ASSERT_EQ(engine.PXKeyAdd("T", {3}, 2), kOk);
  const Handle h = Open();
  const Handle byKonto = Open("T", 3);
  // KONTO falls as ID rises (9 for ID 1, 5 for ID 5), so the handle on the index reads the rows in
  // the opposite order.
  for (int i = 1; i <= 5; ++i)
    ASSERT_EQ(Append(h, {double(i), "a", double(10 - i), Day(2000, 1, i), 0}), kOk);
  ASSERT_EQ(engine.PXRecGoto(h, 2), kOk);

  ASSERT_EQ(engine.PXTransBegin(), kOk);
  // Transactions do not nest. The refused call leaves the first one running, as the rollback below
  // still finds it.
  EXPECT_EQ(engine.PXTransBegin(), kTransactionActive);
  for (int i = 6; i <= 500; ++i) ASSERT_EQ(Append(h, {double(i), "b", 0, Day(2000, 2, 1), 0}), kOk);
  // Deleting ID 1 adds a removal to the 495 appends, so the rollback has to undo both kinds of
  // change.
  ASSERT_EQ(engine.PXRecGoto(h, 1), kOk);
  ASSERT_EQ(engine.PXRecDelete(h), kOk);
  ASSERT_EQ(engine.PXRecGoto(h, 2), kOk);  // id 3
  ASSERT_EQ(engine.PXTransRollback(), kOk);

  EXPECT_EQ(Ids(h), (std::vector<double>{1, 2, 3, 4, 5}));
  // Reading through the index as well shows that its entries were rolled back together with the
  // rows.
  EXPECT_EQ(Ids(byKonto), (std::vector<double>{5, 4, 3, 2, 1}));
  // The rollback has ended the transaction, so nothing is left to commit.
  EXPECT_EQ(engine.PXTransCommit(), kNoTransaction);
}

TEST_F(TransactionTest, CommitKeepsEverythingAndClosesTablesLeftDuringTheRun) {
  MakeTable();
  Handle h = Open();
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  for (int i = 1; i <= 300; ++i) ASSERT_EQ(Append(h, {double(i), "x", 0, Day(2000, 1, 1), 0}), kOk);
  // The handle is given up inside the transaction, but its 300 rows are not committed yet.
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  // The table waits for the end of the run before its file is closed.
  EXPECT_EQ(engine.PXTblDelete("T"), kTableBusy);
  ASSERT_EQ(engine.PXTransCommit(), kOk);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"T.DB"});
  h = Open();
  std::int32_t n = 0;
  ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
  EXPECT_EQ(n, 300);
}

TEST_F(TransactionTest, ExitRollsBackAnOpenRunAndSavesHeldBackChanges) {
  MakeTable("A");
  MakeTable("B");
  // With false as the last argument, changes may be held back in memory instead of being saved one
  // by one.
  Handle a = Open("A", 0, false);
  ASSERT_EQ(Append(a, {1, "held", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXTblClose(a), kOk);  // closing saves what was held back
  a = Open("A", 0, false);
  ASSERT_EQ(Append(a, {2, "held", 0, Day(2000, 1, 1), 0}), kOk);
  ASSERT_EQ(engine.PXSave(), kOk);
  // This row is neither saved by PXSave nor by a close, so PXExit has to write it.
  ASSERT_EQ(Append(a, {3, "held", 0, Day(2000, 1, 1), 0}), kOk);
  const Handle b = Open("B");
  ASSERT_EQ(engine.PXExit(), kOk);

  ASSERT_EQ(engine.PXWinInit("again", kShared), kOk);
  a = Open("A");
  // One row for each way of saving: 1 by the close, 2 by PXSave, 3 by PXExit.
  EXPECT_EQ(Ids(a), (std::vector<double>{1, 2, 3}));
  (void)b;
  const Handle b2 = Open("B");
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  ASSERT_EQ(Append(b2, {9, "run", 0, Day(2000, 1, 1), 0}), kOk);
  // The same call that saved held-back changes above must discard those of an unfinished
  // transaction.
  ASSERT_EQ(engine.PXExit(), kOk);
  ASSERT_EQ(engine.PXWinInit("again", kShared), kOk);
  EXPECT_TRUE(Ids(Open("B")).empty());
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A.DB", "B.DB"}));
}

// ---- killed processes ----

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  // Opened for writing because SQLite has to roll back a journal left by a killed process before
  // it can read the file, and a read-only connection cannot do that.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The first row is "ok" for a sound file and otherwise describes a problem. Without any row
      // the answer stays "cannot open".
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

// The child's part: commits `committed` rows from `firstId` on, says 'C', then appends
// 10,000 more inside a transaction, saying 'p' after every 250, and waits for a word
// from the parent that never comes. It never returns.
[[noreturn]] void RunChild(const std::filesystem::path& directory, int progress, int control,
                           double firstId, int committed, bool transaction) {
  // The child starts an engine of its own, since SQLite connections must not be carried across a
  // fork.
  TEngine child(directory);
  // _exit skips the exit handlers and buffered output inherited from the test process. Each step
  // has its own code, 10 to 18.
  const auto fail = [&](int code) { _exit(code); };
  if (child.PXWinInit("child", kShared) != kOk) fail(10);
  TEngine::TableHandle h = 0;
  if (child.PXTblOpen("BUCH", &h, 0, true) != kOk) fail(11);
  TEngine::RecordHandle r = 0;
  if (child.PXRecBufOpen(h, &r) != kOk) fail(12);
  const auto append = [&](double id) {
    child.PXPutDoub(r, 1, id);
    // The text is derived from the key, "B7" for 7, so the parent can check that a row's fields
    // belong together.
    child.PXPutAlpha(r, 2, "B" + std::to_string(static_cast<long>(id)));
    child.PXPutDoub(r, 3, 1);
    child.PXPutDate(r, 4, Day(1995, 1, 1) + static_cast<std::int32_t>(id) % 3000);
    child.PXPutShort(r, 5, 1);
    if (child.PXRecAppend(h, r) != kOk) fail(13);
  };
  if (child.PXTransBegin() != kOk) fail(14);
  for (int i = 0; i < committed; ++i) append(firstId + i);
  if (child.PXTransCommit() != kOk) fail(15);
  const char c = 'C';
  // Written after the commit has returned, so the parent knows that these rows must survive the
  // kill.
  if (write(progress, &c, 1) != 1) fail(16);
  // Without a transaction, each of the following appends is saved by itself.
  if (transaction && child.PXTransBegin() != kOk) fail(17);
  for (int i = 0; i < 10000; ++i) {
    append(firstId + committed + i);
    // The first word follows the append with i = 249; 10,000 appends give 40 words, the highest
    // count a caller can wait for.
    if ((i + 1) % 250 == 0) {
      const char p = 'p';
      if (write(progress, &p, 1) != 1) fail(18);
    }
  }
  char never;
  // Blocks while the parent holds the other end open. If the parent dies, read returns 0 and the
  // child ends instead of lingering.
  while (read(control, &never, 1) != 0) {
  }
  _exit(0);
}

// Starts the child, waits for its commit and `signals` progress words, kills it.
void KillChildAfter(const std::filesystem::path& directory, double firstId, int committed,
                    int signals, bool transaction) {
  int progress[2];
  int control[2];
  ASSERT_EQ(pipe(progress), 0);
  ASSERT_EQ(pipe(control), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(progress[0]);
    // Were the child to keep this write end, its own read on the pipe would never see the end of
    // input.
    close(control[1]);
    RunChild(directory, progress[1], control[0], firstId, committed, transaction);
  }
  // With the parent's copy closed, the reads below return 0 when the child dies early instead of
  // waiting forever.
  close(progress[1]);
  close(control[0]);
  char word = 0;
  ASSERT_EQ(read(progress[0], &word, 1), 1);
  ASSERT_EQ(word, 'C');
  for (int i = 0; i < signals; ++i) {
    ASSERT_EQ(read(progress[0], &word, 1), 1) << "child ended early";
    ASSERT_EQ(word, 'p');
  }
  // SIGKILL cannot be caught, so the child gets no chance to roll back or close its files.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  // Once the child has been reaped its file locks are gone, and the caller can open the table.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  close(progress[0]);
  // Closed only after the kill; earlier, the child would have seen the end of input and could have
  // exited normally.
  close(control[1]);
}

TEST_F(TransactionTest, KillingARunLeavesEveryTableAsOfItsLastCommit) {
  MakeTable("BUCH");
  ASSERT_EQ(engine.PXKeyAdd("BUCH", {3}, 2), kOk);
  double expected = 0;
  // Kill points from the first quarter to the very end of the 10,000 appends.
  for (int signals : {1, 13, 27, 40}) {
    SCOPED_TRACE("killed after " + std::to_string(signals * 250) + " appends");
    // Each round commits 100 rows after the last expected key, so the second starts at 101. Those
    // keys were also used by the lost appends, and a surviving one would make the child fail on
    // its key.
    KillChildAfter(dir.Path(), expected + 1, 100, signals, true);
    expected += 100;
    if (signals == 27) {
      // The killed run left its journal; renaming the table rolls it back first.
      EXPECT_TRUE(dir.Exists("BUCH.DB-journal"));
      ASSERT_EQ(engine.PXTblRename("BUCH", "BUCH X"), kOk);
      ASSERT_EQ(engine.PXTblRename("BUCH X", "BUCH"), kOk);
    }
    EXPECT_EQ(IntegrityCheck(dir.File("BUCH.DB")), "ok");
    const Handle h = Open("BUCH");
    std::int32_t n = 0;
    ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
    ASSERT_EQ(n, static_cast<std::int32_t>(expected));
    std::vector<double> want;
    for (int i = 1; i <= static_cast<int>(expected); ++i) want.push_back(i);
    // Comparing the whole list, and not just the count, would reveal a gap or a row from the
    // killed transaction.
    EXPECT_EQ(Ids(h), want);
    const Record r = Buffer(h);
    ASSERT_EQ(engine.PXRecLast(h), kOk);
    ASSERT_EQ(engine.PXRecGet(h, r), kOk);
    std::string text;
    ASSERT_EQ(engine.PXGetAlpha(r, 2, &text), kOk);
    // After the first round the last row is 100 and its text "B100".
    EXPECT_EQ(text, "B" + std::to_string(static_cast<long>(expected)));
    ASSERT_EQ(engine.PXTblClose(h), kOk);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"BUCH.DB"});
  }
}

TEST_F(TransactionTest, WithSaveEveryChangeAnAppendIsCommittedWhenItReturns) {
  MakeTable("BUCH");
  for (int signals : {4, 9}) {
    SCOPED_TRACE(signals);
    const Handle before = Open("BUCH");
    std::int32_t start = 0;
    ASSERT_EQ(engine.PXTblNRecs(before, &start), kOk);
    ASSERT_EQ(engine.PXTblClose(before), kOk);
    // With 0 rows to commit beforehand and no transaction, the child reports 'C' at once and then
    // saves append by append.
    KillChildAfter(dir.Path(), start + 1, 0, signals, false);
    EXPECT_EQ(IntegrityCheck(dir.File("BUCH.DB")), "ok");
    const Handle h = Open("BUCH");
    std::int32_t n = 0;
    ASSERT_EQ(engine.PXTblNRecs(h, &n), kOk);
    // Every append that had returned before the child said so is there, with no gap.
    EXPECT_GE(n, start + signals * 250);
    const std::vector<double> ids = Ids(h);
    // Keys continue from the previous round's count, so the list runs 1, 2, 3 and so on across
    // both rounds.
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], double(i + 1));
    ASSERT_EQ(engine.PXTblClose(h), kOk);
  }
}

}  // namespace
}  // namespace enginetest

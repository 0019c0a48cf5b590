// A data-set step against kills at every point of its commit, a disk that fills up at
// any write, and a second process that wants to write: afterwards, started as the
// program starts it, the data set holds all of the step or none of it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>

#include "base/obj_file.h"
#include "base/stream_registry.h"
#include "fault_vfs.h"
#include "store/account_collection.h"
#include "store/buch_record.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/runtime_error.h"
#include "store/table_schemas.h"
#include "store/trans_coll.h"
#include "support/small_tmpfs.h"
#include "support/temp_data_dir.h"

namespace storetest {
namespace {

using namespace store;

constexpr const char* kFiles[] = {"KONTO.DAT", "TRANS.DAT", "FSA.DAT"};

class BytesFile : public base::TObjFile {
public:
  BytesFile(std::string name, std::string bytes)
      : TObjFile(std::move(name)), m_bytes(std::move(bytes)) {}

protected:
  void WriteStep(base::TObjectWriter& out) override {
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(m_bytes.data()), m_bytes.size()});
  }

private:
  std::string m_bytes;
};

// Every row of every table (in row order), and the bytes of the table files and of the
// object-stream files.
struct State {
  std::string rows;
  std::map<std::string, std::vector<std::uint8_t>> files;
  bool operator==(const State&) const = default;
};

std::string Rows(const std::filesystem::path& file, const std::string& table) {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          text += v != nullptr ? v : "~";
          text += '|';
        }
        text += '\n';
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return text;
}

// Counts the points of a commit in the child and stops it at each, until the parent says
// go on (or kills it there).
int g_progress = -1;
int g_control = -1;
bool g_armed = false;
int g_writes = 0;

void Point() {
  if (g_progress < 0) return;
  const char p = 'p';
  if (write(g_progress, &p, 1) != 1) _exit(20);
  char go = 0;
  if (read(g_control, &go, 1) != 1) _exit(21);
}

class DataSetKillTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterAccountTypes(base::StreamRegistry());
    RegisterAgendaTypes(base::StreamRegistry());
    // The data set before the step: 100 bookings and three files.
    {
      TDatabaseOptions options;
      options.directory = dir.Path();
      options.createMissingTables = true;
      auto db = TDatabase::Start(options, nullptr);
      ASSERT_NE(db, nullptr);
      ASSERT_TRUE(db->Buch().Acquire());
      for (int i = 0; i < 100; ++i) {
        TBuchRecord b = Booking(i);
        ASSERT_NE(db->Buch().AppendWithNewKey(b), 0);
      }
      db->Buch().ReleaseAll();
    }
    ASSERT_TRUE(BytesFile("KONTO.DAT", "old accounts").Save());
    ASSERT_TRUE(BytesFile("FSA.DAT", "old orders").Save());
    TransColl agenda;
    agenda.AddItem(base::TDate{1, 1, 2024}, TransKind::YearStart, 0);
    ASSERT_TRUE(agenda.SaveTransColl());
    Copy(dir.Path(), pristine.Path());
    before = Started();
  }

  // A hook of one test must not outlive it (it holds the test's locals).
  void TearDown() override { FaultVfs::SetHook({}); }

  static TBuchRecord Booking(int i) {
    TBuchRecord b;
    b.KONTO = 1 + i % 3;
    b.DATUM = base::TDate{static_cast<std::uint8_t>(1 + i % 28), 3, 2024};
    return b;
  }

  static void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(to)) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      std::filesystem::copy(entry.path(), to / entry.path().filename());
    }
  }

  void Reset() { Copy(pristine.Path(), dir.Path()); }

  // The step: `bookings` new bookings, TRANS.DAT and FSA.DAT rewritten, KONTO.DAT saved.
  // Answers whether it committed.
  bool Step(int bookings) {
    TDatabaseOptions options;
    options.directory = dir.Path();
    auto db = TDatabase::Start(options, nullptr);
    if (!db || !db->Buch().Acquire()) return false;
    TransColl agenda;
    if (!agenda.LoadTransColl()) return false;
    TDataSetTransaction step(db->Session());
    for (int i = 0; i < bookings; ++i) {
      TBuchRecord b = Booking(i);
      if (db->Buch().AppendWithNewKey(b) == 0) break;
    }
    for (int i = 0; i < 2000; ++i) {
      agenda.AddItem(base::TDate{static_cast<std::uint8_t>(1 + i % 28), 6, 2024},
                     TransKind::BookingDue, 1000 + i);
    }
    agenda.SaveTransColl();
    BytesFile("FSA.DAT", std::string(3000, 'o')).Save();
    AccountCollection accounts;
    accounts.SaveAccounts();
    g_armed = true;
    const bool committed = step.Commit();
    g_armed = false;
    db->Buch().ReleaseAll();
    return committed;
  }

  // The data set as the program finds it: started (which settles a half-done step),
  // closed, then read. Also checks that nothing is left beside the files.
  State Started(std::string* line = nullptr) {
    State state;
    {
      TDatabaseOptions options;
      options.directory = dir.Path();
      TStartupReport report;
      auto db = TDatabase::Start(options, &report);
      EXPECT_NE(db, nullptr) << report.detail;
      if (line != nullptr) *line = report.dataSetLine;
    }
    for (const char* table : {"BUCH", "KAT", "ADR", "BLZ", "FRIST"}) {
      state.rows += Rows(dir.File(std::string(table) + ".DB"), table);
      state.files[std::string(table) + ".DB"] = dir.ReadFile(std::string(table) + ".DB");
    }
    for (const char* name : kFiles) state.files[name] = dir.ReadFile(name);
    for (const std::string& name : dir.Names()) {
      EXPECT_EQ(name.find("~new"), std::string::npos) << name;
      EXPECT_EQ(name.find("journal"), std::string::npos) << name;
    }
    return state;
  }

  // Runs the step in a child that stops at every point of its commit; the parent kills
  // it at point `killAt` (0: never). Answers the number of points passed.
  int RunChild(int killAt) {
    int progress[2];
    int control[2];
    EXPECT_EQ(pipe(progress), 0);
    EXPECT_EQ(pipe(control), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(progress[0]);
      close(control[1]);
      g_progress = progress[1];
      g_control = control[0];
      FaultVfs::Install();
      FaultVfs::SetHook([](FaultVfs::Op op, const char*) {
        // Inside the commit: every sync, truncation and deletion, every 16th write.
        if (g_armed && (op != FaultVfs::Op::kWrite || ++g_writes % 16 == 1)) Point();
        return SQLITE_OK;
      });
      TDataSetTransaction::SetPhaseHook([](const char*) {
        if (g_armed) Point();
      });
      const bool committed = Step(10000);
      const char end = committed ? 'E' : 'F';
      if (write(g_progress, &end, 1) != 1) _exit(22);
      _exit(0);
    }
    close(progress[1]);
    close(control[0]);
    int points = 0;
    char word = 0;
    bool killed = false;
    while (read(progress[0], &word, 1) == 1) {
      if (word != 'p') {
        EXPECT_EQ(word, 'E') << "the clean step failed";
        break;
      }
      ++points;
      if (points == killAt) {
        kill(pid, SIGKILL);
        killed = true;
        break;
      }
      const char go = 'c';
      EXPECT_EQ(write(control[1], &go, 1), 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(killed, WIFSIGNALED(status));
    close(progress[0]);
    close(control[1]);
    return points;
  }

  testsupport::TempDataDir pristine;
  testsupport::TempDataDir dir;  // base's data directory (made last)
  State before;
};

TEST_F(DataSetKillTest, AKillAtAnyPointOfTheCommitLeavesAllOfTheStepOrNone) {
  const int points = RunChild(0);
  const State after = Started();
  ASSERT_NE(after, before);
  ASSERT_GT(points, 10);
  ASSERT_EQ(std::count(after.rows.begin(), after.rows.end(), '\n') -
                std::count(before.rows.begin(), before.rows.end(), '\n'),
            10000);

  int atBefore = 0;
  int atAfter = 0;
  int inconsistent = 0;
  int finished = 0;
  for (int k = 1; k <= points; ++k) {
    SCOPED_TRACE("killed at point " + std::to_string(k) + " of " + std::to_string(points));
    Reset();
    EXPECT_EQ(RunChild(k), k);
    std::string line;
    const State state = Started(&line);
    if (state == before) {
      ++atBefore;
    } else if (state == after) {
      ++atAfter;
      if (line.find("abgeschlossen") != std::string::npos) ++finished;
    } else {
      ++inconsistent;
      ADD_FAILURE() << "the data set holds part of the step";
    }
  }
  EXPECT_GT(atBefore, 0);
  EXPECT_GT(finished, 0) << "no kill fell between the commit and the renames";
  EXPECT_EQ(inconsistent, 0);
  std::cout << "kills: " << points << ", step absent: " << atBefore << ", step whole: " << atAfter
            << " (renames finished by the start: " << finished
            << "), inconsistent: " << inconsistent << "\n";
}

TEST_F(DataSetKillTest, ADiskFullAtAnyWriteRollsEverythingBackAndNamesAFile) {
  FaultVfs::Install();
  ScopedRuntimeErrorTrap trap;
  int failAt = 0;
  int writes = 0;
  FaultVfs::SetHook([&](FaultVfs::Op op, const char*) {
    if (!g_armed || op != FaultVfs::Op::kWrite) return SQLITE_OK;
    return ++writes == failAt ? SQLITE_FULL : SQLITE_OK;
  });
  // Every write of the commit fails once, from the first to past the last.
  for (failAt = 1;; ++failAt) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
    Reset();
    writes = 0;
    bool committed = false;
    {
      TDatabaseOptions options;
      options.directory = dir.Path();
      auto db = TDatabase::Start(options, nullptr);
      ASSERT_NE(db, nullptr);
      ASSERT_TRUE(db->Buch().Acquire());
      TDataSetTransaction step(db->Session());
      for (int i = 0; i < 300; ++i) {
        TBuchRecord b = Booking(i);
        ASSERT_NE(db->Buch().AppendWithNewKey(b), 0);
      }
      ASSERT_TRUE(BytesFile("KONTO.DAT", "new accounts").Save());
      g_armed = true;
      committed = step.Commit();
      g_armed = false;
      if (!committed) {
        // The file being written: a table, or the data set's own file with the note.
        const std::string& text = step.ErrorText();
        EXPECT_TRUE(text.find("BUCH.DB") != std::string::npos ||
                    text.find("KASSIOPA.SET") != std::string::npos)
            << text;
        EXPECT_NE(text.find("Der Datenträger ist voll"), std::string::npos) << text;
        EXPECT_NE(step.ErrorText().find("nicht gespeichert"), std::string::npos);
      }
      db->Buch().ReleaseAll();
    }
    const State state = Started();
    if (committed) {
      EXPECT_EQ(state.files.at("KONTO.DAT").size(), 12u);
      EXPECT_GT(failAt, 1);
      break;
    }
    EXPECT_EQ(state, before);
    ASSERT_LT(failAt, 200) << "the commit never got through";
  }
}

// A real full disk: the data directory on a small tmpfs (in a mount namespace of a child
// of its own, where the system allows it), filled so that from 0 to 640 KB stay free.
TEST_F(DataSetKillTest, AFullDiskAtAnyFillLevelLeavesAllOfTheStepOrNone) {
  const testsupport::SmallTmpfsResult run =
      testsupport::RunOnSmallTmpfs(dir.Path(), "4m", [&]() -> std::pair<bool, std::string> {
        Reset();
        const State empty = Started();
        if (!Step(2000)) return {false, "the step failed on a disk with room"};
        const State full = Started();
        int failed = 0;
        int committed = 0;
        int inconsistent = 0;
        for (int room = 0; room <= 640 * 1024; room += 16 * 1024) {
          Reset();
          testsupport::FillLeaving(dir.File("FILLER"), static_cast<std::uintmax_t>(room));
          const bool ok = Step(2000);
          // The user makes room and starts the program again.
          std::filesystem::remove(dir.File("FILLER"));
          const State state = Started();
          if (ok)
            ++committed;
          else
            ++failed;
          if (state != (ok ? full : empty)) ++inconsistent;
        }
        return {inconsistent == 0 && failed > 0,
                "failed " + std::to_string(failed) + ", committed " + std::to_string(committed) +
                    ", inconsistent " + std::to_string(inconsistent)};
      });
  if (!run.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_TRUE(run.passed) << run.report;
  std::cout << "full disk: " << run.report << "\n";
}

TEST_F(DataSetKillTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheDataSet) {
  TDatabaseOptions options;
  options.directory = dir.Path();
  auto db = TDatabase::Start(options, nullptr);
  ASSERT_NE(db, nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    TStartupReport report;
    auto second = TDatabase::Start(options, &report);
    const bool refused =
        second == nullptr &&
        report.fatalText.find("Prozess " + std::to_string(getppid())) != std::string::npos &&
        report.fatalText.find("anderen Programm") != std::string::npos;
    // A step of its own would change nothing either: it has no session to write with.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  db.reset();
  EXPECT_EQ(Started(), before);
}

}  // namespace
}  // namespace storetest

// A pending-bookings run of 5,000 postings killed in the middle leaves BUCH, TRANS.DAT
// and FSA.DAT as before the run; one that completes leaves all three changed together.
// The run happens in a child process that tells its progress through a pipe.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/periods.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "ledger/run/pending_run.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "support/temp_data_dir.h"

namespace ledgertest {
namespace {

constexpr int kAccounts = 10;
constexpr int kOrders = 25;
constexpr int kMonths = 20;  // 10 × 25 × 20 = 5,000 instances, plus the interest
constexpr double kBank = 37050198;

base::TDate Day(int d, int m, int y) {
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

// The data set as both processes see it: the tables in `dir`, the accounts made in code.
struct DataSet {
  explicit DataSet(const std::filesystem::path& dir, bool create) {
    store::RegisterAgendaTypes(base::StreamRegistry());
    calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
    store::TDatabaseOptions options;
    options.directory = dir;
    options.createMissingTables = create;
    options.makeBuchTable = store::BookingTableOver(agenda);
    store::TStartupReport report;
    db = store::TDatabase::Start(options, &report);
    for (int n = 0; n < kAccounts; ++n) {
      store::Account account = store::NewAccount(store::AccountKind::Savings);
      account.BankCode = kBank;
      account.InterestPeriod = 1;
      account.Tier(0) = {0.0, 3.0};
      accounts.AddAccount(account);
    }
  }
  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(db->Buch()); }
  std::int32_t Count() {
    Buch().Acquire();
    const std::int32_t n = Buch().Cursor()->RecordCount();
    Buch().Release();
    return n;
  }

  store::AccountCollection accounts;
  store::TransColl agenda;
  std::unique_ptr<store::TDatabase> db;
};

// Says 'p' at every progress report and goes on only when the parent answers, so the
// parent kills the run at an exact point inside its postings.
class Signalling : public ledger::PendingRunObserver {
public:
  Signalling(int progress, int control) : m_progress(progress), m_control(control) {}
  void Progress(const base::TDate&, int) override {
    const char p = 'p';
    if (write(m_progress, &p, 1) != 1) _exit(20);
    char go = 0;
    if (read(m_control, &go, 1) != 1) _exit(22);
  }

private:
  int m_progress;
  int m_control;
};

// The child: runs the forecast over the data set, saying 'p' every 250 bookings and 'E'
// at the end, then waits for a word that never comes.
[[noreturn]] void RunChild(const std::filesystem::path& dir, int progress, int control) {
  base::SetDataDirectory(dir);
  DataSet set(dir, false);
  if (!set.db || !set.agenda.LoadTransColl()) _exit(10);
  Signalling observer(progress, control);
  ledger::PendingRunParams params;
  params.simulation = true;
  params.today = Day(1, 1, 1995);
  params.endDate = Day(31, 8, 1996);
  params.observer = &observer;
  ledger::PendingRunData data{set.Buch(), set.db->Kat(), set.db->Frist(), set.agenda, set.accounts};
  ledger::RunPendingBookings(data, params);
  const char e = 'E';
  if (write(progress, &e, 1) != 1) _exit(21);
  char never;
  while (read(control, &never, 1) != 0) {
  }
  _exit(0);
}

class PendingKillTest : public ::testing::Test {
protected:
  void SetUp() override {
    DataSet set(dir.Path(), true);
    ASSERT_TRUE(set.db);
    store::TBookingStore& buch = set.Buch();
    ASSERT_TRUE(buch.Acquire());
    set.db->Session().BeginTransaction();
    for (int a = 0; a < kAccounts; ++a) {
      store::TBuchRecord opening = store::TBookingStore::NewBooking();
      opening.KONTO = a;
      opening.DATUM = Day(1, 12, 1994);
      opening.BETRAG = 10000.0;
      opening.SOLLHABEN = 10000.0;
      opening.AUSGEFUEHRT = 1;
      buch.AppendWithNewKey(opening);
      for (int o = 0; o < kOrders; ++o) {
        store::TBuchRecord order = store::TBookingStore::NewBooking();
        order.KONTO = a;
        order.DATUM = Day(1 + o, 12, 1994);
        order.BETRAG = -1.0 - o;
        order.PERIODE = 1;
        order.AUSGEFUEHRT = 1;
        const std::int32_t index = buch.AppendWithNewKey(order);
        ASSERT_TRUE(buch.RecomputeBalances(index));
        set.agenda.PlanItem(store::TransKind::RepetitionDue, order, Day(1, 1, 1995));
      }
      set.agenda.PlanItem(store::TransKind::InterestDue, *set.accounts.At(a), Day(1, 1, 1995));
    }
    set.db->Session().CommitTransaction();
    buch.Release();
    ASSERT_TRUE(set.agenda.SaveTransColl());
    calculators::ExemptionOrderList orders;
    ASSERT_TRUE(orders.Append(calculators::ExemptionOrder("Sparkasse", kBank)));
    ASSERT_TRUE(orders.Save());
    before = set.Count();
    trans = dir.ReadFile("TRANS.DAT");
    fsa = dir.ReadFile("FSA.DAT");
  }

  // Runs the child; kills it after `signals` progress words, or lets it finish (-1).
  void RunAndKill(int signals) {
    int progress[2];
    int control[2];
    ASSERT_EQ(pipe(progress), 0);
    ASSERT_EQ(pipe(control), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(progress[0]);
      close(control[1]);
      RunChild(dir.Path(), progress[1], control[0]);
    }
    close(progress[1]);
    close(control[0]);
    char word = 0;
    const char go = 'g';
    for (int i = 0; signals < 0 || i < signals; ++i) {
      ASSERT_EQ(read(progress[0], &word, 1), 1) << "child ended early";
      if (word == 'E') break;
      ASSERT_EQ(word, 'p');
      // The last report of a kill point stays unanswered: the child waits inside the run.
      if (signals < 0 || i + 1 < signals) {
        ASSERT_EQ(write(control[1], &go, 1), 1);
      }
    }
    if (signals < 0) {
      ASSERT_EQ(word, 'E');
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    close(progress[0]);
    close(control[1]);
  }

  testsupport::TempDataDir dir;
  std::int32_t before = 0;
  std::vector<std::uint8_t> trans;
  std::vector<std::uint8_t> fsa;
};

TEST_F(PendingKillTest, AKilledRunLeavesTheDataSetAsBeforeACompletedOneChangesAllOfIt) {
  // Kill points from the first tenth to near the end of the 5,000 postings.
  for (const int signals : {1, 10, 19}) {
    SCOPED_TRACE("killed after " + std::to_string(signals * 250) + " bookings");
    RunAndKill(signals);
    DataSet set(dir.Path(), false);
    ASSERT_TRUE(set.db);
    EXPECT_EQ(set.Count(), before);
    EXPECT_EQ(dir.ReadFile("TRANS.DAT"), trans);
    EXPECT_EQ(dir.ReadFile("FSA.DAT"), fsa);
    for (const std::string& name : dir.Names()) EXPECT_EQ(name.find("~new"), std::string::npos);
  }

  RunAndKill(-1);
  DataSet set(dir.Path(), false);
  ASSERT_TRUE(set.db);
  // 5,000 instances and one interest posting a month for each account.
  EXPECT_EQ(set.Count(), before + kAccounts * kOrders * kMonths + kAccounts * kMonths);
  EXPECT_NE(dir.ReadFile("TRANS.DAT"), trans);
  EXPECT_NE(dir.ReadFile("FSA.DAT"), fsa);
  ASSERT_TRUE(set.agenda.LoadTransColl());
  // The agenda goes on from where the postings end.
  for (int i = 0; i < set.agenda.Count(); ++i) {
    EXPECT_GT(set.agenda.ItemAt(i)->Date, Day(31, 8, 1996));
  }
}

}  // namespace
}  // namespace ledgertest

// The simulation mode's state machine over a real data set: start, forecasts, undo, end,
// a cancelled forecast, a failed forecast snapshot, and the recovery at the next start of
// a program that ended in the mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "planning/simulation.h"
#include "planning/snapshot_errors.h"
#include "planning_fixture.h"
#include "recording_view.h"
#include "store/runtime_error.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace planningtest {
namespace {

class SimulationTest : public PlanningTest {
protected:
  void SetUp() override {
    PlanningTest::SetUp();
    view.params.targetDate = Day(31, 12, 2028);
    simulation =
        std::make_unique<planning::TSimulation>(*set->db, set->accounts, set->agenda, view);
    simulation->SetToday(Day(15, 1, 2027));
    // No window holds the tables here, so they stay closed after a restore and their
    // files are compared byte for byte (a first Acquire may add an index to KAT).
    simulation->SetWindowsHoldTables(false);
    before = ReadMembers(dir.Path(), "data");
    count = set->Count();
  }
  bool Has(const std::string& line) const {
    return std::find(view.log.begin(), view.log.end(), line) != view.log.end();
  }
  int Reloads() const {
    return static_cast<int>(
        std::count_if(view.ledger.Received().begin(), view.ledger.Received().end(),
                      [](const auto& m) { return m.message == platform::WM_LEDGERRELOAD; }));
  }

  testsupport::ScriptedResponder responder;
  testsupport::CountingBeeper beeper;
  RecordingView view;
  std::unique_ptr<planning::TSimulation> simulation;
  Files before;
  std::int32_t count = 0;
};

TEST_F(SimulationTest, ACancelledStartDialogTakesNoSnapshot) {
  view.ok = false;
  EXPECT_EQ(simulation->StartSimulation(), 0);
  EXPECT_EQ(view.log, std::vector<std::string>{"PLAN_ALG"});
  EXPECT_FALSE(simulation->Snapshots().SnapshotExists(1));
  EXPECT_FALSE(simulation->Running());
}

TEST_F(SimulationTest, ForecastsUndoAndEndPutBackTheDataSetBeforeTheSimulation) {
  ASSERT_EQ(simulation->StartSimulation(), 1);
  EXPECT_TRUE(simulation->Running());
  EXPECT_TRUE(simulation->Snapshots().SnapshotExists(1));
  EXPECT_TRUE(Has(std::string("PLAN_MSG ") + planning::kCopyBeforeSimulationText));
  EXPECT_EQ(view.busy, 0);

  // The user changes something in the mode; the forecast posts 23 months of two
  // standing orders on two accounts.
  set->Book(1, Day(16, 1, 2027), -50.0);
  const std::int32_t changed = set->Count();
  ASSERT_EQ(simulation->RunForecast(), 1);
  EXPECT_TRUE(simulation->ForecastDone());
  EXPECT_TRUE(Has("PLAN_STAT alle Konten am 31.12.2028."));
  EXPECT_TRUE(Has(std::string("PLAN_MSG ") + planning::kCopyBeforeForecastText));
  EXPECT_TRUE(simulation->Snapshots().SnapshotExists(2));
  EXPECT_GE(set->Count(), changed + 4 * 23);
  ASSERT_FALSE(view.progress.empty());
  EXPECT_LE(view.progress.back().date, Day(31, 12, 2028));
  EXPECT_GE(Reloads(), 1);

  // Undo: the state before the forecast, with the user's change.
  const int reloads = Reloads();
  ASSERT_TRUE(simulation->UndoForecast());
  EXPECT_FALSE(simulation->ForecastDone());
  EXPECT_EQ(set->Count(), changed);
  EXPECT_FALSE(simulation->Snapshots().SnapshotExists(2));
  EXPECT_EQ(Reloads(), reloads + 1);
  EXPECT_EQ(view.reloads, 1);

  // Two more forecasts, then the end: the state before the simulation, both slots gone.
  ASSERT_EQ(simulation->RunForecast(), 1);
  view.params.targetDate = Day(31, 12, 2030);
  ASSERT_EQ(simulation->RunForecast(), 1);
  simulation->EndSimulation();
  EXPECT_FALSE(simulation->Running());
  EXPECT_EQ(set->Count(), count);
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
  EXPECT_TRUE(ReadMembers(dir.Path(), "1").empty());
  EXPECT_TRUE(ReadMembers(dir.Path(), "2").empty());
  EXPECT_EQ(view.busy, 0);
  EXPECT_EQ(beeper.Count(), 0);
}

TEST_F(SimulationTest, AfterARestoreBuchAndKatAreAcquiredAgainForTheWindows) {
  simulation->SetWindowsHoldTables(true);
  ASSERT_TRUE(set->Buch().Acquire());
  ASSERT_EQ(simulation->StartSimulation(), 1);
  EXPECT_NE(set->Buch().Cursor(), nullptr);
  simulation->EndSimulation();
  // The restart ended the window's bracket; the simulation began one again.
  EXPECT_NE(set->Buch().Cursor(), nullptr);
  EXPECT_NE(set->db->Kat().Cursor(), nullptr);
  EXPECT_EQ(set->Count(), count);
  set->Buch().Release();
  set->db->Kat().Release();
  EXPECT_EQ(set->Buch().Cursor(), nullptr);
}

TEST_F(SimulationTest, ACancelledForecastKeepsWhatItPostedAndCanBeUndone) {
  view.params.targetDate = Day(31, 12, 2040);
  ASSERT_EQ(simulation->StartSimulation(), 1);
  int calls = 0;
  view.onProcess = [&] {
    if (++calls == 3) simulation->Cancel();
  };
  ASSERT_EQ(simulation->RunForecast(), 1);
  EXPECT_TRUE(simulation->LastForecast().cancelled);
  EXPECT_TRUE(simulation->LastForecast().stored);
  const std::int32_t posted = set->Count() - count;
  EXPECT_GT(posted, 0);
  EXPECT_LT(posted, 4 * 12 * 5);  // far from the 14 years asked for
  EXPECT_TRUE(Has("PLAN_STAT closed"));
  ASSERT_TRUE(simulation->UndoForecast());
  EXPECT_EQ(set->Count(), count);
  simulation->EndSimulation();
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
}

TEST_F(SimulationTest, AFailedForecastSnapshotLetsTheUserPostAndThenTheUndoEndsTheMode) {
  view.params = {};
  view.params.account = 0;
  view.params.targetAmount = 5000.0;
  ASSERT_EQ(simulation->StartSimulation(), 1);
  // A directory where the copy of BUCH should go: the copy cannot be made.
  std::filesystem::create_directory(dir.File("BUCH2.DB~new"));
  responder.ExpectBox("RALO - Kassiopa", planning::ForecastSnapshotFailedText(8),
                      platform::IDCANCEL);
  EXPECT_EQ(simulation->RunForecast(), 2);
  EXPECT_EQ(set->Count(), count);
  EXPECT_EQ(beeper.Count(), 1);

  responder.ExpectBox("RALO - Kassiopa", planning::ForecastSnapshotFailedText(8), platform::IDOK);
  ASSERT_EQ(simulation->RunForecast(), 1);
  EXPECT_TRUE(Has("PLAN_STAT 'Girokonto 1' bei Kontostand 5.000,00."));
  EXPECT_TRUE(simulation->LastForecast().targetReached);
  EXPECT_GT(set->Count(), count);

  responder.ExpectBox("RALO - Kassiopa", planning::UndoFailedText(planning::kErrorFileNotFound));
  EXPECT_FALSE(simulation->UndoForecast());
  EXPECT_TRUE(Has("end from undo"));
  std::filesystem::remove(dir.File("BUCH2.DB~new"));
  simulation->EndSimulation();
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
}

TEST_F(SimulationTest, AProgramEndedInTheModeIsRestoredAtTheNextStart) {
  ASSERT_EQ(simulation->StartSimulation(), 1);
  ASSERT_EQ(simulation->RunForecast(), 1);
  // The program ends without ending the mode.
  simulation.reset();
  set.reset();

  DataSet next(dir.Path());
  RecordingView view2;
  planning::TSimulation recovery(*next.db, next.accounts, next.agenda, view2);
  responder.ExpectBox("RALO - Kassiopa", planning::kRecoveryText);
  EXPECT_TRUE(recovery.RecoverAbortedSimulation());
  EXPECT_FALSE(recovery.Running());
  EXPECT_EQ(next.Count(), count);
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
  EXPECT_TRUE(ReadMembers(dir.Path(), "1").empty());
  EXPECT_TRUE(ReadMembers(dir.Path(), "2").empty());
  // Nothing to recover any more.
  EXPECT_FALSE(recovery.RecoverAbortedSimulation());
}

// A damaged slot 1 cannot be restored. Ending the program would end every later start the
// same way; the user may instead go on with the current data (the simulation's), the
// slot then kept aside under other names, or end with nothing changed.
class DamagedSlotTest : public SimulationTest {
protected:
  void SetUp() override {
    SimulationTest::SetUp();
    ASSERT_EQ(simulation->StartSimulation(), 1);
    ASSERT_EQ(simulation->RunForecast(), 1);
    simulatedCount = set->Count();
    simulation.reset();
    set.reset();
  }
  // Overwrites the slot's `name` with bytes no reader takes; answers all files of the
  // directory afterwards.
  std::map<std::string, std::vector<std::uint8_t>> Damage(const std::string& name) {
    {
      std::ofstream out(dir.File(name), std::ios::binary | std::ios::trunc);
      out << "kaputt";
    }
    return AllFiles();
  }
  std::map<std::string, std::vector<std::uint8_t>> AllFiles() const {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      // The lock names the process; the data set's own file counts the start's steps.
      if (!entry.is_regular_file() || name == "KASSIOPA.LCK" || name == "KASSIOPA.SET") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
  }

  // The slot's member names with `suffix`, in the order the recovery renames them.
  std::vector<std::string> SlotNames(const std::string& suffix) const {
    std::vector<std::string> names;
    for (const planning::SnapshotMember& m : planning::SnapshotMembers()) {
      if (std::filesystem::exists(dir.File(planning::SlotFileName(m, 1)))) {
        names.push_back(planning::SlotFileName(m, 1) + suffix);
      }
    }
    return names;
  }
  // Damages `file` of slot 1, starts again and answers Ja.
  void GoOnAfterDamaging(const std::string& file, int error) {
    const Files simulated = ReadMembers(dir.Path(), "data");
    const Files slot1 = ReadMembers(dir.Path(), "1");
    const auto files = Damage(file);
    {
      DataSet next(dir.Path());
      planning::TSimulation recovery(*next.db, next.accounts, next.agenda, view);
      responder.ExpectBox("RALO - Kassiopa", planning::kRecoveryText);
      responder.ExpectBox("RALO - Kassiopa", planning::DamagedSlotText(error, file),
                          platform::IDYES);
      responder.ExpectBox("RALO - Kassiopa", planning::SlotKeptText(SlotNames(".defekt")));
      EXPECT_TRUE(recovery.RecoverAbortedSimulation());
      EXPECT_FALSE(recovery.Running());
      EXPECT_EQ(next.Count(), simulatedCount);
      // Nothing to recover at the next start.
      EXPECT_FALSE(recovery.RecoverAbortedSimulation());
    }
    // The data set is the simulation's, untouched; every byte of slot 1 is still there,
    // the damaged file too; slot 2 (a state of the simulation) is gone.
    EXPECT_EQ(ReadMembers(dir.Path(), "data"), simulated);
    EXPECT_TRUE(ReadMembers(dir.Path(), "1").empty());
    EXPECT_TRUE(ReadMembers(dir.Path(), "2").empty());
    const auto after = AllFiles();
    for (const auto& [name, bytes] : slot1) {
      ASSERT_EQ(after.count(name + ".defekt"), 1u) << name;
      EXPECT_EQ(after.at(name + ".defekt"), files.at(name)) << name;
    }
  }

  std::int32_t simulatedCount = 0;
};

TEST_F(DamagedSlotTest, GoingOnWithADamagedAgendaKeepsTheCurrentData) {
  GoOnAfterDamaging("TRANS1.DAT", planning::kErrorLoadTrans);
}

TEST_F(DamagedSlotTest, GoingOnWithDamagedAccountsKeepsTheCurrentData) {
  GoOnAfterDamaging("KONTO1.DAT", planning::kErrorLoadKonto);
}

TEST_F(DamagedSlotTest, EndingChangesNothing) {
  const auto files = Damage("TRANS1.DAT");
  DataSet next(dir.Path());
  planning::TSimulation recovery(*next.db, next.accounts, next.agenda, view);
  responder.ExpectBox("RALO - Kassiopa", planning::kRecoveryText);
  responder.ExpectBox("RALO - Kassiopa",
                      planning::DamagedSlotText(planning::kErrorLoadTrans, "TRANS1.DAT"),
                      platform::IDNO);
  store::ScopedRuntimeErrorTrap trap;
  try {
    recovery.RecoverAbortedSimulation();
    FAIL() << "no run-time error";
  } catch (const store::RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), planning::kRuntimeSimulationRestore);
  }
  EXPECT_EQ(AllFiles(), files);
}

TEST_F(DamagedSlotTest, ASecondDamagedSlotDoesNotReplaceTheOneKeptBefore) {
  Damage("TRANS1.DAT");
  const auto keptBefore = AllFiles().at("TRANS1.DAT");
  std::filesystem::copy_file(dir.File("TRANS1.DAT"), dir.File("TRANS1.DAT.defekt"));
  DataSet next(dir.Path());
  planning::TSimulation recovery(*next.db, next.accounts, next.agenda, view);
  responder.ExpectBox("RALO - Kassiopa", planning::kRecoveryText);
  responder.ExpectBox("RALO - Kassiopa",
                      planning::DamagedSlotText(planning::kErrorLoadTrans, "TRANS1.DAT"),
                      platform::IDYES);
  responder.ExpectBox("RALO - Kassiopa", planning::SlotKeptText(SlotNames(".defekt2")));
  EXPECT_TRUE(recovery.RecoverAbortedSimulation());
  const auto after = AllFiles();
  EXPECT_EQ(after.at("TRANS1.DAT.defekt"), keptBefore);
  EXPECT_EQ(after.at("TRANS1.DAT.defekt2"), keptBefore);
  EXPECT_EQ(after.count("TRANS1.DAT"), 0u);
}

TEST(SimulationTexts, StatusWindowTexts) {
  store::AccountCollection accounts;
  planning::SimulationParams params;
  params.targetDate = Day(31, 12, 2030);
  EXPECT_EQ(planning::StatusOverText(params, accounts, "x"), "alle Konten");
  EXPECT_EQ(planning::StatusEndText(params), "am 31.12.2030.");
  params.account = 3;
  params.targetDate = base::EmptyDate;
  params.targetAmount = 1234567.5;
  EXPECT_EQ(planning::StatusOverText(params, accounts, "Sparbuch"), "'Sparbuch'");
  EXPECT_EQ(planning::StatusEndText(params), "bei Kontostand 1.234.567,50.");
  EXPECT_EQ(planning::StartFailedText(1000),
            "Planspiel kann nicht gestartet werden!\r\nAktuelle Daten lassen sich nicht kopieren "
            "(Fehler 1000)\r\n");
}

}  // namespace
}  // namespace planningtest

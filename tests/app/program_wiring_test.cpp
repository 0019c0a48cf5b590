#include "app/program_wiring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "categories/category_source.h"
#include "categories/tree_file.h"
#include "planning/simulation.h"
#include "recipients/bank_lookup.h"
#include "recipients/recipient_sources.h"
#include "safety/password_dialog_logic.h"
#include "shell/main_frame.h"
#include "store/booking_store.h"
#include "store/data_set_step.h"
#include "store/trans_coll.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

const std::vector<std::string> kDataStartSteps = {
    "single-instance",    "today",     "register-types", "register-help-list", "diagnostic-log",
    "database",           "tables",    "trans-dat",      "konto-dat",          "ueb-konf",
    "recover-simulation", "help-list", "frame"};

class ProgramWiringTest : public apptest::ProgramTest {
protected:
  ProgramWiringTest() { store::RegisterAgendaTypes(base::StreamRegistry()); }

  // TRANS.DAT with a year start and an interest date.
  void WriteAgenda() {
    store::TransColl agenda;
    agenda.AddItem(base::TDate{1, 1, 2025}, store::TransKind::YearStart, base::EmptyLong);
    agenda.AddItem(base::TDate{31, 3, 2024}, store::TransKind::InterestDue, 0);
    ASSERT_TRUE(agenda.SaveTransColl());
  }
  static int StoredAgendaCount() {
    store::TransColl agenda;
    if (!agenda.LoadTransColl()) return -1;
    return agenda.Count();
  }
  // The names in the data directory apart from the win.ini of the test.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names = m_dir.Names();
    std::erase(names, "win.ini");
    return names;
  }
  std::vector<std::string> DeliveredPlus(std::vector<std::string> more) const {
    std::vector<std::string> names = apptest::DeliveredFiles();
    names.insert(names.end(), more.begin(), more.end());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProgramWiringTest, TheDeliveredDataDirectoryHoldsEveryFileTheStartNeeds) {
  for (const std::string& name : apptest::DeliveredFiles()) {
    SCOPED_TRACE(name);
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(apptest::DeliveredDataDir() / name, ec), 0u);
    EXPECT_FALSE(ec) << ec.message();
  }
}

TEST_F(ProgramWiringTest, TheDataStartLogsInOrderAndTheShutdownStoresTheAgendaOfTheRun) {
  WriteAgenda();
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [] { return true; });
    ASSERT_EQ(RunStart(program), std::nullopt);
    EXPECT_EQ(program.Startup().Ran(), kDataStartSteps);

    EXPECT_THAT(
        DataStartLines(),
        ElementsAre(MatchesRegex("Env: [0-9]+"), StartsWith("Eng: ok TRUE 0 "),
                    StartsWith("Db: TRUE 0 "), StartsWith("BuchTab: ok 0 "),
                    StartsWith("KatTab: ok 0 "), StartsWith("AdrTab: ok 0 "),
                    StartsWith("BlzTab: ok 0 "), StartsWith("FristTab: ok 0 "), "#TransColl: 2"));
    ASSERT_NE(data.database, nullptr);
    auto* buch = dynamic_cast<store::TBookingStore*>(&data.database->Buch());
    ASSERT_NE(buch, nullptr) << "BUCH must be the booking store";
    EXPECT_EQ(buch->Agenda(), &data.agenda);
    EXPECT_EQ(data.accounts.Count(), 1) << "the delivered KONTO.DAT holds one cash account";
    EXPECT_EQ(data.agenda.Count(), 2);
    for (std::uint16_t type : {1000, 3088, 3089, 3090, 7077, 7078, 7096}) {
      EXPECT_TRUE(base::StreamRegistry().Contains(type)) << "stream type " << type;
    }
    // A change of the run that nobody has saved yet: the shutdown must keep it.
    data.agenda.AddItem(base::TDate{30, 6, 2024}, store::TransKind::FeesDue, 0);
    buch->Acquire();  // a bracket left open by a window is closed by the shutdown
  }
  EXPECT_EQ(data.database, nullptr);
  EXPECT_EQ(data.accounts.Count(), 0);
  EXPECT_EQ(StoredAgendaCount(), 3);
  // The tables are closed: no journal or other sidecar is left beside them. The start
  // made the folder of the TAN lists.
  EXPECT_EQ(DataFiles(), DeliveredPlus({"KASSIOPA.LOG", "KASSIOPA.SET", "KTO_TAN", "TRANS.DAT",
                                        "UEB_KONF.DAT"}));
  EXPECT_TRUE(m_responder.Shown().empty());
}

TEST_F(ProgramWiringTest, AProgramEndedInSimulationModeIsRestoredBeforeTheFrame) {
  WriteAgenda();
  {
    // A run that started the simulation (slot 1) and ended without ending it; the
    // simulation's change of the agenda is stored by the shutdown.
    TProgramData data;
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [] { return true; });
    ASSERT_EQ(RunStart(program), std::nullopt);
    planning::TSnapshots snapshots(*data.database, data.accounts, data.agenda);
    ASSERT_TRUE(snapshots.TakeSnapshot(1)) << snapshots.LastError() << snapshots.LastDetail();
    data.agenda.AddItem(base::TDate{30, 6, 2024}, store::TransKind::FeesDue, 0);
  }
  ASSERT_EQ(StoredAgendaCount(), 3);
  m_responder.ExpectBox("RALO - Kassiopa", planning::kRecoveryText);
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [this] {
      // The frame comes after the recovery.
      EXPECT_EQ(m_responder.PendingSteps(), 0u);
      return true;
    });
    ASSERT_EQ(RunStart(program), std::nullopt);
    EXPECT_EQ(data.agenda.Count(), 2);
    EXPECT_FALSE(m_dir.Exists("TRANS1.DAT"));
    EXPECT_FALSE(m_dir.Exists("BUCH1.DB"));
  }
  EXPECT_EQ(StoredAgendaCount(), 2);
}

TEST_F(ProgramWiringTest, AStepAKillLeftHalfDoneIsSettledAndLoggedBeforeTheDataIsRead) {
  WriteAgenda();
  // A step killed before its commit left its new agenda beside the old one.
  m_dir.WriteFile("TRANS.DAT~new", "half written");
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [] { return true; });
    ASSERT_EQ(RunStart(program), std::nullopt);
    EXPECT_FALSE(m_dir.Exists("TRANS.DAT~new"));
    EXPECT_EQ(data.agenda.Count(), 2);
    const std::vector<std::string> lines = DataStartLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "DataSet: verworfen TRANS.DAT~new");
    EXPECT_THAT(lines[4], StartsWith("BuchTab: ok 0 "));
  }
}

TEST_F(ProgramWiringTest, AMissingAgendaStartsEmptyAndTheShutdownCreatesIt) {
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [] { return true; });
    ASSERT_EQ(RunStart(program), std::nullopt);
    EXPECT_EQ(DataStartLines().back(), "#TransColl: 0");
  }
  // Type 7078, Count 0, Limit 20, Delta 5, Duplicates 0.
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"),
            (std::vector<std::uint8_t>{0xA6, 0x1B, 0x00, 0x00, 0x14, 0x00, 0x05, 0x00, 0x00}));
}

struct DataFileCase {
  const char* what;
  std::function<void(const testsupport::TempDataDir&)> damage;
  int code;
  const char* lastStep;
  const char* file;
};

TEST_F(ProgramWiringTest, AnAgendaOrAccountFileThatCannotBeLoadedEndsWithARuntimeError) {
  const DataFileCase cases[] = {
      {"KONTO.DAT cut short",
       [](const testsupport::TempDataDir& dir) {
         std::vector<std::uint8_t> bytes = dir.ReadFile("KONTO.DAT");
         bytes.resize(bytes.size() / 2);
         dir.WriteFile("KONTO.DAT", bytes);
       },
       store::kRuntimeAccountsUnreadable, "konto-dat", "KONTO.DAT"},
      {"KONTO.DAT with an unknown type number",
       [](const testsupport::TempDataDir& dir) {
         dir.WriteFile("KONTO.DAT", std::vector<std::uint8_t>{0x39, 0x30, 0x00, 0x00});
       },
       store::kRuntimeAccountsUnreadable, "konto-dat", "KONTO.DAT"},
      {"KONTO.DAT missing",
       [](const testsupport::TempDataDir& dir) { std::filesystem::remove(dir.File("KONTO.DAT")); },
       store::kRuntimeAccountsUnreadable, "konto-dat", "KONTO.DAT"},
      {"TRANS.DAT with fewer items than its count",
       [](const testsupport::TempDataDir& dir) {
         dir.WriteFile("TRANS.DAT", std::vector<std::uint8_t>{0xA6, 0x1B, 0x05, 0x00, 0x14, 0x00,
                                                              0x05, 0x00, 0x00});
       },
       store::kRuntimeAgendaUnreadable, "trans-dat", "TRANS.DAT"},
  };
  for (const DataFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    CopyDeliveredData();
    c.damage(m_dir);
    const bool hadAgenda = m_dir.Exists("TRANS.DAT");
    const std::vector<std::uint8_t> agendaBefore = m_dir.ReadFile("TRANS.DAT");
    const std::vector<std::uint8_t> accountsBefore = m_dir.ReadFile("KONTO.DAT");
    m_responder.Answer(platform::IDOK);
    m_responder.ClearShown();

    TProgramData data;
    {
      shell::TMainApp program(2, m_argv);
      WireStartAndStop(program, data);
      program.Startup().Replace(shell::kStepFrame, [] {
        ADD_FAILURE() << "the frame must not be made";
        return false;
      });
      EXPECT_EQ(RunStart(program), c.code);
      EXPECT_EQ(program.Startup().Ran().back(), c.lastStep);
    }
    ASSERT_EQ(m_responder.Shown().size(), 1u);
    const testsupport::ShownBox& box = m_responder.Shown()[0];
    EXPECT_EQ(box.caption, "RALO - Kassiopa");
    EXPECT_EQ(box.icon, platform::BoxIcon::Stop);
    const std::string head = "Laufzeitfehler " + std::to_string(c.code) + "\r\n";
    ASSERT_THAT(box.text, StartsWith(head));
    const std::string cause = box.text.substr(head.size());
    EXPECT_THAT(cause, HasSubstr(c.file));
    EXPECT_EQ(LogLines().back(), "Laufzeitfehler " + std::to_string(c.code) + ": " + cause);
    // Nothing was stored over the files: the shutdown does not run after a run-time error.
    EXPECT_EQ(m_dir.Exists("TRANS.DAT"), hadAgenda);
    EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), agendaBefore);
    EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), accountsBefore);
  }
}

struct TableCase {
  const char* what;
  std::function<void(const testsupport::TempDataDir&)> damage;
  const char* failingLine;
  const char* file;
};

TEST_F(ProgramWiringTest, ATableThatCannotBeOpenedGivesTheFatalBoxOfTheDatabaseStart) {
  const TableCase cases[] = {
      {"BLZ.DB missing",
       [](const testsupport::TempDataDir& dir) { std::filesystem::remove(dir.File("BLZ.DB")); },
       "BlzTab: ok 120 ", "BLZ.DB"},
      {"BUCH.DB missing",
       [](const testsupport::TempDataDir& dir) { std::filesystem::remove(dir.File("BUCH.DB")); },
       "BuchTab: ok 120 ", "BUCH.DB"},
      {"KAT.DB not a table file",
       [](const testsupport::TempDataDir& dir) { dir.WriteFile("KAT.DB", std::string(4096, 'x')); },
       "KatTab: ok ", "KAT.DB"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    CopyDeliveredData();
    c.damage(m_dir);
    const std::vector<std::string> filesBefore = DataFiles();
    m_responder.Answer(platform::IDOK);
    m_responder.ClearShown();

    TProgramData data;
    {
      shell::TMainApp program(2, m_argv);
      WireStartAndStop(program, data);
      EXPECT_EQ(RunStart(program), 0);
      EXPECT_EQ(program.Startup().Ran().back(), "database");
    }
    EXPECT_EQ(data.database, nullptr);
    ASSERT_EQ(m_responder.Shown().size(), 1u);
    EXPECT_EQ(m_responder.Shown()[0].caption, "RALO - Kassiopa");
    EXPECT_THAT(m_responder.Shown()[0].text, StartsWith("FATALER FEHLER BEI Db-Init\r\n"));

    const std::vector<std::string> lines = DataStartLines();
    ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[1], StartsWith("Eng: ok TRUE 0 "));
    EXPECT_THAT(lines[2], StartsWith("Db: TRUE 0 "));
    // The faulty table's line shows its status, not 0.
    const auto failing = std::find_if(lines.begin() + 3, lines.begin() + 8, [&](const auto& l) {
      return l.rfind(c.failingLine, 0) == 0;
    });
    ASSERT_NE(failing, lines.begin() + 8) << c.failingLine;
    EXPECT_THAT(*failing, ::testing::Not(MatchesRegex("[A-Za-z]+Tab: ok 0 .*")));
    EXPECT_THAT(lines[8], StartsWith("Db-Init: "));
    EXPECT_THAT(lines[8], HasSubstr(c.file));
    // Nothing was made or stored: no empty table in place of the missing one, no TRANS.DAT.
    // The data set's own file is made before the tables are checked (they hang on it).
    std::vector<std::string> expected = filesBefore;
    expected.push_back("KASSIOPA.LOG");
    if (std::find(expected.begin(), expected.end(), "KASSIOPA.SET") == expected.end())
      expected.push_back("KASSIOPA.SET");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DataFiles(), expected);
  }
}

TEST_F(ProgramWiringTest, AnAgendaThatCannotBeStoredAtShutdownIsToldAndTheFileKept) {
  WriteAgenda();
  const std::vector<std::uint8_t> before = m_dir.ReadFile("TRANS.DAT");
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    program.Startup().Replace(shell::kStepFrame, [] { return true; });
    ASSERT_EQ(RunStart(program), std::nullopt);
    data.agenda.AddItem(base::TDate{30, 6, 2024}, store::TransKind::FeesDue, 0);
    std::filesystem::permissions(m_dir.File("TRANS.DAT"), std::filesystem::perms::owner_read);
    m_responder.ExpectBox("RALO - Kassiopa", kTransCollNotStoredText);
  }
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), before);
  // The rest of the shutdown still ran.
  EXPECT_EQ(data.database, nullptr);
  EXPECT_EQ(DataFiles(), DeliveredPlus({"KASSIOPA.LOG", "KASSIOPA.SET", "KTO_TAN", "TRANS.DAT",
                                        "UEB_KONF.DAT"}));
}

TEST_F(ProgramWiringTest, TheWholeStartRunsTheFirstStartLoginAndTheShutdownWritesTheAgenda) {
  safety::PasswordDialogSetup setup;
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDOK);
  m_responder.ExpectDialog("Password_Dlg", platform::IDOK, [&setup](platform::DialogRequest& r) {
    auto* dialog = dynamic_cast<safety::PasswordDialogData*>(r.data);
    ASSERT_NE(dialog, nullptr);
    setup = dialog->logic.Setup();
    testsupport::MapFields fields;
    fields.texts = {{safety::kPasswordNameField, "Erika"},
                    {safety::kPasswordField, "Sonne 42"},
                    {safety::kPasswordControlField, "Sonne 42"}};
    EXPECT_EQ(dialog->logic.Ok(fields), safety::PasswordOkResult::Accepted);
  });
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireProgram(program, data);
    ASSERT_EQ(RunStart(program), std::nullopt);
    EXPECT_EQ(program.Startup().Ran(), kDataStartSteps);
    // The delivered user file holds the first-start credentials: the dialog asks for the
    // user's own name with a control password.
    EXPECT_TRUE(setup.showControl);
    EXPECT_EQ(setup.nameText, safety::kFirstStartNamePrompt);
    EXPECT_TRUE(shell::State().accessGranted);
    EXPECT_EQ(shell::State().currentUserName, "Erika");
    ASSERT_NE(program.Frame(), nullptr);
    for (int id :
         {shell::kCmdNewPassword, shell::kCmdSettings, shell::kCmdShowAccount,
          shell::kCmdTaxExemption, shell::kCmdPrinterSetup, shell::kCmdPrintBookings,
          shell::kCmdRecipients, shell::kCmdPendingBookings, shell::kCmdInvestmentCalculator,
          shell::kCmdInvestmentConditions, shell::kCmdCreditCalculator, shell::kCmdCreditConditions,
          shell::kCmdAssets, shell::kCmdGiroConditions}) {
      EXPECT_TRUE(program.Frame()->IsItemEnabled(id)) << "command " << id;
    }
    EXPECT_TRUE(program.Frame()->IsItemEnabled(shell::kCmdAccounts));
    EXPECT_TRUE(program.Frame()->IsButtonEnabled(8));  // "Anstehende Buchungen"
    EXPECT_EQ(DataStartLines().back(), "#TransColl: 0");
    // The recipients and the category tree reach the delivered tables; the delivered
    // tree has no category without its father (that would add a log line).
    recipients::TBankLookup banks(*recipients::CurrentRecipientSources().blz);
    ASSERT_TRUE(banks.Open());
    EXPECT_GT(banks.Count(), 3000);
    categories::TKatCategorySource kat(categories::CurrentKatTable());
    EXPECT_GT(categories::LoadCategoryTree(kat)->Count(), 1);
    EXPECT_EQ(DataStartLines().back(), "#TransColl: 0");
  }
  EXPECT_EQ(m_responder.PendingSteps(), 0u);
  EXPECT_EQ(data.database, nullptr);
  EXPECT_EQ(StoredAgendaCount(), 0);
  // The user's own credentials were stored for the next start.
  EXPECT_TRUE(safety::CheckLogin("Erika", "Sonne 42"));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(ProgramWiringTest, AStartWhileKassiopaCliWritesNamesItAndSaysWhatToDo) {
  CopyDeliveredData();
  std::string error;
  const std::unique_ptr<store::TDataSetWriter> cli =
      store::TDataSetWriter::Open(m_dir.Path(), "kassiopa-cli", &error);
  ASSERT_NE(cli, nullptr) << error;
  m_responder.Answer(platform::IDOK);
  m_responder.ClearShown();
  TProgramData data;
  {
    shell::TMainApp program(2, m_argv);
    WireStartAndStop(program, data);
    EXPECT_EQ(RunStart(program), 0);
    EXPECT_EQ(program.Startup().Ran().back(), "database");
  }
  EXPECT_EQ(data.database, nullptr);
  ASSERT_EQ(m_responder.Shown().size(), 1u);
  const std::string& text = m_responder.Shown()[0].text;
  EXPECT_EQ(m_responder.Shown()[0].caption, "RALO - Kassiopa");
  EXPECT_THAT(text, StartsWith("Die Daten werden gerade von einem anderen Programm bearbeitet: "
                               "kassiopa-cli (Prozess "));
  EXPECT_THAT(text, HasSubstr("versuchen Sie es dann noch einmal"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("FATALER FEHLER")));
}

}  // namespace
}  // namespace app

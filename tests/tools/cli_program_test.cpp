// kassiopa-cli as the user runs it: in a data directory, through its exit codes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/data_set_step.h"
#include "store/trans_coll.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

// Together the tests fix the exit codes: 0 for success, 1 for a wrong call, 2 for input that
// cannot be read, 3 for a file that cannot be written. Each test starts in its own folder and
// fills it itself, mostly through WriteDataFiles.
class CliProgramTest : public ::testing::Test {
protected:
  // The folder is the child's working directory, so tests pass bare file names. `input` becomes
  // its standard input, which is how the JSON of a dump reaches write.
  testsupport::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
    return testsupport::RunProgram(kCli, args, m_dir.Path(), input);
  }

  // The data files as the program writes them.
  void WriteDataFiles() {
    store::AccountCollection accounts;
    store::Account cash = store::NewAccount(store::AccountKind::Cash);
    cash.Name = "Bargeld";
    accounts.AddAccount(cash);
    store::Account giro = store::NewAccount(store::AccountKind::Current);
    giro.Name = "Girokonto";
    // The exemption order below uses the same bank code.
    giro.BankCode = 37050198.0;
    accounts.AddAccount(giro);
    ASSERT_TRUE(accounts.SaveAccounts());

    store::TransColl agenda;
    // One entry carries base::EmptyLong and the other a real number, so the round trip covers an
    // empty and a set value. They are also added out of date order.
    agenda.AddItem({1, 1, 1996}, store::TransKind::YearStart, base::EmptyLong);
    agenda.AddItem({31, 3, 1995}, store::TransKind::InterestDue, 1);
    ASSERT_TRUE(agenda.SaveTransColl());

    calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
    ASSERT_TRUE(calculators::EnsureExemptionOrder("Sparkasse Köln", 37050198.0));
    // Finds the order made in the line above by its bank code; 12.5 is the figure
    // DumpPrintsReadableJson looks for.
    ASSERT_TRUE(calculators::AddInterest(37050198.0, 12.5));
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(CliProgramTest, DumpThenWriteReproducesEachFileByteForByte) {
  WriteDataFiles();
  for (const char* name : {"KONTO.DAT", "TRANS.DAT", "FSA.DAT"}) {
    SCOPED_TRACE(name);
    const Bytes original = m_dir.ReadFile(name);
    ASSERT_FALSE(original.empty());
    const auto dump = Run({"dump", name});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // With the file gone, equal bytes afterwards can only come from write, not from a file left
    // untouched.
    std::filesystem::remove(m_dir.File(name));
    const auto write = Run({"write", name}, dump.out);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(m_dir.ReadFile(name), original);
  }
}

TEST_F(CliProgramTest, NoAccountPasswordIsPrintedInClear) {
  // A secret account of an earlier version (its password stored plain) and one whose
  // password is a digest.
  const std::string digest =
      "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$dGFndGFndGFndGFndGFnZw";
  store::AccountCollection accounts;
  store::Account legacy = store::NewAccount(store::AccountKind::Secret);
  legacy.Name = "Sparstrumpf";
  // Put into the record directly, since the test needs the plain text on disk.
  legacy.Password = "geheim";
  accounts.AddAccount(legacy);
  store::Account upgraded = store::NewAccount(store::AccountKind::Secret);
  upgraded.Name = "Tresor";
  upgraded.Password = digest;
  accounts.AddAccount(upgraded);
  ASSERT_TRUE(accounts.SaveAccounts());
  const Bytes original = m_dir.ReadFile("KONTO.DAT");

  const auto dump = Run({"dump", "KONTO.DAT"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_EQ(dump.out.find("geheim"), std::string::npos) << dump.out;
  EXPECT_EQ(dump.out.find("67656865696d"), std::string::npos) << dump.out;  // "geheim" in hex
  // The key tells the two forms apart: a plain password appears masked under Password_masked, a
  // digest appears unchanged under Password.
  EXPECT_NE(dump.out.find("\"Password_masked\": \""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Password\": \"" + digest + "\""), std::string::npos) << dump.out;
  EXPECT_EQ(dump.err, "");

  std::filesystem::remove(m_dir.File("KONTO.DAT"));
  const auto write = Run({"write", "KONTO.DAT"}, dump.out);
  ASSERT_EQ(write.exitCode, 0) << write.err;
  // Equal bytes show that write turns the masked text back into "geheim" and takes the digest as
  // it stands.
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), original);
}

TEST_F(CliProgramTest, DumpPrintsReadableJson) {
  WriteDataFiles();
  // Lower case on purpose; the file on disk is FSA.DAT.
  const auto dump = Run({"dump", "fsa.dat"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"BankName\": \"Sparkasse Köln\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Interest\": 12.5"), std::string::npos) << dump.out;
}

TEST_F(CliProgramTest, NamesAreResolvedWhateverTheirCase) {
  WriteDataFiles();
  // Gives the file a third spelling, different from the one dump gets and the one write gets.
  std::filesystem::rename(m_dir.File("TRANS.DAT"), m_dir.File("Trans.Dat"));
  const Bytes original = m_dir.ReadFile("Trans.Dat");
  const auto dump = Run({"dump", "TRANS.DAT"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const auto write = Run({"write", "trans.dat"}, dump.out);
  ASSERT_EQ(write.exitCode, 0) << write.err;
  // Beside the files: the data set's own file, which a writer opens as the program does.
  EXPECT_EQ(m_dir.Names(),
            (std::vector<std::string>{"FSA.DAT", "KASSIOPA.SET", "KONTO.DAT", "Trans.Dat"}));
  // The listing above shows that write made no second file under its own spelling; this shows that
  // the existing one kept its content.
  EXPECT_EQ(m_dir.ReadFile("Trans.Dat"), original);
}

TEST_F(CliProgramTest, AWriteWhileTheProgramHoldsTheDataSetIsRefusedNamingTheHolder) {
  WriteDataFiles();
  const Bytes original = m_dir.ReadFile("KONTO.DAT");
  const auto dump = Run({"dump", "KONTO.DAT"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  {
    std::string error;
    // Opened by the test process itself, so the process number in the refusal is getpid(). The
    // hold ends with the block, and the same write then succeeds.
    auto program = store::TDataSetWriter::Open(m_dir.Path(), "Kassiopa", &error);
    ASSERT_NE(program, nullptr) << error;
    const auto write = Run({"write", "KONTO.DAT"}, dump.out);
    EXPECT_EQ(write.exitCode, 3);
    EXPECT_NE(write.err.find("von einem anderen Programm bearbeitet: Kassiopa (Prozess " +
                             std::to_string(getpid())),
              std::string::npos)
        << write.err;
    EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), original);
    // Reading is no writing: dump goes on.
    EXPECT_EQ(Run({"dump", "KONTO.DAT"}).exitCode, 0);
  }
  EXPECT_EQ(Run({"write", "KONTO.DAT"}, dump.out).exitCode, 0);
}

TEST_F(CliProgramTest, UnreadableInputGivesExitCodeTwoAndKeepsTheFile) {
  WriteDataFiles();
  Bytes cut = m_dir.ReadFile("KONTO.DAT");
  // Keeps only the first 100 bytes, so the dump meets a damaged file and has to name the offset.
  cut.resize(100);
  m_dir.WriteFile("KONTO.DAT", cut);

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    const char* message;
  };
  // The two dumps fail on a damaged and on an absent file, the two writes on broken JSON and on
  // valid JSON whose Type does not fit TRANS.DAT. `message` is only a part of the expected error
  // text.
  const Case cases[] = {
      {"damaged file", {"dump", "KONTO.DAT"}, "", "Offset"},
      {"missing file", {"dump", "HelpList.DAT"}, "", "kann nicht gelesen werden"},
      {"not JSON", {"write", "TRANS.DAT"}, "{\"Type\": ", "kein gültiges JSON"},
      {"JSON of another file", {"write", "TRANS.DAT"}, "{\"Type\": 3089}", "TRANS.DAT"},
  };
  const Bytes trans = m_dir.ReadFile("TRANS.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Run(c.args, c.input);
    EXPECT_EQ(result.exitCode, 2);
    // Standard output stays empty on failure, so a script never receives half a JSON text.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), trans);
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), cut);
}

TEST_F(CliProgramTest, AFailedWriteIsReportedInGermanAndKeepsTheFile) {
  WriteDataFiles();
  // Taken before the obstacle is set up, so the JSON is good and only the writing can fail.
  const std::string json = Run({"dump", "TRANS.DAT"}).out;
  const Bytes trans = m_dir.ReadFile("TRANS.DAT");
  // The file is written beside its name first; a folder in that place (not empty, so
  // nothing clears it away as a stale file) stops the write.
  std::filesystem::create_directory(m_dir.File("TRANS.DAT~new"));
  m_dir.WriteFile("TRANS.DAT~new/keep", "x");
  const auto result = Run({"write", "TRANS.DAT"}, json);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.err,
            "kassiopa-cli: TRANS.DAT kann nicht geschrieben werden (Datei nicht zu öffnen)\n");
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), trans);
}

TEST_F(CliProgramTest, WrongCallsGiveExitCodeTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"dump"},
                                               {"show", "KONTO.DAT"},
                                               {"dump", "BUCH.DB"},
                                               {"dump", "../KONTO.DAT"},
                                               {"dump", "/etc/passwd"},
                                               {"dump", "KONTO.DAT", "TRANS.DAT"},
                                               {"write"},
                                               {"calc"},
                                               {"chart"},
                                               {"print-bookings"},
                                               {"balances", "--farbe", "rot"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const auto result = Run(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(result.err.empty());
  }
}

// The names of the overview's commands: its lines "  name ..." (options begin with "-").
std::vector<std::string> OverviewCommands(const std::string& overview) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < overview.size()) {
    std::size_t end = overview.find('\n', start);
    if (end == std::string::npos) end = overview.size();
    const std::string line = overview.substr(start, end - start);
    if (line.size() > 2 && line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z') {
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    start = end + 1;
  }
  return names;
}

TEST_F(CliProgramTest, EveryCommandsHelpGoesToStandardOutputWithExitZero) {
  const auto overview = Run({"--help"});
  ASSERT_EQ(overview.exitCode, 0);
  const std::vector<std::string> names = OverviewCommands(overview.out);
  for (const char* name : {"dump", "write", "calc", "print-bookings", "chart", "balances"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto help = Run({name, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Aufruf: kassiopa-cli"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Rückgabewerte: 0 erledigt"), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
}

// A writing command where there is no data set stops before it takes the directory's
// lock: no KASSIOPA.SET is left in a folder that is not a data directory.
TEST_F(CliProgramTest, WritingCommandsOutsideADataDirectoryLeaveNoLockFile) {
  m_dir.WriteFile("konten.json", Bytes{'[', ']'});
  m_dir.WriteFile("buchungen.csv", Bytes{});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"add-account", "konten.json"},
        {"import-bookings", "buchungen.csv"},
        {"run-pending"},
        {"plan"}}) {
    SCOPED_TRACE(args.front());
    const auto result = Run(args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("kein Datenverzeichnis"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir.File(store::kDataSetFileName)));
  }
}

}  // namespace

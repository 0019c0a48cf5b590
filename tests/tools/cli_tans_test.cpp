// kassiopa-cli's TAN lists: `tans list|add|delete --account N` on the dialog's rules, and
// `dump|write KTO_TAN/KONTOTAN.<nnn>` byte for byte without ever printing a TAN.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datexj/tan_file.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "support/full_disk.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

Bytes GoldenTanFile() {
  std::ifstream in(std::string(KASSIOPA_TEST_DATA) + "/datexj/kontotan_4711.hex");
  Bytes bytes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(line.find(':') + 1));
    for (std::string hex; fields >> hex;) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
    }
  }
  return bytes;
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class CliTansTest : public ::testing::Test {
protected:
  void SetUp() override {
    store::AccountCollection accounts;
    store::Account cash = store::NewAccount(store::AccountKind::Cash);
    cash.Name = "Bargeld";
    accounts.AddAccount(cash);
    store::Account giro = store::NewAccount(store::AccountKind::Current);
    giro.Name = "Girokonto";
    giro.AccountNo = 4711;
    giro.BankCode = 10020030;
    giro.DatexJ = true;
    accounts.AddAccount(giro);
    store::Account savings = store::NewAccount(store::AccountKind::Savings);
    savings.Name = "Sparbuch";
    savings.AccountNo = 4712;
    savings.BankCode = 10020030;
    accounts.AddAccount(savings);
    ASSERT_TRUE(accounts.SaveAccounts());
  }
  testsupport::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
    return testsupport::RunProgram(kCli, args, m_dir.Path(), input);
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(CliTansTest, AddListAndDeleteWorkOnTheAccountsFile) {
  const auto add = Run({"tans", "add", "--account", "1", "123456", "654321", "000001"});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(add.out, "TAN\n123456\n654321\n000001\n");
  EXPECT_EQ(add.err, "");
  EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.000"), GoldenTanFile());
  EXPECT_EQ(ModeOf(m_dir.File("KTO_TAN")), 0700u);
  EXPECT_EQ(ModeOf(m_dir.File("KTO_TAN/KONTOTAN.000")), 0600u);

  const auto list = Run({"tans", "list", "--account", "1"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, add.out);

  const auto remove = Run({"tans", "delete", "--account", "1", "123456", "000001"});
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_EQ(remove.out, "TAN\n654321\n");
  EXPECT_EQ(remove.err,
            "Achtung: Nicht genügend TANn vorhanden, Buchung per Datex-J nicht möglich.\n");

  const auto last = Run({"tans", "delete", "--account", "1", "654321"});
  ASSERT_EQ(last.exitCode, 0) << last.err;
  EXPECT_FALSE(m_dir.Exists("KTO_TAN/KONTOTAN.000"));
}

TEST_F(CliTansTest, AWrongTanChangesNothing) {
  ASSERT_EQ(Run({"tans", "add", "--account", "1", "123456"}).exitCode, 0);
  const Bytes before = m_dir.ReadFile("KTO_TAN/KONTOTAN.000");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"tans", "add", "--account", "1", "222222", "12345"},
       "kassiopa-cli: Eingabefehler: \"12345\": Eine Transaktionsnummer muß aus genau sechs "
       "Ziffern bestehen. Es wurde nichts gespeichert.\n"},
      {{"tans", "add", "--account", "1", "12a456"},
       "kassiopa-cli: Eingabefehler: \"12a456\": Eine Transaktionsnummer muß aus genau sechs "
       "Ziffern bestehen. Es wurde nichts gespeichert.\n"},
      {{"tans", "add", "--account", "1", "123456"},
       "kassiopa-cli: 123456: Diese Transaktionsnummer ist schon eingetragen. Es wurde nichts "
       "gespeichert.\n"},
      {{"tans", "delete", "--account", "1", "999999"},
       "kassiopa-cli: 999999: diese Transaktionsnummer ist nicht eingetragen. Es wurde nichts "
       "gelöscht.\n"},
      {{"tans", "add", "--account", "2", "222222"},
       "kassiopa-cli: das Konto 2 (Sparbuch) ist nicht für Datex-J eingerichtet\n"},
      {{"tans", "list", "--account", "0"},
       "kassiopa-cli: Für dieses Konto sind Kontonummer und Bankleitzahl nötig, bevor "
       "Transaktionsnummern eingetragen werden können.\n"},
      {{"tans", "list", "--account", "7"}, "kassiopa-cli: es gibt kein Konto 7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.000"), before);
  }
}

TEST_F(CliTansTest, AFullDiskLeavesTheListAsItWas) {
  ASSERT_EQ(Run({"tans", "add", "--account", "1", "123456", "654321"}).exitCode, 0);
  const Bytes before = m_dir.ReadFile("KTO_TAN/KONTOTAN.000");
  {
    testsupport::ScopedFullDisk full(KASSIOPA_FULL_DISK_SHIM, "KONTOTAN.000~new", 20);
    const auto result = Run({"tans", "add", "--account", "1", "000001"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "kassiopa-cli: Der Datenträger ist voll (KONTOTAN.000). Die Änderungen wurden nicht "
              "gespeichert.\n");
  }
  EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.000"), before);
  EXPECT_FALSE(m_dir.Exists("KTO_TAN/KONTOTAN.000~new"));
}

TEST_F(CliTansTest, ADamagedListIsReplacedOnlyWhenAskedFor) {
  std::filesystem::create_directory(m_dir.File("KTO_TAN"));
  Bytes damaged = GoldenTanFile();
  damaged.resize(damaged.size() - 4);
  m_dir.WriteFile("KTO_TAN/KONTOTAN.003", damaged);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"tans", "list", "--account", "1"},
        std::vector<std::string>{"tans", "add", "--account", "1", "111111"}}) {
    const auto result = Run(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("(KTO_TAN\\KontoTan.003) ist beschädigt: die Datei endet "
                              "vorzeitig (Transaktionsnummer 3)"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.003"), damaged);
  }
  const auto replace =
      Run({"tans", "add", "--account", "1", "--replace-damaged", "111111", "222222"});
  ASSERT_EQ(replace.exitCode, 0) << replace.err;
  EXPECT_EQ(replace.out, "TAN\n111111\n222222\n");
  EXPECT_FALSE(m_dir.Exists("KTO_TAN/KONTOTAN.000"));
  EXPECT_EQ(ModeOf(m_dir.File("KTO_TAN/KONTOTAN.003")), 0600u);
}

TEST_F(CliTansTest, DumpMasksTheTansAndWriteGivesTheFileBack) {
  std::filesystem::create_directory(m_dir.File("KTO_TAN"));
  const Bytes golden = GoldenTanFile();
  m_dir.WriteFile("KTO_TAN/KONTOTAN.000", golden);
  const auto dump = Run({"dump", "KTO_TAN/KontoTan.000"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"AccountText\": \"0000000004711\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"BankCodeText\": \"100 200 30\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Tan_masked\""), std::string::npos) << dump.out;
  for (const std::string tan : {"123456", "654321", "000001", "313233343536"}) {
    EXPECT_EQ(dump.out.find(tan), std::string::npos) << tan << "\n" << dump.out;
  }

  std::filesystem::remove(m_dir.File("KTO_TAN/KONTOTAN.000"));
  const auto write = Run({"write", "KTO_TAN\\KONTOTAN.000"}, dump.out);
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.000"), golden);
  EXPECT_EQ(ModeOf(m_dir.File("KTO_TAN/KONTOTAN.000")), 0600u);

  // A folder outside the data directory is no data file: a wrong call.
  EXPECT_EQ(Run({"dump", "../KTO_TAN/KONTOTAN.000"}).exitCode, 2);
  // A damaged file cannot be dumped, and a bad TAN is not written.
  Bytes damaged = golden;
  damaged.pop_back();
  m_dir.WriteFile("KTO_TAN/KONTOTAN.001", damaged);
  EXPECT_EQ(Run({"dump", "KTO_TAN/KONTOTAN.001"}).exitCode, 2);
  std::string bad = dump.out;
  const std::size_t at = bad.find("\"Tan_masked\": \"") + 15;
  bad.replace(at, 2, "00");
  const auto refused = Run({"write", "KTO_TAN/KONTOTAN.000"}, bad);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("Items[0].Tan_masked: keine sechsstellige Transaktionsnummer"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(m_dir.ReadFile("KTO_TAN/KONTOTAN.000"), golden);
}

}  // namespace

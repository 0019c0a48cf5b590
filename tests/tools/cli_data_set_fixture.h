#pragma once

// A data directory for kassiopa-cli's booking commands, made by the data generator as a
// user would make one (kassiopa-make-data-set): the five tables, KAT with the generator's
// categories (A1 Lebensmittel, A2 Miete, ..., A6 Freizeit, ..., E1 Gehalt), the user
// file, KONTO.DAT with one account "Konto 1" (number 0) and an empty TRANS.DAT. The
// commands then run on it as child processes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace clitest {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;
const std::filesystem::path kMakeDataSet = KASSIOPA_MAKE_DATA_SET_PATH;

class CliDataDir {
public:
  // Makes the data set; false (with the generator's message in a test failure) when it
  // cannot.
  bool Make() {
    const testsupport::ProgramResult made = testsupport::RunProgram(
        kMakeDataSet, {m_dir.Path().string(), "--accounts", "1", "--bookings", "0"}, m_dir.Path());
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return made.exitCode == 0;
  }

  // kassiopa-cli with the global options --today `today` and -C the data directory, run
  // from another folder so that -C is what finds the data.
  testsupport::ProgramResult Cli(const std::string& today, std::vector<std::string> args,
                                 const std::string& input = "") const {
    args.insert(args.begin(), {"--today", today, "-C", m_dir.Path().string()});
    return testsupport::RunProgram(kCli, args, std::filesystem::temp_directory_path(), input);
  }

  std::string WriteInput(const std::string& name, const std::string& text) const {
    m_dir.WriteFile(name, text);
    return m_dir.File(name).string();
  }

  const testsupport::TempDataDir& Dir() const { return m_dir; }

private:
  testsupport::TempDataDir m_dir;
};

class CliDataSetTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_data.Make()); }

  testsupport::ProgramResult Cli(const std::string& today, std::vector<std::string> args,
                                 const std::string& input = "") const {
    return m_data.Cli(today, std::move(args), input);
  }
  std::string WriteInput(const std::string& name, const std::string& text) const {
    return m_data.WriteInput(name, text);
  }

  CliDataDir m_data;
  const testsupport::TempDataDir& m_dir = m_data.Dir();
};

}  // namespace clitest

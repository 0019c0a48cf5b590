// kassiopa-cli maps Qt's window libraries only for a command that paints: the headless
// commands start without them, a printing command loads them with the drawing library
// (tools/cli_drawing.h). Seen in the dynamic loader's own record of every object it maps
// (LD_DEBUG=files, written to standard error).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_data_set_fixture.h"

namespace {

class CliDrawingTest : public clitest::CliDataSetTest {
protected:
  // The command's run with the loader's record of the objects it maps on standard error.
  testsupport::ProgramResult Traced(std::vector<std::string> args) {
    ::setenv("LD_DEBUG", "files", 1);
    testsupport::ProgramResult result = Cli("31.12.1996", std::move(args));
    ::unsetenv("LD_DEBUG");
    return result;
  }

  // The loader names each object it maps or loads ("file=...", "calling init: ...").
  static bool Maps(const testsupport::ProgramResult& run, const std::string& library) {
    return run.err.find(library) != std::string::npos;
  }
};

TEST_F(CliDrawingTest, HeadlessCommandsMapNoWindowLibrary) {
  const std::vector<std::vector<std::string>> calls = {
      {"--help"}, {"balances"}, {"check"}, {"export-bookings"}, {"categories", "list"}};
  for (const std::vector<std::string>& call : calls) {
    const testsupport::ProgramResult run = Traced(call);
    SCOPED_TRACE(call.front());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(Maps(run, "libc.so")) << "the loader wrote no record: " << run.err;
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Svg",
                                "libX11", "libEGL", "libkassiopa-cli-drawing"}) {
      EXPECT_FALSE(Maps(run, library)) << library;
    }
  }
}

TEST_F(CliDrawingTest, APrintingCommandLoadsTheDrawingLibraryAndPrints) {
  const std::string pdf = (m_dir.Path() / "probe.pdf").string();
  const testsupport::ProgramResult run = Traced({"print-transfer-test", "--pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Maps(run, "libkassiopa-cli-drawing"));
  EXPECT_TRUE(Maps(run, "libQt6Gui"));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

}  // namespace

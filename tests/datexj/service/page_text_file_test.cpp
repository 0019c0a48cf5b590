// kassiopa-cli terminal --print-text: the page on screen into a text file, as
// "Drucken in Text&datei..." writes it, against datexj-service.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "datexj/datexj_service_process.h"
#include "terminal_cli.h"

namespace datexj {
namespace {

TEST(PageTextFile, TwentyFourRowsWithCrLfAndUnprintableCharactersReplaced) {
  testsupport::DatexJServiceProcess service(KASSIOPA_DATEXJ_SERVICE);
  const auto dir =
      std::filesystem::temp_directory_path() / ("datexj_seiten_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "seite.txt";
  const TerminalCliResult run =
      RunTerminalCli({"--connect", service.Line(), "--modem", "--wait", "200", "--send",
                      "0000123456780001#", "--send", "geheim#", "--send", "*1000#", "--send",
                      "1234567#", "--send", "12345#", "--print-text", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 24u);
  EXPECT_NE(text.find("Demo-Bank  Kontozugang"), std::string::npos) << text;
  // "Überweisung" holds a character outside ASCII: replaced by the set-up's space.
  EXPECT_NE(text.find(" berweisung"), std::string::npos) << text;
  EXPECT_EQ(text.find("\xc3"), std::string::npos) << "no UTF-8 left";

  // A file that cannot be written: an error, the existing file unchanged.
  const TerminalCliResult again =
      RunTerminalCli({"--connect", service.Line(), "--wait", "800", "--print-text",
                      (dir / "fehlt" / "seite.txt").string()});
  EXPECT_NE(again.exitCode, 0);
  EXPECT_NE(again.output.find("kann nicht geschrieben werden"), std::string::npos) << again.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace datexj

/*
 * Runs the program's start as a list of named steps and compares the names of all steps with the
 * names of those that ran. A step without an action is passed over, Replace gives a step its
 * action, and a step that returns false ends the run. The shutdown list is checked for its order
 * alone.
 */
#include "shell/main_app.h"

#include "base/stream_registry.h"
#include "platform/clock.h"
#include "shell/help_list.h"
#include "shell/shell_fixture.h"

namespace shell {
namespace {

class MainAppTest : public shelltest::ShellTest {};

TEST_F(MainAppTest, StartStepsInTheirOrderWithTheHookPointsOpen) {
  char name[] = "kassiopa";
  char* argv[] = {name, nullptr};
  TMainApp program(1, argv);
  EXPECT_EQ(program.Startup().Names(),
            (std::vector<std::string>{"single-instance", "today", "register-types",
                                      "register-help-list", "diagnostic-log", "database",
                                      "data-set-check", "tables", "trans-dat", "konto-dat",
                                      "recover-simulation", "help-list", "frame"}));
  EXPECT_EQ(program.Shutdown().Names(),
            (std::vector<std::string>{"free-libraries", "dispose-accounts", "store-trans-dat",
                                      "close-tables", "close-database"}));
}

TEST_F(MainAppTest, TheStepsThatExistRunAndWriteTheLogAndSetToday) {
  char name[] = "kassiopa";
  char date[] = "-d:31.12.99";
  char* argv[] = {name, date, nullptr};
  // A date other than the one in the argument, so that the later check can tell that the step has
  // set it.
  platform::SetToday(base::TDate{1, 1, 2024});
  // Removes the type first; otherwise the later check would pass even if the start had not
  // registered it.
  base::StreamRegistry().Unregister(THelpList::kTypeNumber);
  TMainApp program(2, argv);
  std::vector<std::string> order;
  // Returning true lets the run go on to the next step. The lambdas write to the local `order`,
  // which lives as long as the run needs it.
  program.Startup().Replace(kStepTables, [&] {
    order.push_back("tables");
    return true;
  });
  program.Startup().Replace(kStepFrame, [&] {
    order.push_back("frame");
    return true;
  });
  ASSERT_TRUE(program.Startup().Run());
  EXPECT_EQ(order, (std::vector<std::string>{"tables", "frame"}));
  EXPECT_EQ(platform::Today(), (base::TDate{31, 12, 1999}));
  EXPECT_TRUE(base::StreamRegistry().Contains(THelpList::kTypeNumber));
  const std::vector<std::uint8_t> log = m_dir.ReadFile("KASSIOPA.LOG");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(std::string(log.begin(), log.begin() + 10), "VERSION:\r\n");
  // Steps such as "register-types" and "database" are missing here because nothing was hooked into
  // them.
  EXPECT_EQ(program.Startup().Ran(),
            (std::vector<std::string>{"single-instance", "today", "register-help-list",
                                      "diagnostic-log", "tables", "help-list", "frame"}));
}

TEST_F(MainAppTest, ASecondStartStopsBeforeTouchingAnything) {
  char name[] = "kassiopa";
  char* argv[] = {name, nullptr};
  TMainApp first(1, argv);
  first.Startup().Replace(kStepFrame, [] { return true; });
  ASSERT_TRUE(first.Startup().Run());
  const std::vector<std::string> files = m_dir.Names();

  // `first` is still in scope, so its claim to be the single instance holds while the second one
  // starts.
  TMainApp second(1, argv);
  EXPECT_FALSE(second.Startup().Run());
  EXPECT_EQ(second.Startup().Ran(), (std::vector<std::string>{"single-instance"}));
  // The same names as before show that the refused start has not created a file.
  EXPECT_EQ(m_dir.Names(), files);
}

}  // namespace
}  // namespace shell

/*
 * Raises a run-time error the way a command would, under an hourglass and inside an open write
 * bracket, and checks the order of what follows. The rollback callback and the responder write to
 * one shared event list, and the responder also captures the log on disk and the wait depth while
 * the box is up, since later values would prove nothing about that moment. The throwing exiter
 * turns the end of the program into an exception that the test can catch.
 */
#include "app/runtime_error_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_boxes.h"
#include "platform/program_exit.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "shell/diagnostic_log.h"
#include "store/runtime_error.h"
#include "support/counting_beeper.h"
#include "support/temp_data_dir.h"

namespace app {
namespace {

// Notes what the world looks like at the moment the box is shown.
class WitnessResponder : public platform::Responder {
public:
  // Keeps references only, so the event list and the directory must outlive the responder.
  explicit WitnessResponder(std::vector<std::string>& events, testsupport::TempDataDir& dir)
      : m_events(events), m_dir(dir) {}

  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    m_events.push_back("box");
    box = request;
    const std::vector<std::uint8_t> log = m_dir.ReadFile("KASSIOPA.LOG");
    logAtBox.assign(log.begin(), log.end());
    waitDepthAtBox = platform::WaitDepth();
    return platform::IDOK;
  }
  int RunDialog(platform::DialogRequest&) override {
    ADD_FAILURE() << "no dialog expected";
    return -1;
  }

  platform::MessageBoxRequest box;
  std::string logAtBox;
  // Starts at -1 because 0 is the expected depth: a box that was not shown cannot pass for one
  // without an hourglass.
  int waitDepthAtBox = -1;

private:
  std::vector<std::string>& m_events;
  testsupport::TempDataDir& m_dir;
};

TEST(RuntimeErrorHandlerTest, RollsBackThenLogsThenTellsAndEndsWithTheCode) {
  testsupport::TempDataDir dir;
  testsupport::CountingBeeper beeper;
  platform::ScopedThrowingExiter exiter;
  std::vector<std::string> events;
  WitnessResponder responder(events, dir);
  platform::ScopedResponder scopedResponder(&responder);
  // An earlier line shows that the handler appends to the log instead of replacing it.
  shell::ProgramLog().AppendLine("#TransColl: 3");
  InstallRuntimeErrorHandler();

  int code = -1;
  {
    // A command that runs with the hourglass inside a write bracket.
    platform::WaitCursor wait;
    store::ScopedRuntimeRollback bracket([&events] { events.push_back("rollback"); });
    try {
      store::RuntimeError(store::kRuntimeBookingUnwritable, "BUCH: Buchung 17 nicht speicherbar");
    } catch (const platform::ProgramEnded& ended) {
      code = ended.Code();
    }
  }
  // The handler is global to the process; it is removed so that later tests do not inherit it.
  store::SetRuntimeErrorHandler({});

  EXPECT_EQ(code, 212);
  // Checked after the bracket has gone out of scope, so a second rollback on leaving it would show
  // up here.
  EXPECT_EQ(events, (std::vector<std::string>{"rollback", "box"}));
  // The cause is on disk before the box waits for the user.
  EXPECT_EQ(responder.logAtBox,
            "#TransColl: 3\r\nLaufzeitfehler 212: BUCH: Buchung 17 nicht speicherbar\r\n");
  EXPECT_EQ(responder.box.caption, "RALO - Kassiopa");
  EXPECT_EQ(responder.box.text, "Laufzeitfehler 212\r\nBUCH: Buchung 17 nicht speicherbar");
  EXPECT_EQ(responder.box.icon, platform::BoxIcon::Stop);
  EXPECT_EQ(responder.box.buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(responder.waitDepthAtBox, 0) << "no hourglass over the box";
  EXPECT_EQ(beeper.Count(), 1);
}

}  // namespace
}  // namespace app

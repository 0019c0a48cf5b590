#include <QApplication>
#include <QListView>

#include <gtest/gtest.h>

#include "ledger/window/ledger_fixture.h"
#include "ledger/window/selection.h"
#include "ledger/window/ui/ledger_ui.h"
#include "ledger/window/ui/ledger_window.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"
#include "store/booking_range.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"

namespace ledger::ui {
namespace {

using ledgertest::kCash;
using ledgertest::kGiro;

// The ledger window as the program installs it, over a recording frame.
class LedgerCommandsTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    platform::SetFrameWindow(frame.Handle());
    shell::State().accessGranted = true;
    InstallLedgerWindow([this] {
      LedgerWindowSources sources;
      sources.buch = buch.get();
      sources.user = &user;
      sources.print = [this](store::TRangeCursor* extended) {
        printed.push_back(extended != nullptr);
      };
      return sources;
    });
  }
  void TearDown() override {
    if (TLedgerWindow* w = LedgerWindow()) delete w;
    for (int id : {shell::kCmdLedgerWindow, shell::kCmdDeleteBooking, shell::kCmdExtendedSelection,
                   shell::kCmdPrintBookings}) {
      shell::Commands().Unregister(id);
    }
    shell::FrameHooks().createChild = {};
    shell::State().accessGranted = false;
    platform::SetFrameWindow(platform::kNoWindow);
    LedgerTest::TearDown();
  }
  int SelectionsEnded() const {
    int n = 0;
    for (const auto& m : frame.Received()) n += m.message == platform::WM_SELECTIONENDED;
    return n;
  }

  testsupport::RecordingWindow frame;
  testsupport::ScriptedResponder responder;
  std::vector<bool> printed;
};

TEST_F(LedgerCommandsTest, TheFramesCommandsReachTheOneLedgerWindow) {
  Book(kGiro, Day(3, 3, 1996), -12.0);
  Book(kCash, Day(4, 3, 1996), 50.0);
  ASSERT_TRUE(shell::FrameHooks().createChild);
  shell::FrameHooks().createChild();
  TLedgerWindow* window = LedgerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(shell::State().activeLedgerWindow, window->Handle());
  // Command 142 while it is open raises it instead of opening a second one.
  shell::Commands().Run(shell::kCmdLedgerWindow);
  EXPECT_EQ(LedgerWindow(), window);

  shell::Commands().Run(shell::kCmdPrintBookings);
  responder.ExpectDialog(ledger::kSelectionResource, platform::IDOK,
                         [](platform::DialogRequest& r) {
                           auto* data = dynamic_cast<SelectionDialogData*>(r.data);
                           ASSERT_NE(data, nullptr);
                           data->choice = ledger::DefaultSelection(base::TDate{1, 6, 1996});
                         });
  EXPECT_EQ(shell::Commands().Run(shell::kCmdExtendedSelection), 1);
  EXPECT_EQ(platform::SendMessage(window->Handle(), platform::WM_LEDGERGETMODE), 1);
  EXPECT_EQ(window->windowTitle().toStdString(), ledger::kExtendedCaption);
  EXPECT_EQ(window->List()->model()->rowCount(), 3);  // both accounts and the new line
  shell::Commands().Run(shell::kCmdPrintBookings);
  EXPECT_EQ(printed, (std::vector<bool>{false, true}));

  // WM_LEDGERRELOAD (after account management) leaves extended mode and tells the frame.
  platform::SendMessage(window->Handle(), platform::WM_LEDGERRELOAD);
  EXPECT_EQ(platform::SendMessage(window->Handle(), platform::WM_LEDGERGETMODE), 0);
  EXPECT_EQ(SelectionsEnded(), 1);
  EXPECT_EQ(window->windowTitle().toStdString(), "Girokonto");

  delete window;
  EXPECT_EQ(LedgerWindow(), nullptr);
  EXPECT_EQ(shell::State().activeLedgerWindow, platform::kNoWindow);
}

TEST_F(LedgerCommandsTest, ClosingTheWindowInExtendedModeTellsTheFrame) {
  shell::FrameHooks().createChild();
  TLedgerWindow* window = LedgerWindow();
  ASSERT_NE(window, nullptr);
  responder.ExpectDialog(ledger::kSelectionResource, platform::IDOK,
                         [](platform::DialogRequest& r) {
                           auto* data = dynamic_cast<SelectionDialogData*>(r.data);
                           data->choice = ledger::DefaultSelection(base::TDate{1, 6, 1996});
                         });
  shell::Commands().Run(shell::kCmdExtendedSelection);
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(SelectionsEnded(), 1);
  EXPECT_EQ(LedgerWindow(), nullptr);
}

TEST_F(LedgerCommandsTest, ACancelledSelectionChangesNothing) {
  shell::FrameHooks().createChild();
  responder.ExpectDialog(ledger::kSelectionResource, platform::IDCANCEL);
  EXPECT_EQ(shell::Commands().Run(shell::kCmdExtendedSelection), 0);
  EXPECT_EQ(platform::SendMessage(shell::State().activeLedgerWindow, platform::WM_LEDGERGETMODE),
            0);
}

}  // namespace
}  // namespace ledger::ui

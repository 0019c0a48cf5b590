#include "ledger/run/ui/pending_dialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

#include "ledger/run/accrual_fixture.h"
#include "ledger/run/ui/pending_run_ui.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"
#include "support/scripted_responder.h"

namespace ledger::ui {

using namespace ledger;
namespace {

base::TDate Day(int d, int m, int y) {
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

DuePaymentsData ThreeLines() {
  DuePaymentsData data;
  data.lines = {{11, 1, Day(1, 3, 1995), "Miete", "Vermieter", -800.0, 1},
                {12, 1, Day(2, 3, 1995), "Strom", "Stadtwerke", -60.0, 3},
                {13, 1, Day(3, 3, 1995), "Lohn", "Firma", 2500.0, 2}};
  return data;
}

void Click(qtplatform::TDialog& dialog, int id) {
  dialog.ControlAs<QPushButton>(id)->click();
}

TEST(DuePaymentsDialogTest, ButtonsFollowTheSelectionAndExecuteHandsOverTheChosenLines) {
  DuePaymentsData data = ThreeLines();
  TDuePaymentsDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Fällige Zahlungen");
  ASSERT_EQ(dialog.Count(kIdList), 3);
  EXPECT_EQ(dialog.ItemText(kIdList, 0), "01.03.95\tMiete \tVermieter ");
  EXPECT_FALSE(dialog.Control(kIdExecute)->isEnabled());
  EXPECT_FALSE(dialog.Control(kIdEdit)->isEnabled());
  EXPECT_TRUE(dialog.Control(kIdSelectAll)->isEnabled());

  dialog.SetSel(kIdList, 2, true);
  EXPECT_TRUE(dialog.Control(kIdExecute)->isEnabled());
  EXPECT_FALSE(dialog.Control(kIdEdit)->isEnabled());  // no booking dialog registered

  Click(dialog, kIdSelectAll);
  EXPECT_EQ(dialog.SelCount(kIdList), 3);
  EXPECT_FALSE(dialog.Control(kIdSelectAll)->isEnabled());
  dialog.SetSel(kIdList, 1, false);
  EXPECT_TRUE(dialog.Control(kIdSelectAll)->isEnabled());

  Click(dialog, kIdExecute);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(data.chosen, (std::vector<int>{0, 2}));
}

TEST(DuePaymentsDialogTest, EditWorksOnExactlyOneLineAndCloseCancels) {
  DuePaymentsData data = ThreeLines();
  std::vector<int> edited;
  data.edit = [&](int line, platform::WindowHandle owner) {
    EXPECT_NE(owner, platform::kNoWindow);
    edited.push_back(line);
    data.lines[static_cast<std::size_t>(line)].action = 0;
    return true;
  };
  TDuePaymentsDialog dialog(nullptr, data);
  dialog.open();
  dialog.SetSel(kIdList, 1, true);
  ASSERT_TRUE(dialog.Control(kIdEdit)->isEnabled());
  Click(dialog, kIdEdit);
  EXPECT_EQ(edited, (std::vector<int>{1}));
  EXPECT_EQ(data.lines[1].action, 0);
  dialog.SetSel(kIdList, 0, true);
  EXPECT_FALSE(dialog.Control(kIdEdit)->isEnabled());
  Click(dialog, kIdClose);
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
  EXPECT_TRUE(data.chosen.empty());
}

TEST(DeadlinesDialogTest, ShowsTheLinesAndClosesWithBearbeiten) {
  DeadlinesData data;
  data.lines = {{true, 17, Day(6, 3, 1995), "Haushalt -40,00"},
                {false, 2, Day(7, 3, 1995), "Versicherung kündigen"}};
  TDeadlinesDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Termine");
  ASSERT_EQ(dialog.Count(kIdList), 2);
  EXPECT_EQ(dialog.ItemText(kIdList, 1), "\t07.03.95\tVersicherung kündigen");
  EXPECT_EQ(dialog.ControlAs<QPushButton>(1)->text().toStdString(), "Bearbeiten");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), platform::IDOK);
}

TEST(PendingRunInstallTest, MakesCommand134AndTheTimerHookLive) {
  int asked = 0;
  InstallPendingRun([&]() -> std::optional<PendingRunData> {
    ++asked;
    return std::nullopt;  // nothing loaded: the run does nothing
  });
  ASSERT_TRUE(shell::Commands().Has(shell::kCmdPendingBookings));
  ASSERT_TRUE(static_cast<bool>(shell::FrameHooks().pendingBookingsRun));
  shell::Commands().Run(shell::kCmdPendingBookings);
  shell::FrameHooks().pendingBookingsRun();
  EXPECT_EQ(asked, 2);
  shell::Commands().Unregister(shell::kCmdPendingBookings);
  shell::FrameHooks().pendingBookingsRun = {};
  EXPECT_EQ(ProgressText(Day(15, 3, 1995), 1250),
            "Anstehende Buchungen: 1.250 Buchungen bis 15.03.1995");
}

// The frame's run: Today + the lead time of the settings, the start message while it
// posts, and the list of due payments afterwards.
class FrameRunTest : public ledgertest::LedgerDataTest {};

TEST_F(FrameRunTest, RunsUpToTheLeadTimeAndListsTheDuePayments) {
  platform::ScopedToday today(Day(1, 2, 1995));
  shell::State().leadDays = 14;
  const std::int32_t giro = AddAccount(NewAccount(store::AccountKind::Current));
  store::TBuchRecord order = store::TBookingStore::NewBooking();
  order.KONTO = giro;
  order.DATUM = Day(15, 1, 1995);
  order.BETRAG = -800.0;
  order.PERIODE = 1;
  order.AKTION = 1;
  order.AUSGEFUEHRT = 1;
  const std::int32_t index = Store(order, true);
  agenda.PlanItem(store::TransKind::RepetitionDue, Read(index), Day(15, 1, 1995));

  testsupport::ScriptedResponder responder;
  bool messageShown = false;
  responder.ExpectDialog(kDuePaymentsResource, platform::IDCANCEL, [&](platform::DialogRequest&) {
    // The start message has gone before the list comes.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QString::fromUtf8(kStartMessageResource) && w->isVisible()) {
        messageShown = true;
      }
    }
  });
  const ledger::PendingRunResult result =
      RunFramePendingBookings([&]() -> std::optional<ledger::PendingRunData> { return Data(); });
  shell::State().leadDays = 0;
  EXPECT_FALSE(messageShown);
  EXPECT_TRUE(result.stored);
  EXPECT_TRUE(Exists(index + 1));  // 15 February lies within the 14 days
  EXPECT_EQ(Read(index + 1).AUSGEFUEHRT, 0);
}

}  // namespace
}  // namespace ledger::ui

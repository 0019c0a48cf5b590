#include "ledger/window/ui/ledger_window.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ledger/window/deletion.h"
#include "ledger/window/ledger_fixture.h"
#include "ledger/window/ui/overwrite_dialog.h"
#include "platform/message_layer.h"
#include "platform/window_messages.h"
#include "store/runtime_error.h"
#include "support/scripted_responder.h"

namespace ledger::ui {
namespace {

using ledgertest::kCash;
using ledgertest::kGiro;
using ledgertest::kSecret;
using namespace ledger::ledger_ids;

class LedgerWindowTest : public ledgertest::LedgerTest {
protected:
  std::unique_ptr<TLedgerWindow> Open() {
    ledger::TLedgerWindowLogic::Hooks hooks;
    hooks.askPassword = [this](std::int32_t number) {
      asked.push_back(number);
      return false;
    };
    hooks.runBookingDialog = [this](const char* resource, std::int32_t account,
                                    const store::TBuchRecord*, bool) {
      opened.push_back(std::string(resource) + " " + std::to_string(account));
      return platform::IDCANCEL;
    };
    auto window = std::make_unique<TLedgerWindow>(*buch, user, std::move(hooks));
    window->show();
    QApplication::processEvents();
    return window;
  }
  bool Enabled(TLedgerWindow& w, int id) { return w.Button(id)->isEnabled(); }

  testsupport::ScriptedResponder responder;
  std::vector<std::int32_t> asked;
  std::vector<std::string> opened;
};

TEST_F(LedgerWindowTest, AnEmptyAccountShowsTheNewBookingLineAndADoubleClickOpensANewBooking) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Girokonto");
  ASSERT_EQ(w->List()->model()->rowCount(), 1);
  EXPECT_FALSE(Enabled(*w, kDelete));
  EXPECT_FALSE(Enabled(*w, kChange));
  EXPECT_FALSE(Enabled(*w, kForecast));
  EXPECT_FALSE(Enabled(*w, kUndoForecast));
  const QRect line = w->List()->visualRect(w->List()->model()->index(0, 0));
  QTest::mouseClick(w->List()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
  QTest::mouseDClick(w->List()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
  EXPECT_EQ(opened, (std::vector<std::string>{"Neue_Buchung 0"}));
}

TEST_F(LedgerWindowTest, AClickOnASecretTabWithAWrongPasswordKeepsTheAccountShown) {
  const std::int32_t giro = Book(kGiro, Day(1, 1, 1996), 10.0);
  Book(kSecret, Day(1, 1, 1996), 20.0);
  auto w = Open();
  w->resize(510, 420);  // three tabs fit one below the other
  QApplication::processEvents();
  const std::vector<ledger::LedgerTab>& tabs = w->Logic().Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  const QPoint onSecret(w->CardRect().right() + 10, tabs[1].top + 40);
  ASSERT_EQ(w->TabAtPoint(onSecret), 1);
  QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, onSecret);
  EXPECT_EQ(asked, (std::vector<std::int32_t>{kSecret}));
  EXPECT_EQ(w->windowTitle().toStdString(), "Girokonto");
  EXPECT_EQ(w->CaretLine().index, giro);

  const QPoint onCash(w->CardRect().right() + 10, tabs[2].top + 40);
  QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, onCash);
  EXPECT_EQ(w->windowTitle().toStdString(), "Bargeld");
  EXPECT_EQ(w->List()->model()->rowCount(), 1);
}

TEST_F(LedgerWindowTest, TheReceivingLineOfATransferDisablesChangeAndDelete) {
  std::int32_t receiving = 0;
  Transfer(kGiro, kCash, Day(4, 4, 1996), 50.0, &receiving);
  auto w = Open();
  EXPECT_TRUE(Enabled(*w, kDelete));
  EXPECT_TRUE(Enabled(*w, kChange));
  ASSERT_EQ(platform::SendMessage(w->Handle(), platform::WM_LEDGERSELECT, 3), 0);
  EXPECT_EQ(w->windowTitle().toStdString(), "Bargeld");
  EXPECT_EQ(w->CaretLine().index, receiving);
  EXPECT_FALSE(Enabled(*w, kDelete));
  EXPECT_FALSE(Enabled(*w, kChange));
}

TEST_F(LedgerWindowTest, TheFramesQuestionsAreAnsweredThroughMessages) {
  Book(kGiro, Day(1, 1, 1996), 1.0);
  Book(kGiro, Day(2, 1, 1996), 2.0);
  auto w = Open();
  EXPECT_EQ(platform::SendMessage(w->Handle(), platform::WM_LEDGERGETMODE), 0);
  const auto list = static_cast<platform::WindowHandle>(
      platform::SendMessage(w->Handle(), platform::WM_LEDGERGETLIST));
  ASSERT_NE(list, platform::kNoWindow);
  EXPECT_EQ(platform::SendMessage(list, platform::LB_GETCOUNT), 3);
  w->List()->selectAll();
  EXPECT_EQ(platform::SendMessage(list, platform::LB_GETSELCOUNT), 3);
  // Several lines: change refuses with string 604, a double click with its own text.
  responder.ExpectBox(
      ledger::kUserErrorCaption,
      "'In der Mehrfachauswahl können\nSie keine Buchungen ändern\noder kopieren!'");
  w->Button(kChange)->click();
  EXPECT_TRUE(opened.empty());
}

TEST_F(LedgerWindowTest, TabGoesRoundTheButtonsAndTheListSkippingDisabledOnes) {
  // No bookings and no printout: 601 ... 603, 610 and 611 are disabled.
  auto w = Open();
  w->List()->setFocus();
  QApplication::processEvents();
  const auto press = [&](Qt::Key key) {
    QTest::keyClick(w->focusWidget(), key,
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    return w->focusWidget();
  };
  EXPECT_EQ(press(Qt::Key_Tab), w->Button(kFirstLine));
  EXPECT_EQ(press(Qt::Key_Tab), w->Button(kPageUp));
  EXPECT_EQ(press(Qt::Key_Backtab), w->Button(kFirstLine));
  EXPECT_EQ(press(Qt::Key_Backtab), w->List());
  EXPECT_EQ(press(Qt::Key_Backtab), w->Button(kLastLine));
}

TEST_F(LedgerWindowTest, BookingsDeletedUnderTheWindowAreDrawnEmptyUntilItRefillsItself) {
  Book(kGiro, Day(1, 1, 1996), 1.0);
  const std::int32_t b = Book(kGiro, Day(2, 1, 1996), 2.0);
  const std::int32_t c = Book(kGiro, Day(3, 1, 1996), 3.0);
  auto w = Open();
  ASSERT_EQ(w->List()->model()->rowCount(), 4);
  w->SelectRow(2);
  // A run deletes while the window still shows the old list, and it repaints.
  ASSERT_TRUE(buch->DeleteBooking(b));
  ASSERT_TRUE(buch->DeleteBooking(c));
  store::ScopedRuntimeErrorTrap trap;
  EXPECT_NO_THROW(w->grab());
  QApplication::processEvents();
  EXPECT_EQ(w->List()->model()->rowCount(), 2);
  EXPECT_TRUE(w->CaretLine().IsNewBookingLine());
}

TEST_F(LedgerWindowTest, OverwriteDlgShowsEachBookingAndOffersAllWhileTwoRemain) {
  const std::int32_t a = Book(kGiro, Day(1, 1, 1996), 100.0, "Gehalt", "Firma");
  const std::int32_t b = Book(kGiro, Day(2, 1, 1996), -20.5, "Lebensmittel", "Markt");
  ledger::TOverwriteRun run(*buch, {a, b});
  TOverwriteDlg dialog(nullptr, run);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Sicherheitsabfrage");
  EXPECT_EQ(dialog.Text(ledger::overwrite_ids::kDate), "02.01.1996");
  EXPECT_EQ(dialog.Text(ledger::overwrite_ids::kCategory), "Lebensmittel");
  EXPECT_EQ(dialog.Text(ledger::overwrite_ids::kRecipient), "Markt");
  EXPECT_EQ(dialog.Text(ledger::overwrite_ids::kAmount), "20,50");
  EXPECT_TRUE(dialog.Control(ledger::overwrite_ids::kAll)->isEnabled());
  dialog.ControlAs<QPushButton>(ledger::overwrite_ids::kNo)->click();
  EXPECT_EQ(dialog.Text(ledger::overwrite_ids::kCategory), "Gehalt");
  EXPECT_FALSE(dialog.Control(ledger::overwrite_ids::kAll)->isEnabled());
  dialog.ControlAs<QPushButton>(ledger::overwrite_ids::kYes)->click();
  EXPECT_TRUE(run.Done());
  EXPECT_FALSE(Exists(a));
  EXPECT_TRUE(Exists(b));
}

TEST_F(LedgerWindowTest, ADeleteAfterAChangeUnderTheWindowRefillsInsteadOfTakingTheMovedRows) {
  const std::int32_t a = Book(kGiro, Day(1, 1, 1996), 1.0);
  Book(kGiro, Day(2, 1, 1996), 2.0);
  const std::int32_t c = Book(kGiro, Day(3, 1, 1996), 3.0);
  const std::int32_t d = Book(kGiro, Day(4, 1, 1996), 4.0);
  auto w = Open();
  w->SelectRow(2);
  ASSERT_EQ(w->CaretLine().index, c);
  // A run deletes an earlier booking and the frame's delete command comes before any
  // repaint: the rows below it have moved up by one.
  ASSERT_TRUE(buch->DeleteBooking(a));
  // The delete is not run on the moved rows: the list is refilled first, and the same
  // command on the fresh list offers what the user then sees selected.
  store::TBuchRecord booking;
  EXPECT_FALSE(w->SelectedBooking(booking));
  platform::SendMessage(w->Handle(), platform::WM_LEDGERDELETE);
  EXPECT_TRUE(Exists(c));
  EXPECT_TRUE(Exists(d));
  ASSERT_EQ(w->List()->model()->rowCount(), 4);
  ASSERT_EQ(w->CaretLine().index, d);
  std::vector<std::int32_t> offered;
  responder.ExpectDialog(ledger::kOverwriteResource, platform::IDCANCEL,
                         [&offered](platform::DialogRequest& r) {
                           auto* data = dynamic_cast<ledger::OverwriteDialogData*>(r.data);
                           ASSERT_NE(data, nullptr);
                           offered.push_back(data->run.Current());
                           data->run.Cancel();
                         });
  platform::SendMessage(w->Handle(), platform::WM_LEDGERDELETE);
  EXPECT_EQ(offered, (std::vector<std::int32_t>{d}));

  // A change that keeps the count (a booking moved to another day) refills at the next
  // repaint as well, so a double click afterwards acts on the booking drawn.
  store::TBuchRecord moved = Read(d);
  moved.DATUM = Day(1, 1, 1996);
  ASSERT_TRUE(buch->Update(moved));
  store::ScopedRuntimeErrorTrap trap;
  w->grab();
  QApplication::processEvents();
  ASSERT_TRUE(w->SelectedBooking(booking));
  EXPECT_EQ(booking.INDEX, w->CaretLine().index);
}

}  // namespace
}  // namespace ledger::ui

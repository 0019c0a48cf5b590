#include "ledger/printing/ui/print_bookings_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "payments/pdf_text.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "safety/login.h"
#include "store/booking_fixture.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace ledger::ui {
namespace {

class PrintBookingsDialogTest : public storetest::BookingTest {
protected:
  PrintBookingsDialogTest()
      : m_today(base::TDate{31, 3, 1996}), m_previous(payments::SetPrinterSystem(&m_system)) {
    m_savedUser = safety::CurrentUserRecord();
    safety::UserRecord& user = safety::CurrentUserRecord();
    user.OwnerName = "Erika Mustermann";
    user.OwnerAddress = "Heidestraße 17, 51147 Köln";
    user.AccountCount = 2;
    user.AccountList[0] = {"Girokonto", 0, 1, false};
    user.AccountList[1] = {"Bargeld", 1, 2, false};
    m_accounts.AddAccount(store::NewAccount(store::AccountKind::Current));
    m_accounts.AddAccount(store::NewAccount(store::AccountKind::Cash));
    m_system.SetPdfFileChooser([this](const std::filesystem::path&) { return m_pdf; });
    payments::Printer().ChoosePrinter(
        {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
  }
  ~PrintBookingsDialogTest() override {
    payments::SetPrinterSystem(m_previous);
    safety::CurrentUserRecord() = m_savedUser;
  }

  ledger::StatementSources Sources() {
    return {buch.get(), &safety::CurrentUserRecord(), &m_accounts, &payments::Printer()};
  }
  void Click(TPrintBookingsDialog& dialog, int id) {
    dialog.ControlAs<QAbstractButton>(id)->click();
  }

  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  paymentsui::TQtPrinterSystem m_system{false};
  payments::TPrinterSystem* m_previous;
  store::AccountCollection m_accounts;
  safety::UserRecord m_savedUser;
  std::filesystem::path m_pdf = dir.File("auszug.pdf");
};

TEST_F(PrintBookingsDialogTest, OpensWithSomeAccountsAndTodayAndAllAccountsGreysTheList) {
  ledger::TPrintBookingsLogic logic(Sources());
  TPrintBookingsDialog dialog(nullptr, logic);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Buchungssätze drucken");
  EXPECT_EQ(platform::CurrentHelpContext(), ledger::kPrintBookingsHelpContext);
  EXPECT_TRUE(dialog.IsChecked(ledger::kIdSomeAccounts));
  EXPECT_EQ(dialog.FieldText(ledger::kIdFromDate), "31.03.1996");
  EXPECT_EQ(dialog.FieldText(ledger::kIdToDate), "31.03.1996");
  ASSERT_EQ(dialog.Count(ledger::kIdAccountList), 2);
  EXPECT_EQ(dialog.ItemText(ledger::kIdAccountList, 1), "Bargeld");
  EXPECT_EQ(dialog.ControlAs<QListWidget>(ledger::kIdAccountList)->selectionMode(),
            QAbstractItemView::MultiSelection);
  EXPECT_TRUE(dialog.Control(ledger::kIdAccountList)->isEnabled());

  Click(dialog, ledger::kIdAllAccounts);
  EXPECT_FALSE(dialog.Control(ledger::kIdAccountList)->isEnabled());
  EXPECT_FALSE(dialog.Control(ledger::kIdAccountListLabel)->isEnabled());
  Click(dialog, ledger::kIdSomeAccounts);
  EXPECT_TRUE(dialog.Control(ledger::kIdAccountList)->isEnabled());
}

TEST_F(PrintBookingsDialogTest, OkStaysOpenForABadDateOrNoAccount) {
  ledger::TPrintBookingsLogic logic(Sources());
  TPrintBookingsDialog dialog(nullptr, logic);
  dialog.open();
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("LargeMB", platform::IDOK);
  dialog.SetFieldText(ledger::kIdToDate, "32.13.1996");
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());

  dialog.SetFieldText(ledger::kIdToDate, "31.03.1996");
  responder.ExpectBox(ledger::kNoAccountCaption, ledger::kNoAccountText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(responder.PendingSteps(), 0u);
  EXPECT_FALSE(std::filesystem::exists(m_pdf));
}

TEST_F(PrintBookingsDialogTest, AStatementGoesToThePdfPrinterWithTitleAndPageNumbers) {
  for (int i = 0; i < 40; ++i) {
    const std::int32_t index = Add(i % 2, Day(1 + i % 28, 3, 1996), 10.0 + i);
    store::TBuchRecord b = Read(index);
    b.KATNAME = "Kategorie " + std::to_string(i);
    b.EMPFNAME = "Empfänger";
    b.BUCHTEXT = "Text";
    ASSERT_TRUE(buch->Update(b));
  }
  ledger::TPrintBookingsLogic logic(Sources());
  TPrintBookingsDialog dialog(nullptr, logic);
  dialog.open();
  dialog.SetFieldText(ledger::kIdFromDate, "01.03.1996");
  Click(dialog, ledger::kIdAllAccounts);
  testsupport::ScriptedResponder responder;
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(logic.LastResult(), ledger::StatementResult::kPrinted);
  EXPECT_TRUE(responder.Shown().empty());

  ASSERT_TRUE(std::filesystem::exists(m_pdf));
  ASSERT_GE(paymentstest::PdfPageCount(m_pdf), 2);
  const std::string first = paymentstest::PdfPageText(m_pdf, 1);
  const std::string second = paymentstest::PdfPageText(m_pdf, 2);
  EXPECT_NE(first.find("Datum"), std::string::npos) << first;
  EXPECT_NE(first.find("Girokonto"), std::string::npos) << first;
  EXPECT_NE(first.find("Seite: 1"), std::string::npos) << first;
  EXPECT_NE(second.find("Kontoauszug vom:"), std::string::npos) << second;
  EXPECT_NE(second.find("Seite: 2"), std::string::npos) << second;
  EXPECT_NE(second.find("Erika Mustermann"), std::string::npos) << second;
}

}  // namespace
}  // namespace ledger::ui

/*
 * Drives the exemption order list and its change dialog through their control ids, with message
 * boxes and nested dialogs answered by a scripted responder. Most list tests first write FSA.DAT
 * into a temporary folder, open the dialog on it, and compare the file's bytes after OK or Cancel.
 * Changes are held in memory until OK. The sums are measured against two limits, 12,200 for
 * married and 6,100 for single persons, and only exceeding the higher one leads to a question.
 */
#include "calculators/ui/exemption_order_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stream_registry.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "shell/command_registry.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators::ui {
namespace {

// Plain input for WriteOrders, so that a test can state its stored orders as a short table.
struct Order {
  const char* bank;
  double code;
  double exempted;
  double interest;
};

class ExemptionOrderDialogsTest : public ::testing::Test {
protected:
  ExemptionOrderDialogsTest() { RegisterExemptionOrderTypes(base::StreamRegistry()); }

  // Writes the orders through the real list class, which gives the file the format the dialog
  // loads. It must run before the dialog is opened. The helper returns void because the ASSERT
  // macros need that; a failed one leaves only this helper.
  void WriteOrders(const std::vector<Order>& orders) {
    ExemptionOrderList list;
    for (const Order& o : orders) {
      ExemptionOrder order(o.bank, o.code);
      order.Exempted = o.exempted;
      order.Interest = o.interest;
      ASSERT_TRUE(list.Append(order));
    }
    ASSERT_TRUE(list.Save());
  }

  static void Click(TExemptionOrdersDialog& dialog, int id) {
    dialog.ControlAs<QPushButton>(id)->click();
  }

  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(ExemptionOrderDialogsTest, ListShowsEveryOrderWithTotalsAndRemainders) {
  // The two amounts add up to 12,200 exactly. That leaves 0 of the married limit and 6,100 -
  // 12,200 = -6,100 of the single one, so a negative single remainder alone raises no question.
  WriteOrders(
      {{"Sparkasse Köln", 37050198.0, 6000.0, 120.5}, {"Volksbank", 37069520.0, 6200.0, 0}});
  const std::vector<std::uint8_t> file = m_dir.ReadFile("FSA.DAT");
  testsupport::ScriptedResponder responder;
  TExemptionOrdersDialog dialog(nullptr);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Freistellungsaufträge");
  EXPECT_EQ(platform::CurrentHelpContext(), kListHelpContext);
  ASSERT_EQ(dialog.Count(kIdOrderList), 2);
  EXPECT_EQ(dialog.ItemText(kIdOrderList, 0), ExemptionOrderLine(*dialog.Orders().At(0)));
  EXPECT_NE(dialog.ItemText(kIdOrderList, 1).find("6.200,00"), std::string::npos);
  EXPECT_EQ(dialog.CurSel(kIdOrderList), 0);
  EXPECT_TRUE(dialog.Control(kIdChange)->isEnabled());
  EXPECT_EQ(dialog.Text(kIdTotalExempted), "12.200,00");
  EXPECT_EQ(dialog.Text(kIdTotalInterest), "120,50");
  EXPECT_EQ(dialog.Text(kIdMarriedRemainder), "0,00");
  EXPECT_EQ(dialog.Text(kIdSingleRemainder), "-6.100,00");

  // Exactly at the limit for married persons: OK asks nothing and writes the file.
  std::filesystem::remove(m_dir.File("FSA.DAT"));
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), file);
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(ExemptionOrderDialogsTest, OrdersAboveTheLimitAskBeforeTheyAreWritten) {
  // One cent above the married limit is the smallest amount that must bring up the question.
  WriteOrders({{"Sparkasse", 37050198.0, 12200.01, 0}});
  const std::vector<std::uint8_t> file = m_dir.ReadFile("FSA.DAT");
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(kLimitCaption, kLimitQuestion, platform::IDNO);
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Text(kIdMarriedRemainder), "-0,01");
  // The file is removed so that its absence after No shows that nothing was written, and its
  // return after Yes shows that it was.
  std::filesystem::remove(m_dir.File("FSA.DAT"));

  Click(dialog, platform::IDOK);
  // No returns to the open dialog with the orders intact, so the user can lower an amount or click
  // OK again, which asks again.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(m_dir.Exists("FSA.DAT"));
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Question);
  EXPECT_EQ(responder.Last().buttons, platform::BoxButtons::YesNo);

  responder.ExpectBox(kLimitCaption, kLimitQuestion, platform::IDYES);
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), file);
}

TEST_F(ExemptionOrderDialogsTest, AnOrderFileThatCannotBeWrittenIsToldAndKeptAsItWas) {
  WriteOrders({{"Sparkasse", 37050198.0, 100.0, 0}});
  const std::vector<std::uint8_t> file = m_dir.ReadFile("FSA.DAT");
  // A folder in the place of the new file: the save cannot create it.
  std::filesystem::create_directory(m_dir.File("FSA.DAT~new"));
  testsupport::ScriptedResponder responder;
  // The answer is queued without an expected text, because the caption and parts of the message
  // are checked afterwards.
  responder.Answer(platform::IDOK);
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  Click(dialog, platform::IDOK);
  ASSERT_EQ(responder.Shown().size(), 1u);
  EXPECT_EQ(responder.Last().caption, "Fehler");
  EXPECT_NE(responder.Last().text.find("FSA.DAT"), std::string::npos) << responder.Last().text;
  EXPECT_NE(responder.Last().text.find("nicht gespeichert"), std::string::npos);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  // The new content goes to a separate file first, so a failure at that step leaves the old orders
  // untouched.
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), file);
}

TEST_F(ExemptionOrderDialogsTest, CancelLeavesTheFileAlone) {
  WriteOrders({{"Sparkasse", 37050198.0, 100.0, 0}});
  const std::vector<std::uint8_t> file = m_dir.ReadFile("FSA.DAT");
  testsupport::ScriptedResponder responder;
  // The entry is changed before Cancel so that memory and file differ; otherwise a wrongly written
  // file would have the same bytes.
  responder.ExpectDialog(kChangeResource, platform::IDOK, [](platform::DialogRequest& request) {
    static_cast<ExemptionOrderEdit*>(request.data)->order.Exempted = 500.0;
  });
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  Click(dialog, kIdChange);
  // The total already shows the accepted change, while the file still holds 100.
  EXPECT_EQ(dialog.Text(kIdTotalExempted), "500,00");
  Click(dialog, platform::IDCANCEL);
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), file);
}

TEST_F(ExemptionOrderDialogsTest, ChangingAnEntryRebuildsTheListAndKeepsItsLine) {
  WriteOrders({{"Sparkasse", 37050198.0, 1000.0, 5.0},
               {"Volksbank", 37069520.0, 2000.0, 7.0},
               {"Postbank", 37010050.0, 0.0, 0.0}});
  testsupport::ScriptedResponder responder;
  std::string shownName;
  double shownCode = 0;
  responder.ExpectDialog(kChangeResource, platform::IDOK, [&](platform::DialogRequest& request) {
    auto* edit = dynamic_cast<ExemptionOrderEdit*>(request.data);
    ASSERT_NE(edit, nullptr);
    shownName = edit->order.BankName;
    shownCode = edit->order.BankCode;
    edit->order.BankName = "Volksbank Köln";
    edit->order.Exempted = 3000.0;
    // The change dialog owns only the name and the amount. The list must keep its stored interest
    // of 7, whatever comes back in this field.
    edit->order.Interest = 999.0;  // not the dialog's to change
  });
  // This second answer waits for the double click further down; answers are used in the order they
  // are queued.
  responder.ExpectDialog(kChangeResource, platform::IDCANCEL, [](platform::DialogRequest& request) {
    static_cast<ExemptionOrderEdit*>(request.data)->order.Exempted = 1.0;
  });
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  dialog.SetCurSel(kIdOrderList, 1);
  Click(dialog, kIdChange);
  EXPECT_EQ(shownName, "Volksbank");
  EXPECT_EQ(shownCode, 37069520.0);
  EXPECT_EQ(dialog.CurSel(kIdOrderList), 1);
  EXPECT_NE(dialog.ItemText(kIdOrderList, 1).find("3.000,00"), std::string::npos);
  EXPECT_NE(dialog.ItemText(kIdOrderList, 1).find("Volksbank Köln"), std::string::npos);
  // The totals are summed again after the change: 1,000 + 3,000 + 0 is 4,000, which leaves 2,100
  // of the single limit. Interest stays at 5 + 7 = 12; taking over the 999 would give 1,004.
  EXPECT_EQ(dialog.Text(kIdTotalExempted), "4.000,00");
  EXPECT_EQ(dialog.Text(kIdTotalInterest), "12,00");
  EXPECT_EQ(dialog.Text(kIdSingleRemainder), "2.100,00");

  // A double click opens the change dialog too; its Cancel changes nothing.
  auto* list = dialog.ControlAs<QListWidget>(kIdOrderList);
  // The window has to be on screen before the row's rectangle is taken, since the mouse events are
  // aimed at its centre.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QRect row = list->visualItemRect(list->item(1));
  // An item view takes a double click only after the press of its first click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
  // Two dialogs in total, one from the button and one from the double click, show that the single
  // click before it opened none.
  EXPECT_EQ(responder.Shown().size(), 2u);
  EXPECT_EQ(dialog.Text(kIdTotalExempted), "4.000,00");

  Click(dialog, platform::IDOK);
  ExemptionOrderList saved;
  ASSERT_EQ(saved.Load(), ExemptionOrderList::LoadResult::kLoaded);
  EXPECT_EQ(saved.At(1)->BankName, "Volksbank Köln");
  EXPECT_EQ(saved.At(1)->Exempted, 3000.0);
  // The reloaded file confirms that the 999 was not merely hidden from the totals.
  EXPECT_EQ(saved.At(1)->Interest, 7.0);
}

// A file that does not exist is a normal start and brings up no box, unlike one that cannot be
// read. Both limits are then fully available.
TEST_F(ExemptionOrderDialogsTest, WithoutOrdersTheChangeButtonIsDisabled) {
  testsupport::ScriptedResponder responder;
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Count(kIdOrderList), 0);
  EXPECT_FALSE(dialog.Control(kIdChange)->isEnabled());
  EXPECT_EQ(dialog.Text(kIdTotalExempted), "0,00");
  EXPECT_EQ(dialog.Text(kIdMarriedRemainder), "12.200,00");
  EXPECT_EQ(dialog.Text(kIdSingleRemainder), "6.100,00");
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(ExemptionOrderDialogsTest, AnUnreadableFileIsReportedAndNeverOverwritten) {
  const std::vector<std::uint8_t> damaged = {50, 0, 2, 0, 100, 0, 10, 0, 0x10, 0x0C, 3};
  m_dir.WriteFile("FSA.DAT", damaged);
  testsupport::ScriptedResponder responder;
  // The message promises that the file stays unchanged, so OK must close the dialog without
  // writing the empty list over it.
  responder.ExpectBox("Fehler",
                      "Die Datei FSA.DAT kann nicht gelesen werden. Die Freistellungsaufträge "
                      "werden als leere Liste gezeigt; die Datei bleibt unverändert.");
  TExemptionOrdersDialog dialog(nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Count(kIdOrderList), 0);
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), damaged);
}

TEST_F(ExemptionOrderDialogsTest, ChangeDialogShowsTheEntryAndReadsNameAndAmount) {
  ExemptionOrder order("Sparkasse Köln", 37050198.0);
  order.Interest = 12.5;
  order.Exempted = 6000.0;
  testsupport::ScriptedResponder responder;
  TExemptionOrderChangeDialog dialog(nullptr, order);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Freistellungsauftrag ändern");
  EXPECT_EQ(platform::CurrentHelpContext(), kChangeHelpContext);
  EXPECT_EQ(dialog.Text(kIdBankName), "Sparkasse Köln");
  EXPECT_EQ(dialog.Text(kIdBankCode), "37050198");
  EXPECT_EQ(dialog.Text(kIdInterest), "12,50");
  EXPECT_EQ(dialog.Text(kIdExempted), "6.000,00");

  struct Case {
    const char* name;
    const char* amount;
    const char* caption;  // the box that refuses the input
  };
  // Each row breaks one rule: the name is missing, the amount is negative, or the number is
  // malformed. The comma is the decimal sign, so "1,234" has three decimal places and is not read
  // as 1,234.
  const Case refused[] = {
      {"", "100", "Fehlende Eingabe"},
      {"Bank", "-5", "Fehler"},
      {"Bank", "1,234", "Falsche Zahleneingabe!"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.amount);
    responder.Answer(platform::IDOK);
    dialog.SetText(kIdBankName, c.name);
    dialog.SetText(kIdExempted, c.amount);
    dialog.ControlAs<QPushButton>(platform::IDOK)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(responder.Last().caption, c.caption);
    // A refused input must leave the order as it was, not even taking over the part that was
    // valid.
    EXPECT_EQ(order.Exempted, 6000.0);
  }

  dialog.SetText(kIdBankName, "  Stadtsparkasse ");
  // The point groups thousands and the comma starts the decimals, so this reads as 1234.5. The
  // blanks around the name are trimmed before it is stored.
  dialog.SetText(kIdExempted, "1.234,5");
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(order.BankName, "Stadtsparkasse");
  EXPECT_EQ(order.Exempted, 1234.5);
  // Interest and bank code are shown in the dialog but come back unchanged.
  EXPECT_EQ(order.Interest, 12.5);
  EXPECT_EQ(order.BankCode, 37050198.0);
}

TEST_F(ExemptionOrderDialogsTest, CommandRunsTheListDialog) {
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog(kListResource, platform::IDCANCEL);
  // The function passes on the dialog's result as it is; the command below does the same with
  // IDOK.
  EXPECT_EQ(ShowExemptionOrders(platform::kNoWindow), platform::IDCANCEL);

  InstallExemptionOrders();
  ASSERT_TRUE(shell::Commands().Has(116));
  responder.ExpectDialog(kListResource, platform::IDOK);
  EXPECT_EQ(shell::Commands().Run(116), platform::IDOK);
  // The registry is shared beyond this test, so the command is taken out again and later tests do
  // not find it.
  shell::Commands().Unregister(116);
}

}  // namespace
}  // namespace calculators::ui

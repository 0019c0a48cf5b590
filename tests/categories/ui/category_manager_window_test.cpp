#include "categories/ui/category_manager_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "categories/manager_fixture.h"
#include "categories/ui/category_tree_list.h"
#include "categories/ui/kat_dialog.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/main_frame.h"
#include "shell/menu_resources.h"
#include "shell/shell_state.h"
#include "support/scripted_responder.h"

namespace categoriestest {
namespace {

using categories::ui::TCategoryManagerWindow;
using categories::ui::TKatDialog;
namespace id = categories::ui::kat_id;

class ManagerWindowTest : public ManagerTest {
protected:
  ManagerWindowTest() {
    previousKat = categories::SetKatTableProvider([this] { return &Kat(); });
  }
  ~ManagerWindowTest() override { categories::SetKatTableProvider(std::move(previousKat)); }
  void SetUp() override {
    Add(0, "A", "Kategorien", 2);
    Add(1, "AA", "Haushalt", 1);
    Add(2, "AAA", "Auto");
    Add(1, "AB", "Firma", 0, 0);
    AccountWithFee(3, "AAA");
  }
  categories::CategoryManagerSources Sources() { return {&Kat(), &Buch(), &accounts}; }
  categories::KatTableProvider previousKat;
};

TEST_F(ManagerWindowTest, ButtonsStandWhereTheLayoutPutsThemAndNewAndDeleteReachKat) {
  TCategoryManagerWindow window(Sources());
  window.show();
  EXPECT_EQ(window.windowTitle().toStdString(), "Kategorien");
  ASSERT_EQ(window.width(), 380);
  const int ids[] = {107, 102, 101, 103, 109};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(ids[i]);
    const QRect r = window.Button(ids[i])->geometry();
    EXPECT_EQ(r, QRect(380 / 2 + i * 74 - 180, window.height() - 60, 64, 40));
  }
  auto* list = window.findChild<QListWidget*>(QStringLiteral("id100"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->geometry(), QRect(0, 0, 380, window.height() - 80));
  ASSERT_EQ(list->count(), 3);  // the root expanded: Firma, Haushalt

  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("KAT", platform::IDOK, [](platform::DialogRequest& request) {
    static_cast<categories::ui::KatDialogData*>(request.data)->record->NAME = "Garten";
  });
  list->setCurrentRow(2);  // Haushalt
  window.Button(102)->click();
  EXPECT_EQ(Category(5)->ALPHAINDEX, "AAB");
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(window.Tree().Nodes().At(2).Sons, 2);

  // Auto, used by the account's fee category: confirmed, then the KATMSG box.
  window.Tree().Toggle(2);
  list->setCurrentRow(window.Manager().LineOf(3));
  responder.ExpectBox(std::string(platform::kProgramTitle), "Kategorie 'Auto' wird gelöscht.");
  responder.ExpectDialog("KATMSG", platform::IDOK);
  window.Button(103)->click();
  EXPECT_FALSE(Category(3));
  EXPECT_EQ(accounts.At(0)->FeeCode, "AA");
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(window.Manager().LineOf(3), -1);

  // The root is neither changed nor deleted: nothing is asked.
  list->setCurrentRow(0);
  window.Button(101)->click();
  window.Button(103)->click();
}

TEST_F(ManagerWindowTest, KatDialogFollowsTheKindTaxAndBudgetRules) {
  // A son of a son: private, the other kind and the tax section disabled.
  store::TKatRecord grandson = *Category(3);
  {
    TKatDialog dialog(nullptr, grandson);
    dialog.open();
    EXPECT_TRUE(dialog.IsChecked(id::kPrivate));
    EXPECT_FALSE(dialog.Control(id::kBusiness)->isEnabled());
    EXPECT_FALSE(dialog.Control(id::kTax15)->isEnabled());
    dialog.EndDialog(platform::IDCANCEL);
  }
  // A business top-level category at 15 %: the other rate only with "anderer:".
  store::TKatRecord firma = *Category(4);
  firma.STEUERSATZ = 15.0;
  TKatDialog dialog(nullptr, firma);
  dialog.open();
  EXPECT_TRUE(dialog.Control(id::kPrivate)->isEnabled());  // top level: may change
  EXPECT_TRUE(dialog.IsChecked(id::kTax15));
  EXPECT_FALSE(dialog.Control(id::kTaxValue)->isEnabled());
  dialog.ControlAs<QRadioButton>(id::kTaxOther)->click();
  EXPECT_TRUE(dialog.Control(id::kTaxValue)->isEnabled());
  dialog.SetText(id::kTaxValue, "101");
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehler", "Prozentangabe unzulässig", platform::IDOK);
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  dialog.SetText(id::kTaxValue, "16");

  dialog.SetText(id::kBudgetValue, "3,00");
  dialog.ControlAs<QRadioButton>(id::kBudgetFixed)->click();
  EXPECT_EQ(dialog.Text(id::kBudgetValue), "");  // emptied
  EXPECT_TRUE(dialog.Control(id::kBudgetValue)->isEnabled());
  responder.ExpectBox("Fehlende Eingabe", "An dieser Stelle muß etwas eingegeben werden!");
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  dialog.SetText(id::kBudgetValue, "-5");
  responder.ExpectBox("Fehler", "Negative Zahlangabe unzulässig", platform::IDOK);
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  dialog.SetText(id::kBudgetValue, "12,50");
  dialog.Check(id::kTaxRelevant);
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  EXPECT_EQ(firma.STEUERSATZ, 16.0);
  EXPECT_EQ(firma.BUDGETART, 2);
  EXPECT_EQ(firma.BUDGET, 12.5);
  EXPECT_EQ(firma.STEUERRELEVANT, 1);
}

TEST_F(ManagerWindowTest, TheFrameOpensOneManagerAndOffersItsCommandsWhileItIsOpen) {
  categories::ui::InstallCategoryManager([this] { return Sources(); });
  shell::TMainFrame frame(shell::ProgramMenu(), {});
  frame.show();
  platform::SetFrameWindow(frame.Handle());
  ASSERT_TRUE(frame.IsItemEnabled(shell::kCmdCategoryWindow));
  EXPECT_TRUE(frame.IsButtonEnabled(7));
  EXPECT_FALSE(frame.IsItemEnabled(shell::kCmdNewCategory));

  frame.RunCommand(shell::kCmdCategoryWindow);
  TCategoryManagerWindow* window = TCategoryManagerWindow::Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(shell::State().categoryWindow, window->Handle());
  EXPECT_FALSE(frame.IsItemEnabled(shell::kCmdCategoryWindow));
  EXPECT_FALSE(frame.IsButtonEnabled(7));
  for (const int id : {shell::kCmdNewCategory, shell::kCmdChangeCategory, shell::kCmdDeleteCategory,
                       shell::kCmdPrintCategories}) {
    EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  }
  // Command 109 presses the window's change button: the root selected does nothing.
  window->Tree().Refill(0);
  frame.RunCommand(shell::kCmdChangeCategory);

  platform::SendMessage(window->Handle(), platform::WM_CLOSE);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TCategoryManagerWindow::Open(), nullptr);
  EXPECT_EQ(shell::State().categoryWindow, platform::kNoWindow);
  EXPECT_TRUE(frame.IsItemEnabled(shell::kCmdCategoryWindow));
  EXPECT_TRUE(frame.IsButtonEnabled(7));
  EXPECT_FALSE(frame.IsItemEnabled(shell::kCmdNewCategory));

  // Simulation mode offers the manager too; ending the mode closes it before the data set
  // is put back, so that the window holds no table and writes no Tree.Dat afterwards.
  bool endedWithWindowClosed = false;
  shell::FrameHooks().startSimulation = [] { return 1; };
  shell::FrameHooks().endSimulation = [&endedWithWindowClosed] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endedWithWindowClosed = TCategoryManagerWindow::Open() == nullptr;
  };
  frame.ToggleSimulation();
  ASSERT_TRUE(shell::State().simulationMode);
  frame.RunCommand(shell::kCmdCategoryWindow);
  ASSERT_NE(TCategoryManagerWindow::Open(), nullptr);
  frame.ToggleSimulation();
  EXPECT_TRUE(endedWithWindowClosed);
  EXPECT_TRUE(frame.IsItemEnabled(shell::kCmdCategoryWindow));
  shell::FrameHooks().startSimulation = {};
  shell::FrameHooks().endSimulation = {};

  platform::SetFrameWindow(platform::kNoWindow);
  for (const int id : {shell::kCmdCategoryWindow, shell::kCmdNewCategory, shell::kCmdChangeCategory,
                       shell::kCmdDeleteCategory, shell::kCmdPrintCategories}) {
    shell::Commands().Unregister(id);
  }
}

}  // namespace
}  // namespace categoriestest

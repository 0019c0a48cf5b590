/*
 * Drives the category picker through its real controls and checks both what it shows and what it
 * hands on. Data() points each dialog at the fixture's choice and at a RecordingWindow. In split
 * mode an OK click sends a WM_CATEGORYCHOSEN message, which the answerer copies into parts, while
 * the choice mode test reads the result from choice. The categories come from a process-wide table
 * provider, which the fixture has to install before a dialog is made and put back afterwards.
 */
#include "categories/ui/kat_man_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "base/stream_registry.h"
#include "categories/kat_fixture.h"
#include "categories/tree_file.h"
#include "categories/ui/category_tree_list.h"
#include "safety/login.h"
#include "safety/user_record.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"

namespace categoriestest {
namespace {

using categories::CategoryChoice;
using categories::CategoryPickerData;
using categories::PickerMode;
using categories::ui::TKatManDialog;

class KatManDialogTest : public KatTest {
protected:
  KatManDialogTest() {
    categories::RegisterCategoryTypes(base::StreamRegistry());
    // The lambda holds this and looks up database at each call, so it must not stay installed once
    // the fixture is gone.
    previousKat = categories::SetKatTableProvider([this] { return &database->Kat(); });
  }
  // Runs before the KatTest part is torn down, so the provider is gone while its table still
  // stands. The setting is reset here because one test turns it on and a later one expects a new
  // tree.
  ~KatManDialogTest() override {
    categories::SetKatTableProvider(std::move(previousKat));
    safety::CurrentUserRecord().KeepCategoryTree = false;
  }
  void SetUp() override {
    KatTest::SetUp();
    // Rows are numbered from 1 as they are added: Kategorien 1, Zins 2, Auto 3, Bank 4, Reparatur
    // 5. The first argument is the parent's number, so Reparatur, added with 3, lies beneath Auto.
    Add(0, "A", "Kategorien", 3);
    Add(1, "AA", "Zins");
    Add(1, "AB", "Auto", 1);
    Add(1, "AC", "Bank");
    Add(3, "ABA", "Reparatur");
    // Every part the picker sends is copied here: the buffer holds the next part later.
    receiver.SetAnswerer([this](const testsupport::ReceivedMessage& m) {
      // Only this message is known to carry the address of a CategoryChoice in lParam, so the cast
      // has to stay behind this check.
      if (m.message == platform::WM_CATEGORYCHOSEN) {
        parts.push_back(*reinterpret_cast<const CategoryChoice*>(m.lParam));
      }
      return platform::LResult{0};
    });
  }

  CategoryPickerData Data(PickerMode mode, double total) {
    CategoryPickerData data;
    data.mode = mode;
    data.total = total;
    data.choice = &choice;
    data.receiver = receiver.Handle();
    return data;
  }
  // click() runs the button's handlers before it returns, so the caller can check the outcome on
  // the next line.
  static void Ok(TKatManDialog& dialog) { dialog.ControlAs<QPushButton>(platform::IDOK)->click(); }

  categories::KatTableProvider previousKat;
  testsupport::RecordingWindow receiver;
  std::vector<CategoryChoice> parts;
  CategoryChoice choice;
};

TEST_F(KatManDialogTest, SplitModeTakesThirtyThenTheRestOfSeventyAndCloses) {
  CategoryPickerData data = Data(PickerMode::kSplit, 100.0);
  TKatManDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  // open() returns at once, where exec() would block the test in its own event loop.
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Kategorienmanager");
  EXPECT_EQ(dialog.Text(categories::kIdTotal), "100,00");
  EXPECT_EQ(dialog.Text(categories::kIdSingle), "100,00");
  EXPECT_EQ(dialog.Text(categories::kIdTotalLabel), "Gesamtbetrag :");
  EXPECT_GE(dialog.minimumWidth(), 265);
  EXPECT_GE(dialog.minimumHeight(), 338);
  // A new Tree.Dat: the root expanded with its sons in name order, the root selected.
  ASSERT_EQ(dialog.Count(categories::kIdPickerTree), 4);
  // Name order gives Kategorien, Auto, Bank, Zins, though Zins was added first. Reparatur is not
  // among the four lines because Auto is still folded.
  EXPECT_EQ(dialog.ItemText(categories::kIdPickerTree, 1), "Auto");
  EXPECT_EQ(dialog.CurSel(categories::kIdPickerTree), 0);

  dialog.SetCurSel(categories::kIdPickerTree, 1);
  dialog.SetText(categories::kIdSingle, "30");
  Ok(dialog);
  // 30 of 100 leaves a rest, so the part is Partial, not Final, and the picker stays open. The
  // rest of 70 becomes both the new total and the next proposed amount.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].Name, "Auto");
  EXPECT_EQ(parts[0].Index, 3);
  EXPECT_EQ(parts[0].Amount, 30.0);
  EXPECT_TRUE(parts[0].Partial);
  EXPECT_FALSE(parts[0].Final);
  EXPECT_EQ(dialog.Text(categories::kIdTotal), "70,00");
  EXPECT_EQ(dialog.Text(categories::kIdSingle), "70,00");
  EXPECT_EQ(dialog.Text(categories::kIdTotalLabel), "RestBetrag:");

  dialog.SetCurSel(categories::kIdPickerTree, 3);
  // The amount is left at the proposed 70,00, so this click takes the whole rest. Nothing remains,
  // which makes the part Final and closes the dialog with IDOK.
  Ok(dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDOK);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].Name, "Zins");
  EXPECT_EQ(parts[1].Amount, 70.0);
  EXPECT_TRUE(parts[1].Final);
}

TEST_F(KatManDialogTest, ABadAmountKeepsThePickerAsItWas) {
  CategoryPickerData data = Data(PickerMode::kSplit, 100.0);
  TKatManDialog dialog(nullptr, data);
  dialog.open();
  testsupport::ScriptedResponder responder;
  // The answer must be scripted before the click, since nobody is there to give it while the click
  // is being handled.
  responder.Answer(platform::IDOK);
  // The text starts with a valid digit on purpose: reading just the 3 would send a part and lower
  // the total to 97,00.
  dialog.SetText(categories::kIdSingle, "3x");
  Ok(dialog);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(dialog.Text(categories::kIdTotal), "100,00");
}

TEST_F(KatManDialogTest, ChoiceModeHidesTheAmountsAndClosesOnTheFirstOk) {
  CategoryPickerData data = Data(PickerMode::kChoice, 0.0);
  TKatManDialog dialog(nullptr, data);
  dialog.open();
  for (int id = 102; id <= 107; ++id) {
    SCOPED_TRACE(id);
    // isVisible() is false for every child of a hidden dialog, so this tells something only after
    // open().
    EXPECT_FALSE(dialog.Control(id)->isVisible());
  }
  EXPECT_GE(dialog.Control(categories::kIdPickerTree)->minimumHeight(), 233);
  dialog.SetCurSel(categories::kIdPickerTree, 2);
  Ok(dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(choice.Name, "Bank");
  EXPECT_EQ(choice.Index, 4);
  EXPECT_TRUE(choice.Final);
}

TEST_F(KatManDialogTest, ADoubleClickTogglesTheLineAndTheStateIsKeptWhenTheSettingIsOn) {
  safety::CurrentUserRecord().KeepCategoryTree = true;
  {
    // The block destroys the first dialog before the second is made, so the state can reach the
    // second one only through the file.
    CategoryPickerData data = Data(PickerMode::kChoice, 0.0);
    TKatManDialog dialog(nullptr, data);
    dialog.open();
    // The row's rectangle and the mouse events need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.ControlAs<QListWidget>(categories::kIdPickerTree);
    const QRect row = list->visualItemRect(list->item(1));
    // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // Unfolding Auto adds one line to the four, and Reparatur appears right below it at position
    // 2.
    ASSERT_EQ(dialog.Count(categories::kIdPickerTree), 5);
    EXPECT_EQ(dialog.ItemText(categories::kIdPickerTree, 2), "Reparatur");
    EXPECT_EQ(dialog.CurSel(categories::kIdPickerTree), 1);
    // Closing by Cancel is enough: the tree state is written without an OK.
    dialog.ControlAs<QPushButton>(platform::IDCANCEL)->click();
  }
  // The picker's tree was written when it closed; the next one opens as it was left.
  ASSERT_TRUE(dir.Exists("TREE.DAT"));
  CategoryPickerData data = Data(PickerMode::kChoice, 0.0);
  TKatManDialog again(nullptr, data);
  again.open();
  EXPECT_EQ(again.Count(categories::kIdPickerTree), 5);
  EXPECT_EQ(again.CurSel(categories::kIdPickerTree), 1);
}

TEST_F(KatManDialogTest, ADropTakesAPartForTheWindowUnderTheMouseAndLeavesThePickerOpen) {
  testsupport::RecordingWindow dropTarget;
  std::vector<CategoryChoice> dropped;
  dropTarget.SetAnswerer([&dropped](const testsupport::ReceivedMessage& m) {
    dropped.push_back(*reinterpret_cast<const CategoryChoice*>(m.lParam));
    return platform::LResult{0};
  });
  CategoryPickerData data = Data(PickerMode::kSplit, 50.0);
  TKatManDialog dialog(nullptr, data);
  dialog.open();
  dialog.SetCurSel(categories::kIdPickerTree, 2);
  dialog.SetText(categories::kIdSingle, "20");
  // What the tree list posts to its parent when a line is released over another window.
  dialog.Send(platform::WM_CATEGORYCHOSEN, dropTarget.Handle(),
              reinterpret_cast<platform::LParam>(&choice));
  EXPECT_TRUE(dialog.isVisible());
  // The part went to the drop target alone. The picker's own receiver gets nothing, yet the total
  // still falls from 50 to 30.
  EXPECT_TRUE(parts.empty());
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].Name, "Bank");
  EXPECT_EQ(dropped[0].Amount, 20.0);
  EXPECT_TRUE(dropped[0].Partial);
  EXPECT_EQ(dialog.Text(categories::kIdTotal), "30,00");
}

}  // namespace
}  // namespace categoriestest

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "categories/category_picker.h"
#include "ledger/window/ui/selection_dialog.h"
#include "platform/clock.h"
#include "platform/message_layer.h"
#include "platform/window_messages.h"
#include "safety/account_chooser.h"
#include "safety/login.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace ledger::ui {
namespace {

using namespace ledger::selection_ids;

class SelectionDialogTest : public ::testing::Test {
protected:
  SelectionDialogTest() : m_today(base::TDate{15, 6, 1996}) {
    m_saved = safety::CurrentUserRecord();
    safety::UserRecord& user = safety::CurrentUserRecord();
    user.AccountCount = 2;
    user.AccountList[0] = {"Girokonto", 4, 1, false};
    user.AccountList[1] = {"Bargeld", 7, 2, false};
  }
  ~SelectionDialogTest() override { safety::CurrentUserRecord() = m_saved; }

  platform::ScopedToday m_today;
  safety::UserRecord m_saved;
  testsupport::ScriptedResponder m_responder;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(SelectionDialogTest, TheDefaultsGiveTheWholeYearOfEveryAccount) {
  SelectionDialogData data;
  TKontoAnzDlg dialog(nullptr, data);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle().toStdString(), ledger::kSelectionCaption);
  EXPECT_EQ(dialog.Text(kFrom), "01.01.1996");
  EXPECT_EQ(dialog.Text(kTo), "31.12.1996");
  EXPECT_TRUE(dialog.IsChecked(kAllAccounts));
  EXPECT_TRUE(dialog.IsChecked(kAllCategories));
  EXPECT_TRUE(dialog.IsChecked(kExecutionAll));
  dialog.ControlAs<QRadioButton>(kFirstExecution + 2)->click();  // "Disketten- Clearing"
  dialog.Check(kOnlySplit);
  EXPECT_TRUE(dialog.Command(platform::IDOK));
  EXPECT_EQ(data.choice.from, (base::TDate{1, 1, 1996}));
  EXPECT_EQ(data.choice.to, (base::TDate{31, 12, 1996}));
  EXPECT_EQ(data.choice.execution, std::optional<std::uint8_t>(2));
  EXPECT_TRUE(data.choice.onlySplit);
  EXPECT_FALSE(data.choice.account.has_value());
  EXPECT_DOUBLE_EQ(data.choice.minAmount, ledger::kDefaultMinAmount);
}

TEST_F(SelectionDialogTest, OneAccountIsChosenInEinzelKtoAndCancellingReturnsToAlle) {
  SelectionDialogData data;
  TKontoAnzDlg dialog(nullptr, data);
  dialog.show();
  QApplication::processEvents();
  m_responder.ExpectDialog("Einzel_Kto", platform::IDOK, [](platform::DialogRequest& r) {
    auto* chooser = dynamic_cast<safety::AccountChooserData*>(r.data);
    ASSERT_NE(chooser, nullptr);
    chooser->selectedLine = 1;
  });
  dialog.ControlAs<QRadioButton>(kOneAccount)->click();
  EXPECT_EQ(dialog.Text(kOneAccount), "Bargeld");
  EXPECT_TRUE(dialog.IsChecked(kOneAccount));
  EXPECT_TRUE(dialog.Command(platform::IDOK));
  EXPECT_EQ(data.choice.account, std::optional<std::int32_t>(7));

  m_responder.ExpectDialog("Einzel_Kto", platform::IDCANCEL);
  dialog.ControlAs<QRadioButton>(kOneAccount)->click();
  EXPECT_EQ(dialog.Text(kOneAccount), "einzelnes");
  EXPECT_TRUE(dialog.IsChecked(kAllAccounts));
}

TEST_F(SelectionDialogTest, AChosenOrDroppedCategoryNamesTheRadioAndItsCodeFilters) {
  SelectionDialogData data;
  data.categoryCode = [](std::int32_t index) -> std::optional<std::string> {
    if (index == 13) return std::string("AABA");
    return std::nullopt;
  };
  TKontoAnzDlg dialog(nullptr, data);
  dialog.show();
  QApplication::processEvents();
  m_responder.ExpectDialog("Kat_Man", platform::IDOK, [](platform::DialogRequest& r) {
    auto* picker = dynamic_cast<categories::CategoryPickerData*>(r.data);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, categories::PickerMode::kChoice);
    picker->choice->Index = 13;
    picker->choice->Name = "Lebensmittel";
  });
  dialog.ControlAs<QRadioButton>(kOneCategory)->click();
  EXPECT_EQ(dialog.Text(kOneCategory), "Lebensmittel");
  EXPECT_TRUE(dialog.Command(platform::IDOK));
  EXPECT_EQ(data.choice.categoryCode, std::optional<std::string>("AABA"));

  // A category whose code cannot be read, dropped from the tree: back to "alle".
  categories::CategoryChoice dropped;
  dropped.Index = 99;
  dropped.Name = "Verloren";
  platform::SendMessage(dialog.Handle(), platform::WM_CATEGORYCHOSEN, 0,
                        reinterpret_cast<platform::LParam>(&dropped));
  EXPECT_EQ(dialog.Text(kOneCategory), "einzelne");
  EXPECT_TRUE(dialog.IsChecked(kAllCategories));
}

}  // namespace
}  // namespace ledger::ui

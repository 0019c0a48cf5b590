#include "ledger/accounts/ui/manager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "datexj/tan_file.h"
#include "datexj/ui/tan_dialogs.h"
#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/deletion.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/ui/category_list.h"
#include "ledger/accounts/ui/pages.h"
#include "platform/message_boxes.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/shell_state.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

namespace mid = ledger::manager_id;
namespace gid = ledger::general_id;
namespace page = ledger::page_id;

class AccountManagerTest : public AccountDataTest {
protected:
  void SetUp() override {
    AccountDataTest::SetUp();
    ledger::ui::InstallAccountManagement({});
  }

  // Runs `action` on the open modal dialog of `resource` as soon as it shows.
  static void When(const std::string& resource, std::function<void(qtplatform::TDialog&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, [timer, resource, action] {
      auto* dialog = dynamic_cast<qtplatform::TDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->ResourceName() != resource || !dialog->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      action(*dialog);
    });
    timer->start();
  }
  static void Press(qtplatform::TDialog& dialog, int id) { dialog.Command(id); }
};

TEST_F(AccountManagerTest, FiftiethAccountDisablesInsertAndCashIsNeverDeletable) {
  for (int i = 1; i < 49; ++i) AddAccount(Current("Konto " + std::to_string(i), i, 37050198));
  ledger::ui::TAccountManagerDialog manager(nullptr, *data, *kat);
  manager.open();
  ASSERT_EQ(manager.Count(mid::kList), 49);
  EXPECT_EQ(manager.CurSel(mid::kList), -1);
  EXPECT_TRUE(manager.Control(mid::kInsert)->isEnabled());
  EXPECT_FALSE(manager.Control(mid::kEdit)->isEnabled());
  EXPECT_FALSE(manager.Control(mid::kDelete)->isEnabled());

  manager.SetCurSel(mid::kList, 0);  // the cash account
  EXPECT_TRUE(manager.Control(mid::kEdit)->isEnabled());
  EXPECT_FALSE(manager.Control(mid::kDelete)->isEnabled());
  manager.SetCurSel(mid::kList, 1);
  EXPECT_TRUE(manager.Control(mid::kDelete)->isEnabled());

  testsupport::ScriptedResponder responder;
  responder.ExpectDialog(ledger::kGeneralPageResource, platform::IDOK,
                         [](platform::DialogRequest& request) {
                           auto* pages = dynamic_cast<ledger::ui::AccountPagesData*>(request.data);
                           ASSERT_NE(pages, nullptr);
                           pages->account = Current("Fünfzig", 50, 37050198);
                         });
  static_cast<QPushButton*>(manager.Control(mid::kInsert))->click();
  ASSERT_EQ(manager.Count(mid::kList), 50);
  EXPECT_EQ(manager.ItemText(mid::kList, 49), "Fünfzig");
  EXPECT_EQ(manager.CurSel(mid::kList), 49);
  EXPECT_EQ(user.AccountCount, 50);
  EXPECT_FALSE(manager.Control(mid::kInsert)->isEnabled());
  EXPECT_TRUE(manager.Control(mid::kDelete)->isEnabled());

  // Deleting one makes room again.
  responder.Answer(platform::IDOK);
  static_cast<QPushButton*>(manager.Control(mid::kDelete))->click();
  EXPECT_EQ(manager.Count(mid::kList), 49);
  EXPECT_EQ(manager.CurSel(mid::kList), -1);
  EXPECT_TRUE(manager.Control(mid::kInsert)->isEnabled());
  EXPECT_FALSE(manager.Control(mid::kEdit)->isEnabled());
  EXPECT_TRUE(accounts.At(49)->IsDeleted());
}

// Enter goes on to the next page while ">>" is the page's visible button, and a secret
// account's password row, shown and hidden again, leaves the page as high as before.
TEST_F(AccountManagerTest, EnterGoesOnAndThePageShrinksBackAfterTheSecretKind) {
  qtplatform::QtResponder qt;
  platform::Responder* previous = platform::SetResponder(&qt);
  int before = 0;
  int secret = 0;
  int after = 0;
  bool interestPage = false;
  When(ledger::kGeneralPageResource, [&](qtplatform::TDialog& d) {
    before = d.height();
    Press(d, gid::kKindSecret);
    QCoreApplication::sendPostedEvents();
    secret = d.height();
    Press(d, gid::kKindCurrent);
    QCoreApplication::sendPostedEvents();
    after = d.height();
    d.SetText(gid::kName, "Sparkasse Giro");
    d.SetText(gid::kAccountNo, "1234567806");
    d.SetText(gid::kBankCode, "37050198");
    d.SetText(gid::kBankName, "Sparkasse KölnBonn");
    d.SetText(gid::kBalance, "100,00");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &enter);
    // The chain ran inside the key press; a page still open means Enter did nothing.
    if (d.isVisible()) {
      ADD_FAILURE() << "Enter did not go on to the next page";
      Press(d, platform::IDCANCEL);
    }
  });
  When(ledger::kInterestPageResource, [&](qtplatform::TDialog& d) {
    interestPage = true;
    Press(d, platform::IDCANCEL);
  });
  std::int32_t number = 0;
  EXPECT_EQ(ledger::ui::NewAccountDialog(platform::kNoWindow, *data, *kat, number),
            platform::IDCANCEL);
  platform::SetResponder(previous);
  EXPECT_TRUE(interestPage);
  EXPECT_GE(secret, before);
  EXPECT_EQ(after, before);
}

TEST_F(AccountManagerTest, CancelOnTheFeePageLeavesTheOldName) {
  const std::int32_t number = AddAccount(Current("Giro", 4711, 37050198));
  qtplatform::QtResponder qt;
  platform::Responder* previous = platform::SetResponder(&qt);
  When(ledger::kGeneralPageResource, [](qtplatform::TDialog& d) {
    EXPECT_EQ(d.Text(gid::kName), "Giro");
    EXPECT_FALSE(d.Control(page::kOk)->isVisibleTo(&d));
    d.SetText(gid::kName, "Gehalt");
    Press(d, page::kNext);
  });
  When(ledger::kInterestPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kFeePageResource, [](qtplatform::TDialog& d) {
    EXPECT_TRUE(d.Control(page::kOk)->isVisibleTo(&d));
    EXPECT_FALSE(d.Control(page::kNext)->isVisibleTo(&d));
    Press(d, platform::IDCANCEL);
  });
  EXPECT_EQ(ledger::ui::EditAccountDialog(platform::kNoWindow, *data, *kat, number),
            platform::IDCANCEL);
  platform::SetResponder(previous);
  EXPECT_EQ(accounts.At(number)->Name, "Giro");
  EXPECT_EQ(user.AccountList[1].Name, "Giro");
}

TEST_F(AccountManagerTest, TheFeePageOfADatexJAccountGoesOnToItsTanList) {
  store::Account giro = Current("Giro", 4711, 37050198);
  giro.DatexJ = true;
  const std::int32_t number = AddAccount(giro);
  qtplatform::QtResponder qt;
  platform::Responder* previous = platform::SetResponder(&qt);
  When(ledger::kGeneralPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kInterestPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kFeePageResource, [](qtplatform::TDialog& d) {
    EXPECT_FALSE(d.Control(page::kOk)->isVisibleTo(&d));
    EXPECT_TRUE(d.Control(page::kNext)->isVisibleTo(&d));
    When(datexj::ui::kTanListResource, [](qtplatform::TDialog& tans) {
      EXPECT_EQ(tans.Text(datexj::ui::tan_id::kAccount), "0000000004711");
      EXPECT_EQ(tans.Text(datexj::ui::tan_id::kBankCode), "370 501 98");
      dynamic_cast<datexj::ui::TTanListDialog&>(tans).Enter("123456");
      Press(tans, platform::IDOK);
    });
    Press(d, page::kNext);
  });
  EXPECT_EQ(ledger::ui::EditAccountDialog(platform::kNoWindow, *data, *kat, number),
            platform::IDOK);
  EXPECT_EQ(datexj::TanCount(*accounts.At(number)), 1);

  // In simulation mode the TAN list stays out of reach.
  shell::State().simulationMode = true;
  When(ledger::kGeneralPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kInterestPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kFeePageResource, [](qtplatform::TDialog& d) {
    EXPECT_TRUE(d.Control(page::kOk)->isVisibleTo(&d));
    EXPECT_FALSE(d.Control(page::kNext)->isVisibleTo(&d));
    Press(d, page::kOk);
  });
  EXPECT_EQ(ledger::ui::EditAccountDialog(platform::kNoWindow, *data, *kat, number),
            platform::IDOK);
  shell::State().simulationMode = false;
  platform::SetResponder(previous);
}

TEST_F(AccountManagerTest, OkOnTheLastPageStoresTheNewAccountThroughEveryPage) {
  qtplatform::QtResponder qt;
  platform::Responder* previous = platform::SetResponder(&qt);
  When(ledger::kGeneralPageResource, [](qtplatform::TDialog& d) {
    d.SetText(gid::kName, "Sparkasse Giro");
    d.SetText(gid::kAccountNo, "123456");
    d.SetText(gid::kBankCode, "37050198");
    d.SetText(gid::kBankName, "Sparkasse KölnBonn");
    d.SetText(gid::kBalance, "2.500,00");
    Press(d, page::kNext);
  });
  When(ledger::kInterestPageResource, [](qtplatform::TDialog& d) {
    Press(d, ledger::interest_id::kPeriodFirst + 2);  // quarterly
    d.SetText(ledger::interest_id::kRateZero, "0,5");
    d.SetText(ledger::interest_id::kAmountZero - 1, "3.000,00");
    d.SetText(ledger::interest_id::kRateZero - 1, "12");
    d.SetText(ledger::interest_id::kRateZero - 2, "16");
    Press(d, page::kNext);
  });
  When(ledger::kFeePageResource, [](qtplatform::TDialog& d) { Press(d, page::kOk); });
  std::int32_t number = 0;
  EXPECT_EQ(ledger::ui::NewAccountDialog(platform::kNoWindow, *data, *kat, number), platform::IDOK);
  platform::SetResponder(previous);
  ASSERT_EQ(number, 1);
  const store::Account& a = *accounts.At(1);
  EXPECT_EQ(a.Name, "Sparkasse Giro");
  EXPECT_EQ(a.AccountNo, 123456);
  EXPECT_EQ(a.InterestPeriod, 3);
  EXPECT_EQ(a.Tier(-1), (store::InterestTier{-3000, 12}));
  EXPECT_EQ(user.AccountList[1].Name, "Sparkasse Giro");
  EXPECT_EQ(Read(1).SOLLHABEN, 2500);
  store::AccountCollection onDisk;
  ASSERT_TRUE(onDisk.LoadAccounts());
  EXPECT_EQ(onDisk.At(1)->Tier(-1).Amount, -3000);
}

TEST_F(AccountManagerTest, SecretAccountAsksItsPasswordBeforeEditOrDelete) {
  store::Account secret = store::NewAccount(store::AccountKind::Secret);
  secret.Name = "Tresor";
  secret.OpeningBalance = 0;
  const std::int32_t number = AddAccount(secret);
  EXPECT_TRUE(user.AccountList[1].Secret);
  ledger::ui::TAccountManagerDialog manager(nullptr, *data, *kat);
  manager.open();
  manager.SetCurSel(mid::kList, 1);

  // A wrong or cancelled password changes nothing and asks nothing more.
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("KtoPass_Dlg", platform::IDCANCEL);
  static_cast<QPushButton*>(manager.Control(mid::kDelete))->click();
  responder.ExpectDialog("KtoPass_Dlg", platform::IDCANCEL);
  static_cast<QPushButton*>(manager.Control(mid::kEdit))->click();
  EXPECT_FALSE(accounts.At(number)->IsDeleted());
  EXPECT_EQ(manager.Count(mid::kList), 2);

  // With the password confirmed the deletion goes on to its question.
  responder.ExpectDialog("KtoPass_Dlg", platform::IDOK);
  responder.ExpectBox(std::string(platform::kProgramTitle), ledger::DeleteConfirmText("Tresor"),
                      platform::IDOK);
  static_cast<QPushButton*>(manager.Control(mid::kDelete))->click();
  EXPECT_TRUE(accounts.At(number)->IsDeleted());
  EXPECT_EQ(manager.Count(mid::kList), 1);
  EXPECT_EQ(user.AccountCount, 1);
}

TEST_F(AccountManagerTest, CategoryButtonsChooseFromThePlainListWithoutThePicker) {
  ledger::ui::CategoryListData list(*kat);
  ledger::ui::TCategoryListDialog dialog(nullptr, list);
  dialog.open();
  ASSERT_EQ(dialog.Count(ledger::ui::kIdCategoryList), 4);
  EXPECT_EQ(dialog.ItemText(ledger::ui::kIdCategoryList, 0), "Allgemein");
  EXPECT_EQ(dialog.ItemText(ledger::ui::kIdCategoryList, 2), "  Gebühren");
  dialog.SetCurSel(ledger::ui::kIdCategoryList, 2);
  dialog.Command(platform::IDOK);
  EXPECT_EQ(list.chosen, 28);

  store::Account savings = Current("Sparbuch", 9, 37050198);
  savings.Kind = store::AccountKind::Savings;
  savings.TransferPrint = false;
  const std::int32_t number = AddAccount(savings);
  qtplatform::QtResponder qt;
  platform::Responder* previous = platform::SetResponder(&qt);
  When(ledger::kGeneralPageResource, [](qtplatform::TDialog& d) { Press(d, page::kNext); });
  When(ledger::kInterestPageResource, [](qtplatform::TDialog& d) {
    {
      testsupport::ScriptedResponder responder;
      responder.ExpectDialog(
          ledger::ui::kCategoryListResource, platform::IDOK, [](platform::DialogRequest& request) {
            static_cast<ledger::ui::CategoryListData*>(request.data)->chosen = 29;
          });
      Press(d, ledger::interest_id::kPeriodFirst + 1);
      Press(d, ledger::interest_id::kCreditCategory);
    }
    EXPECT_EQ(d.Text(ledger::interest_id::kCreditCategoryName), "Sollzinsen");
    Press(d, page::kNext);
  });
  When(ledger::kFeePageResource, [](qtplatform::TDialog& d) { Press(d, page::kOk); });
  EXPECT_EQ(ledger::ui::EditAccountDialog(platform::kNoWindow, *data, *kat, number),
            platform::IDOK);
  platform::SetResponder(previous);
  EXPECT_EQ(accounts.At(number)->CreditInterestCat, 29);
  EXPECT_EQ(accounts.At(number)->CreditInterestCode, "AAGB");
  EXPECT_EQ(accounts.At(number)->InterestPeriod, 1);
}

}  // namespace
}  // namespace ledgertest

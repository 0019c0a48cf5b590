#include "ledger/bookings/ui/dialog.h"
#include "ledger/bookings/ui/correction_dialog.h"
#include "ledger/bookings/ui/deadline_dialog.h"
#include "ledger/bookings/ui/gift_box_dialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "categories/category_picker.h"
#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/storing.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "recipients/recipient_dialogs.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/kat_record.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

namespace id = ledger::booking_id;
using ledger::ui::TBookingDialog;

class BookingDialogsTest : public BookingStoreTest {
protected:
  void SetUp() override {
    BookingStoreTest::SetUp();
    for (const char* name : {"Kasse", "Giro", "Sparbuch"}) {
      store::Account account = store::NewAccount(store::AccountKind::Current);
      account.Name = name;
      accounts.AddAccount(account);
    }
    context->Accounts = &accounts;
    kat->Acquire();
    store::TKatRecord food;
    food.ALPHAINDEX = "0107";
    food.NAME = "Lebensmittel";
    ASSERT_NE(kat->AppendWithNewKey(food), 0);
    kat->Release();
  }
  template <class Dialog>
  static void Click(Dialog& dialog, int control) {
    auto* button = dialog.template ControlAs<QAbstractButton>(control);
    ASSERT_NE(button, nullptr) << control;
    button->click();
  }

  store::AccountCollection accounts;
  testsupport::CountingBeeper beeps;
};

TEST_F(BookingDialogsTest, NewExpenseWithATypedCategoryIsStoredByOk) {
  testsupport::ScriptedResponder responder;
  TBookingDialog dialog(nullptr, *context, 1, nullptr, false);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Neue Buchung - [Giro]");
  EXPECT_EQ(platform::CurrentHelpContext(), ledger::ui::kBookingHelpContext);
  EXPECT_EQ(dialog.Text(id::kDate), "10.04.1995");
  EXPECT_TRUE(dialog.IsChecked(id::kExpense));
  EXPECT_TRUE(dialog.IsChecked(id::kManual));
  EXPECT_FALSE(dialog.Control(id::kMonths)->isEnabled());

  // Without a category the dialog stays open.
  dialog.SetText(id::kAmount, "100");
  responder.ExpectBox("Falsche Eingabe", ledger::kNoCategoryText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(RowCount(), 0);

  dialog.SetText(id::kCategoryText, "lebensmittel");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDOK);
  ASSERT_EQ(RowCount(), 1);
  const store::TBuchRecord b = Read(1);
  EXPECT_DOUBLE_EQ(b.BETRAG, -100.0);
  EXPECT_EQ(b.KATNAME, "Lebensmittel");
  EXPECT_EQ(b.KONTO, 1);
  EXPECT_EQ(b.AUSGEFUEHRT, 1);
}

// The picker and the chooser as the scripted responder plays them: the picker sends its
// parts to the dialog, the chooser hands back one entry.
TEST_F(BookingDialogsTest, SplitThroughThePickerAndARecipientFromTheChooser) {
  const auto none = [](QWidget*, platform::DialogRequest&) { return -1; };
  qtplatform::RegisterDialogRunner(categories::kPickerResource, none);
  qtplatform::RegisterDialogRunner(recipients::kListResource, none);
  kat->Acquire();
  store::TKatRecord doctor;
  doctor.ALPHAINDEX = "0301";
  doctor.NAME = "Arzt";
  doctor.STEUERRELEVANT = 1;
  const std::int32_t doctorIndex = kat->AppendWithNewKey(doctor);
  kat->Release();

  testsupport::ScriptedResponder responder;
  TBookingDialog dialog(nullptr, *context, 1, nullptr, false);
  dialog.open();
  ASSERT_TRUE(dialog.Control(id::kCategoryButton)->isEnabled());
  dialog.SetText(id::kAmount, "100");
  responder.ExpectDialog(
      categories::kPickerResource, platform::IDOK, [&](platform::DialogRequest& request) {
        auto* data = dynamic_cast<categories::CategoryPickerData*>(request.data);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->mode, categories::PickerMode::kSplit);
        EXPECT_DOUBLE_EQ(data->total, 100.0);
        for (const auto& [index, amount, final] :
             {std::tuple{1, 30.0, false}, std::tuple{doctorIndex, 70.0, true}}) {
          // Partial stays set for the last part, which carries Final.
          *data->choice = categories::CategoryChoice{"", index, amount, true, final, 0};
          platform::SendMessage(data->receiver, platform::WM_CATEGORYCHOSEN, 0,
                                reinterpret_cast<platform::LParam>(data->choice));
        }
      });
  Click(dialog, id::kCategoryButton);
  EXPECT_EQ(dialog.Text(id::kCategoryText), "Gesplittete Buchung");
  ASSERT_EQ(dialog.Count(id::kSplitList), 2);
  EXPECT_EQ(dialog.ItemText(id::kSplitList, 1), "             70,00    Arzt");

  responder.ExpectDialog(recipients::kListResource, platform::IDOK,
                         [](platform::DialogRequest& request) {
                           auto* data = dynamic_cast<recipients::RecipientListData*>(request.data);
                           ASSERT_NE(data, nullptr);
                           EXPECT_EQ(data->content, recipients::RecipientContent::kRecipients);
                           data->result.Key = 5;
                           data->result.ShortName = "Praxis Dr. Berg";
                         });
  Click(dialog, id::kRecipientButton);
  EXPECT_EQ(dialog.Text(id::kRecipientText), "Praxis Dr. Berg");

  dialog.SetText(id::kText, "Quartal");
  Click(dialog, platform::IDOK);
  ASSERT_FALSE(dialog.isVisible());
  const store::TBuchRecord parent = Read(1);
  EXPECT_EQ(parent.BUCHTYPE, 1);
  EXPECT_EQ(parent.EMPFAENGER, 5);
  EXPECT_EQ(parent.EMPFNAME, "Praxis Dr. Berg");
  const auto parts = Parts(1);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].KATEGORIE, "0301");
  EXPECT_EQ(parts[1].STEUER, 1);
  EXPECT_DOUBLE_EQ(parts[1].BETRAG, -70.0);
}

// A tree line whose category was deleted since (a stale Tree.Dat, another window): the
// choice is refused and nothing with its dead INDEX can be stored.
TEST_F(BookingDialogsTest, AChosenCategoryThatKatNoLongerHasIsNotTaken) {
  qtplatform::RegisterDialogRunner(categories::kPickerResource,
                                   [](QWidget*, platform::DialogRequest&) { return -1; });
  testsupport::ScriptedResponder responder;
  TBookingDialog dialog(nullptr, *context, 1, nullptr, false);
  dialog.open();
  dialog.SetText(id::kAmount, "100");
  const std::string shown = dialog.Text(id::kCategoryText);
  responder.ExpectDialog(
      categories::kPickerResource, platform::IDOK, [](platform::DialogRequest& request) {
        auto* data = dynamic_cast<categories::CategoryPickerData*>(request.data);
        ASSERT_NE(data, nullptr);
        *data->choice = categories::CategoryChoice{"Versicherung", 99, 100.0, false, true, 0};
        EXPECT_EQ(platform::SendMessage(data->receiver, platform::WM_CATEGORYCHOSEN, 0,
                                        reinterpret_cast<platform::LParam>(data->choice)),
                  0);
      });
  responder.ExpectBox(ledger::kChosenCategoryGoneCaption, ledger::kChosenCategoryGoneText);
  Click(dialog, id::kCategoryButton);
  EXPECT_EQ(dialog.Text(id::kCategoryText), shown);

  responder.ExpectBox(ledger::kWrongInputCaption, ledger::kNoCategoryText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(RowCount(), 0);
}

TEST_F(BookingDialogsTest, TransferToATypedAccountAndItsReceivingSideIsReadOnly) {
  testsupport::ScriptedResponder responder;
  TBookingDialog dialog(nullptr, *context, 1, nullptr, false);
  dialog.open();
  Click(dialog, id::kTransfer);
  EXPECT_FALSE(dialog.Control(id::kCategoryText)->isEnabled());
  EXPECT_TRUE(dialog.Control(id::kRecipientText)->isEnabled());
  dialog.SetText(id::kAmount, "50");
  dialog.SetText(id::kRecipientText, "Sparbuch");
  Click(dialog, platform::IDOK);
  ASSERT_FALSE(dialog.isVisible());
  const store::TBuchRecord paying = Read(1);
  const store::TBuchRecord receiving = Read(paying.GEGENUEBER);
  EXPECT_EQ(receiving.KONTO, 2);
  EXPECT_DOUBLE_EQ(receiving.BETRAG, 50.0);

  TBookingDialog view(nullptr, *context, 2, &receiving, false);
  view.open();
  EXPECT_EQ(view.windowTitle().toStdString(), "Buchung ändern - [Sparbuch]");
  EXPECT_FALSE(view.Control(platform::IDOK)->isEnabled());
  EXPECT_FALSE(view.Control(id::kAmount)->isEnabled());
  EXPECT_TRUE(view.Control(platform::IDCANCEL)->isEnabled());
}

TEST_F(BookingDialogsTest, DeadlineDialogShowsActiveSlotsAndNeedsTheirDates) {
  ledger::DeadlineSlots deadlines;
  deadlines[0] = {true, Day(1, 5, 1995), "Anrufen"};
  testsupport::ScriptedResponder responder;
  ledger::ui::TDeadlineDialog dialog(nullptr, deadlines);
  dialog.open();
  EXPECT_EQ(dialog.Text(ledger::DeadlineDateId(1)), "01.05.1995");
  EXPECT_FALSE(dialog.Control(ledger::DeadlineDateId(2))->isVisibleTo(&dialog));
  Click(dialog, ledger::DeadlineCheckId(2));
  EXPECT_TRUE(dialog.Control(ledger::DeadlineDateId(2))->isVisibleTo(&dialog));

  responder.ExpectBox("Fehlende Eingabe", "An dieser Stelle muß etwas eingegeben werden!");
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(deadlines[1].Active);

  dialog.SetText(ledger::DeadlineDateId(2), "3.5.95");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(deadlines[1].Active);
  EXPECT_EQ(deadlines[1].Date, Day(3, 5, 1995));
  EXPECT_EQ(deadlines[0].Text, "Anrufen");
}

TEST_F(BookingDialogsTest, CorrectionDialogShowsTheBalanceItSetAndSetsTheNewOne) {
  ledger::StoreBooking(*context, Simple(1, Day(1, 4, 1995), 500.0, ledger::AmountType::kIncome));
  ledger::CorrectionEntry e;
  e.Account = 1;
  e.Date = Day(2, 4, 1995);
  e.Balance = 1000.0;
  const auto k = ledger::StoreCorrection(*context, e);
  const store::TBuchRecord stored = Read(k.Index);

  testsupport::ScriptedResponder responder;
  ledger::ui::TCorrectionDialog dialog(nullptr, *context, 1, &stored, false);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Korrekturbuchung ändern. - [Giro]");
  EXPECT_EQ(dialog.Text(ledger::kCorrectionBalanceId), "1.000,00");
  EXPECT_TRUE(dialog.IsChecked(ledger::kCorrectionCreditId));
  dialog.SetText(ledger::kCorrectionBalanceId, "2000");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(Balance(k.Index), 2000.0);
  EXPECT_DOUBLE_EQ(Read(k.Index).BETRAG, 1500.0);
}

TEST_F(BookingDialogsTest, GiftBoxDialogStoresItsReminder) {
  testsupport::ScriptedResponder responder;
  ledger::ui::TGiftBoxDialog dialog(nullptr, *context, 0, nullptr, false);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Neue Buchung für die Geschenkebox. - [Kasse]");
  dialog.SetText(ledger::kGiftAmountId, "25");
  dialog.SetText(ledger::kGiftDateId, "24.12.1995");
  dialog.SetText(ledger::kGiftTextId, "Weihnachten\nfür Tom");
  Click(dialog, platform::IDOK);
  ASSERT_FALSE(dialog.isVisible());
  const store::TBuchRecord b = Read(1);
  EXPECT_EQ(b.BUCHTYPE, 4);
  EXPECT_DOUBLE_EQ(b.BETRAG, -25.0);
  EXPECT_EQ(b.BUCHTEXT, "Weihnachten\nfür Tom");
  ledger::DeadlineSlots deadlines;
  ledger::LoadDeadlines(*frist, 1, deadlines);
  EXPECT_EQ(deadlines[0].Date, Day(24, 12, 1995));
}

}  // namespace
}  // namespace ledgertest

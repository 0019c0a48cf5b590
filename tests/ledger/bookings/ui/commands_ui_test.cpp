#include <gtest/gtest.h>

#include "base/string_table.h"
#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/commands.h"
#include "ledger/bookings/storing.h"
#include "ledger/bookings/ui/dialog.h"
#include "ledger/bookings/ui/dialogs.h"
#include "ledger/run/pending_lists.h"
#include "ledger/run/ui/due_booking_editor.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/shell_state.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

class Selection : public ledger::LedgerBookingSource {
public:
  Selection() { ledger::SetLedgerBookingSource(this); }
  ~Selection() override { ledger::SetLedgerBookingSource(nullptr); }
  std::int32_t CurrentAccount() const override { return 1; }
  int SelectedCount() const override { return count; }
  bool SelectedBooking(store::TBuchRecord& b) const override {
    b = booking;
    return true;
  }
  int count = 1;
  store::TBuchRecord booking;
};

class BookingCommandsUiTest : public BookingStoreTest {
protected:
  void SetUp() override {
    BookingStoreTest::SetUp();
    for (const char* name : {"Kasse", "Giro"}) {
      store::Account account = store::NewAccount(store::AccountKind::Cash);
      account.Name = name;
      accounts.AddAccount(account);
    }
    const ledger::ui::BookingContextSource source =
        [this]() -> std::optional<ledger::BookingContext> { return *context; };
    ledger::ui::InstallBookingCommands(source, accounts);
    ledger::ui::InstallDueBookingEditor(source);
    shell::State().activeLedgerWindow = ledger.Handle();
  }
  void TearDown() override {
    shell::State().activeLedgerWindow = platform::kNoWindow;
    for (int command : {shell::kCmdNewBooking, shell::kCmdChangeBooking, shell::kCmdCopyBooking,
                        shell::kCmdCorrectionBooking, shell::kCmdGiftBox}) {
      shell::Commands().Unregister(command);
    }
    ledger::SetDueBookingEditor({});
    BookingStoreTest::TearDown();
  }
  std::vector<platform::MessageId> Messages() const {
    std::vector<platform::MessageId> out;
    for (const auto& m : ledger.Received()) out.push_back(m.message);
    return out;
  }

  store::AccountCollection accounts;
  testsupport::RecordingWindow ledger;
};

TEST_F(BookingCommandsUiTest, NewBookingCommandsOpenTheirDialogForTheLedgersAccount) {
  Selection selection;
  testsupport::ScriptedResponder responder;
  const auto expectAccount = [](platform::DialogRequest& request) {
    auto* data = dynamic_cast<ledger::ui::BookingDialogData*>(request.data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->account, 1);
    EXPECT_EQ(data->booking, nullptr);
  };
  responder.ExpectDialog("Neue_Buchung", platform::IDCANCEL, expectAccount);
  EXPECT_EQ(shell::Commands().Run(shell::kCmdNewBooking), platform::IDCANCEL);
  responder.ExpectDialog("Gummi_Buchung", platform::IDCANCEL, expectAccount);
  shell::Commands().Run(shell::kCmdCorrectionBooking);
  responder.ExpectDialog("Gesch_Buchung", platform::IDCANCEL, expectAccount);
  shell::Commands().Run(shell::kCmdGiftBox);
  responder.ExpectDialog("Gesch_Buchung", platform::IDOK, expectAccount);
  shell::Commands().Run(shell::kCmdGiftBox);
  // The new booking reloads the ledger whatever its dialog answered, the correction and
  // the gift box only after ok.
  EXPECT_EQ(Messages(), (std::vector<platform::MessageId>{platform::WM_LEDGERRELOAD,
                                                          platform::WM_LEDGERRELOAD}));
}

TEST_F(BookingCommandsUiTest, ChangeWithTwoSelectedShowsMessage604AndCopyOpensTheBooking) {
  Selection selection;
  selection.count = 2;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Benutzerfehler", base::StringText(ledger::kMultipleSelectionString));
  EXPECT_EQ(shell::Commands().Run(shell::kCmdChangeBooking), 0);
  EXPECT_TRUE(ledger.Received().empty());

  selection.count = 1;
  selection.booking = Read(ledger::StoreBooking(*context, Simple(1, kToday, 10.0)).Index);
  responder.ExpectDialog("Neue_Buchung", platform::IDOK, [&](platform::DialogRequest& request) {
    auto* data = dynamic_cast<ledger::ui::BookingDialogData*>(request.data);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->copy);
    EXPECT_EQ(data->booking->INDEX, selection.booking.INDEX);
  });
  EXPECT_EQ(shell::Commands().Run(shell::kCmdCopyBooking), platform::IDOK);
  ASSERT_EQ(ledger.Received().size(), 1u);
  EXPECT_EQ(ledger.Received()[0].message, platform::WM_LEDGERSELECT);
  EXPECT_EQ(ledger.Received()[0].wParam, 0u);
}

TEST_F(BookingCommandsUiTest, EditingADueBookingOpensItsDialogInChangeModeOverTheList) {
  const ledger::DueBookingEditor& editor = ledger::CurrentDueBookingEditor();
  ASSERT_TRUE(editor) << "Bearbeiten of Fällige Zahlungen would stay greyed";
  const std::int32_t index = ledger::StoreBooking(*context, Simple(1, kToday, 10.0)).Index;
  testsupport::ScriptedResponder responder;
  const auto expectBooking = [&](platform::DialogRequest& request) {
    auto* data = dynamic_cast<ledger::ui::BookingDialogData*>(request.data);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->booking, nullptr);
    EXPECT_EQ(data->booking->INDEX, index);
    EXPECT_EQ(data->account, 1);
    EXPECT_FALSE(data->copy);
    EXPECT_EQ(request.owner, ledger.Handle());
  };
  responder.ExpectDialog("Neue_Buchung", platform::IDOK, expectBooking);
  EXPECT_TRUE(editor(ledger.Handle(), index, 1));
  responder.ExpectDialog("Neue_Buchung", platform::IDCANCEL, expectBooking);
  EXPECT_FALSE(editor(ledger.Handle(), index, 1));
  // A booking that is gone opens nothing.
  EXPECT_FALSE(editor(ledger.Handle(), index + 100, 1));
}

}  // namespace
}  // namespace ledgertest

#include "ledger/bookings/ui/dialogs.h"

#include <memory>
#include <optional>

#include "ledger/bookings/commands.h"
#include "ledger/bookings/ui/correction_dialog.h"
#include "ledger/bookings/ui/deadline_dialog.h"
#include "ledger/bookings/ui/dialog.h"
#include "ledger/bookings/ui/gift_box_dialog.h"
#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/shell_state.h"
#include "store/booking_store.h"
#include "store/buch_record.h"

namespace ledger::ui {

namespace {

template <class Dialog>
qtplatform::DialogRunner BookingRunner(BookingContextSource source) {
  return [source](QWidget* parent, platform::DialogRequest& request) {
    auto* data = dynamic_cast<BookingDialogData*>(request.data);
    if (data == nullptr) return -1;
    std::optional<BookingContext> context = source ? source() : std::nullopt;
    if (!context) return -1;
    std::unique_ptr<Dialog> dialog;
    {
      platform::WaitCursor wait;
      dialog = std::make_unique<Dialog>(parent, *context, data->account, data->booking, data->copy);
    }
    return dialog->Execute();
  };
}

void Reload(platform::MessageId message) {
  platform::SendMessage(shell::State().activeLedgerWindow, message, 0, 0);
}

}  // namespace

void RegisterBookingDialogs(BookingContextSource source) {
  qtplatform::RegisterDialogRunner(kBookingResource, BookingRunner<TBookingDialog>(source));
  qtplatform::RegisterDialogRunner(kCorrectionResource, BookingRunner<TCorrectionDialog>(source));
  qtplatform::RegisterDialogRunner(kGiftBoxResource, BookingRunner<TGiftBoxDialog>(source));
  qtplatform::RegisterDialogRunner(kDeadlineResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* data = dynamic_cast<DeadlineDialogData*>(request.data);
                                     if (data == nullptr) return -1;
                                     TDeadlineDialog dialog(parent, data->deadlines);
                                     return dialog.Execute();
                                   });
}

namespace {

int RunBookingDialogOver(platform::WindowHandle owner, const char* resource, std::int32_t account,
                         const store::TBuchRecord* booking, bool copy) {
  BookingDialogData data;
  data.account = account;
  data.booking = booking;
  data.copy = copy;
  platform::DialogRequest request;
  request.resource = resource;
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request);
}

}  // namespace

int RunBookingDialog(const char* resource, std::int32_t account, const store::TBuchRecord* booking,
                     bool copy) {
  return RunBookingDialogOver(platform::FrameWindow(), resource, account, booking, copy);
}

bool EditStoredBookingOver(const BookingContextSource& source, platform::WindowHandle owner,
                           std::int32_t index) {
  std::optional<BookingContext> context = source ? source() : std::nullopt;
  store::TBuchRecord booking;
  if (!context || !context->Buch.ReadByKey(index, booking)) return false;
  const char* resource = DialogResourceFor(booking.BUCHTYPE);
  if (resource == nullptr) return false;
  return RunBookingDialogOver(owner, resource, booking.KONTO, &booking, false) == platform::IDOK;
}

void InstallBookingCommands(BookingContextSource source, const store::AccountCollection& accounts) {
  RegisterBookingDialogs(std::move(source));
  const auto* all = &accounts;
  // A new booking of each kind is made for the ledger's current account.
  const auto runNew = [all](const char* resource) {
    const std::int32_t account = AccountForNewBooking(*all);
    return account < 0 ? 0 : RunBookingDialog(resource, account, nullptr, false);
  };
  shell::RegisterCommand(shell::kCmdNewBooking, [runNew] {
    const int result = runNew(kBookingResource);
    Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
  const auto changeOrCopy = [](bool copy) {
    const int result = ChangeOrCopySelectedBooking(copy, &RunBookingDialog);
    if (result != 0 && result != platform::IDCANCEL) Reload(platform::WM_LEDGERSELECT);
    return result;
  };
  shell::RegisterCommand(shell::kCmdChangeBooking, [changeOrCopy] { return changeOrCopy(false); });
  shell::RegisterCommand(shell::kCmdCopyBooking, [changeOrCopy] { return changeOrCopy(true); });
  shell::RegisterCommand(shell::kCmdCorrectionBooking, [runNew] {
    const int result = runNew(kCorrectionResource);
    if (result != platform::IDCANCEL) Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
  shell::RegisterCommand(shell::kCmdGiftBox, [runNew] {
    const int result = runNew(kGiftBoxResource);
    if (result == platform::IDOK) Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
}

}  // namespace ledger::ui

#include "ledger/bookings/commands.h"

#include "base/string_table.h"
#include "platform/responder.h"
#include "store/account.h"
#include "store/account_collection.h"

namespace ledger {

namespace {
LedgerBookingSource* g_source = nullptr;
}

const char* DialogResourceFor(std::uint8_t kind) {
  switch (static_cast<store::BookingKind>(kind)) {
    case store::BookingKind::kPlain:
    case store::BookingKind::kSplitParent:
    case store::BookingKind::kSplitPart:
      return kBookingResource;
    case store::BookingKind::kCorrection:
      return kCorrectionResource;
    case store::BookingKind::kGift:
      return kGiftBoxResource;
  }
  return nullptr;
}

void SetLedgerBookingSource(LedgerBookingSource* source) {
  g_source = source;
}

LedgerBookingSource* GetLedgerBookingSource() {
  return g_source;
}

std::int32_t AccountForNewBooking(const store::AccountCollection& accounts) {
  if (g_source != nullptr) return g_source->CurrentAccount();
  for (int i = 0; i < accounts.Count(); ++i) {
    const store::Account* account = accounts.At(i);
    if (account != nullptr && !account->IsDeleted()) return account->Number;
  }
  return -1;
}

int ChangeOrCopySelectedBooking(bool copy, const BookingDialogRunner& run) {
  if (g_source == nullptr) return 0;
  if (g_source->SelectedCount() > 1) {
    platform::ShowMessageBox(base::StringText(kMultipleSelectionString), kUserErrorCaption,
                             platform::BoxIcon::Exclamation);
    return 0;
  }
  store::TBuchRecord booking;
  if (!g_source->SelectedBooking(booking)) return 0;
  const char* resource = DialogResourceFor(booking.BUCHTYPE);
  if (resource == nullptr) {
    platform::ShowMessageBox(kCorruptKindText, "Fehler", platform::BoxIcon::Exclamation);
    return 0;
  }
  return run(resource, booking.KONTO, &booking, copy);
}

}  // namespace ledger

#include "ledger/bookings/ui/correction_dialog.h"

#include "base/number_text.h"
#include "ledger/bookings/commands.h"
#include "ledger/bookings/ui/dialog_p.h"
#include "platform/wait_cursor.h"

namespace ledger::ui {

using detail::AccountName;
using detail::DateField;
using detail::ModeOf;
using detail::StoredOrTold;

TCorrectionDialog::TCorrectionDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                                     const store::TBuchRecord* booking, bool copy)
    : TDialog(parent, kCorrectionResource), m_context(context) {
  SetHelpContext(kCorrectionHelpContext);
  m_entry.Mode = ModeOf(booking, copy);
  m_entry.Account = account;
  if (booking != nullptr) m_entry.Edited = *booking;
  m_opening = OpenCorrection(m_entry.Mode, booking, AccountName(context, account), context.Today);
}

void TCorrectionDialog::SetupDialog() {
  SetCaption(m_opening.Caption);
  SetText(kCorrectionBalanceId, base::FormatNumber(m_opening.Balance, 2));
  CheckRadio(kCorrectionDebitId, kCorrectionCreditId,
             m_opening.Debit ? kCorrectionDebitId : kCorrectionCreditId);
  SetText(kCorrectionDateId, DateField(m_opening.Date));
  SetText(kCorrectionTextId, m_opening.Text);
}

bool TCorrectionDialog::Validate() {
  m_entry.Debit = IsChecked(kCorrectionDebitId);
  if (!ReadCorrectionOk(*this, m_entry)) return false;
  platform::WaitCursor wait;
  return StoredOrTold(StoreCorrection(m_context, m_entry), Handle());
}

}  // namespace ledger::ui

#include "ledger/bookings/ui/gift_box_dialog.h"

#include "base/number_text.h"
#include "ledger/bookings/commands.h"
#include "ledger/bookings/ui/dialog_p.h"
#include "platform/wait_cursor.h"

namespace ledger::ui {

using detail::AccountName;
using detail::DateField;
using detail::ModeOf;
using detail::StoredOrTold;

TGiftBoxDialog::TGiftBoxDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                               const store::TBuchRecord* booking, bool copy)
    : TDialog(parent, kGiftBoxResource), m_context(context) {
  SetHelpContext(kGiftBoxHelpContext);
  m_entry.Mode = ModeOf(booking, copy);
  m_entry.Account = account;
  if (booking != nullptr) {
    m_entry.Edited = *booking;
    LoadDeadlines(context.Frist, booking->INDEX, m_entry.Deadlines);
  }
  m_opening = OpenGiftBox(m_entry.Mode, booking, AccountName(context, account), context.Today);
}

void TGiftBoxDialog::SetupDialog() {
  SetCaption(m_opening.Caption);
  SetText(kGiftAmountId, base::FormatNumber(m_opening.Amount, 2));
  SetText(kGiftDateId, DateField(m_opening.Date));
  SetText(kGiftTextId, m_opening.Text);
}

bool TGiftBoxDialog::Validate() {
  if (!ReadGiftBoxOk(*this, m_entry)) return false;
  platform::WaitCursor wait;
  return StoredOrTold(StoreGiftBox(m_context, m_entry), Handle());
}

}  // namespace ledger::ui

#pragma once

// "Gesch_Buchung": a planned present with its reminder.

#include <cstdint>

#include "ledger/bookings/context.h"
#include "ledger/bookings/gift_box_booking.h"
#include "qtplatform/dialog.h"
#include "store/buch_record.h"

namespace ledger::ui {

inline constexpr std::int32_t kGiftBoxHelpContext = 3202;

class TGiftBoxDialog : public qtplatform::TDialog {
public:
  TGiftBoxDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                 const store::TBuchRecord* booking, bool copy);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  BookingContext& m_context;
  GiftBoxEntry m_entry;
  GiftBoxOpening m_opening;
};

}  // namespace ledger::ui

#pragma once

// "Gummi_Buchung": the correction booking that sets an account's balance on a date.

#include <cstdint>

#include "ledger/bookings/context.h"
#include "ledger/bookings/correction_booking.h"
#include "qtplatform/dialog.h"
#include "store/buch_record.h"

namespace ledger::ui {

inline constexpr std::int32_t kCorrectionHelpContext = 3201;

class TCorrectionDialog : public qtplatform::TDialog {
public:
  TCorrectionDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                    const store::TBuchRecord* booking, bool copy);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  BookingContext& m_context;
  CorrectionEntry m_entry;
  CorrectionOpening m_opening;
};

}  // namespace ledger::ui

#pragma once

// "Neue_Buchung": new, change and copy of bookings, split bookings and transfers. The
// dialog mirrors a BookingForm in its controls; ok runs the form's checks and stores
// the entry with StoreBooking.
//
// Until the category picker and the recipient chooser exist, the category field takes a
// category key or name typed in and the recipient field a recipient's or an account's
// name; the "Kategorie" and "Empfänger" buttons stay disabled.

#include <cstdint>
#include <string>

#include "ledger/booking_context.h"
#include "ledger/booking_form.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "store/buch_record.h"

namespace ledger::ui {

inline constexpr std::int32_t kBookingHelpContext = 3200;

// What a booking dialog is opened on: the account, the stored booking (none for a new one)
// and the copy flag.
class BookingDialogData : public platform::DialogData {
public:
  std::int32_t account = 0;
  const store::TBuchRecord* booking = nullptr;
  bool copy = false;
};

// The four deadlines the deadline dialog edits; written back by its ok.
class TBookingDialog : public qtplatform::TDialog {
public:
  TBookingDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                 const store::TBuchRecord* booking, bool copy);
  bool Command(int id) override;
  const BookingForm& Form() const { return m_form; }

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ShowStates();
  void ShowSplitList();
  void TakeTypedCategory();
  void TakeTypedRecipient();

  BookingContext& m_context;
  BookingForm m_form;
  std::string m_shownCategory;
  std::string m_shownRecipient;
};

}  // namespace ledger::ui

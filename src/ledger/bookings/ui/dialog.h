#pragma once

// "Neue_Buchung": new, change and copy of bookings, split bookings and transfers. The
// dialog mirrors a BookingForm in its controls; ok runs the form's checks and stores
// the entry with StoreBooking.
//
// "Kategorie" opens the category picker "Kat_Man" in split mode and "Empfänger" the
// recipient chooser "ADRDB" (own accounts for a transfer, addresses for an expense); each
// button is enabled once its dialog is registered. The category field also takes a
// category key or name typed in, and the recipient field a recipient's or an account's
// name (a name ADR does not know becomes a new recipient, stored with the booking).

#include <cstdint>
#include <string>

#include "ledger/bookings/context.h"
#include "ledger/bookings/form.h"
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
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;
  const BookingForm& Form() const { return m_form; }

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ShowStates();
  void ShowSplitList();
  void TakeTypedCategory();
  void TakeTypedRecipient();
  void ChooseCategory();
  void ChooseRecipient();

  BookingContext& m_context;
  BookingForm m_form;
  std::string m_shownCategory;
  std::string m_shownRecipient;
};

}  // namespace ledger::ui

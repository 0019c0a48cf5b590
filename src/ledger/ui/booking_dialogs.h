#pragma once

// The booking dialogs: "Neue_Buchung" (new, change, copy of bookings, split bookings and
// transfers), "Gummi_Buchung" (correction), "Gesch_Buchung" (gift box) and "Fristen_Dlg"
// (the four deadlines). Each collects its fields and hands them to the headless halves in
// src/ledger: the rules live in BookingForm, ReadCorrectionOk, ReadGiftBoxOk and
// ReadDeadlineSlots, the storing in StoreBooking, StoreCorrection and StoreGiftBox.
//
// Until the category picker and the recipient chooser exist, the category field takes a
// category key or name typed in and the recipient field a recipient's or an account's
// name; the "Kategorie" and "Empfänger" buttons stay disabled.

#include <cstdint>
#include <functional>
#include <optional>

#include "ledger/booking_context.h"
#include "ledger/booking_form.h"
#include "ledger/correction_booking.h"
#include "ledger/deadline_slots.h"
#include "ledger/gift_box_booking.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "store/buch_record.h"

namespace store {
class AccountCollection;
}

namespace ledger::ui {

inline constexpr std::int32_t kBookingHelpContext = 3200;
inline constexpr std::int32_t kCorrectionHelpContext = 3201;
inline constexpr std::int32_t kGiftBoxHelpContext = 3202;
inline constexpr std::int32_t kDeadlineHelpContext = 3203;

// What a booking dialog is opened on: the account, the stored booking (none for a new one)
// and the copy flag.
class BookingDialogData : public platform::DialogData {
public:
  std::int32_t account = 0;
  const store::TBuchRecord* booking = nullptr;
  bool copy = false;
};

// The four deadlines the deadline dialog edits; written back by its ok.
class DeadlineDialogData : public platform::DialogData {
public:
  DeadlineSlots deadlines;
};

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

class TDeadlineDialog : public qtplatform::TDialog {
public:
  TDeadlineDialog(QWidget* parent, DeadlineSlots& deadlines);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ShowSlot(int slot);

  DeadlineSlots& m_slots;
  DeadlineSlots m_edit;
};

// Where the dialogs find their tables and accounts: made anew for each dialog, so that
// they see the program's Today and the database as they are when the dialog opens.
using BookingContextSource = std::function<std::optional<BookingContext>()>;

// Registers the runners of the four dialogs with the Qt responder.
void RegisterBookingDialogs(BookingContextSource source);

// Runs the booking dialog `resource` over the frame.
int RunBookingDialog(const char* resource, std::int32_t account, const store::TBuchRecord* booking,
                     bool copy);

// Makes the frame's commands 111, 112, 126, 138 and 141 (toolbar buttons 5 and 6) live.
void InstallBookingCommands(BookingContextSource source, const store::AccountCollection& accounts);

}  // namespace ledger::ui

#pragma once

// The correction booking ("Gummi_Buchung"): sets an account's balance on a date. Stored as
// a BUCH record of kind 3 whose BETRAG holds the balance to set while it is pending; once
// executed the booking store keeps that balance in SOLLHABEN and the difference to the
// balance before it in BETRAG.

#include <cstdint>
#include <optional>
#include <string>

#include "base/date.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "ledger/bookings/single_entry.h"
#include "platform/field_access.h"
#include "store/buch_record.h"

namespace ledger {

// Control ids of "Gummi_Buchung".
inline constexpr int kCorrectionBalanceId = kSingleAmountId;  // "Kontostand"
inline constexpr int kCorrectionDebitId = 101;                // "Soll"
inline constexpr int kCorrectionCreditId = 102;               // "Haben"
inline constexpr int kCorrectionDateId = kSingleDateId;
inline constexpr int kCorrectionTextId = kSingleTextId;

struct CorrectionEntry {
  BookingMode Mode = BookingMode::kNew;
  std::int32_t Account = 0;
  std::optional<store::TBuchRecord> Edited;
  double Balance = 0.0;  // the balance to set, positive; its sign follows Debit
  bool Debit = false;    // "Soll"
  base::TDate Date;
  std::string Text;
};

// What the dialog shows when it opens.
struct CorrectionOpening {
  std::string Caption;
  double Balance = 0.0;
  bool Debit = false;
  base::TDate Date;
  std::string Text;
};

// New: 0,00, "Haben", today, "Neue Korrekturbuchung."; change or copy: the stored
// booking, captions "Korrekturbuchung ändern." / "Korrekturbuchung kopieren.". The caption
// ends with " - [" + account name + "]". For an executed correction the value shown is the
// balance it set (SOLLHABEN), not the difference the store computed, so that ok sets the
// same balance again; a pending one shows its BETRAG, which is that balance.
CorrectionOpening OpenCorrection(BookingMode mode, const store::TBuchRecord* edited,
                                 const std::string& accountName, const base::TDate& today);

// The ok checks: "Kontostand" required, 0 ... 999.999,99; the date required; the text
// optional. Fills the entry's value, date and text; false keeps the dialog open.
bool ReadCorrectionOk(platform::FieldAccess& fields, CorrectionEntry& entry);

// One store step: in change mode the stored correction is first neutralised at its old
// place (it then sets the balance that was there), then the record is written with the
// new balance in BETRAG and an empty SOLLHABEN, and executed at once when it is dated
// today or earlier.
StoreResult StoreCorrection(BookingContext& context, const CorrectionEntry& entry);

}  // namespace ledger

#pragma once

// A booking as the booking dialog hands it to storing: every value read and checked,
// the split list, the recipient and the deadlines. The command-line import fills the same
// structure and stores it through StoreBooking (booking_storing.h), so a booking made
// without a window is written exactly as one made with "ok".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "ledger/bookings/deadline_slots.h"
#include "store/adr_record.h"
#include "store/buch_record.h"

namespace ledger {

// How a booking dialog was opened: a new booking, a change of the stored booking, or a
// new booking filled from a stored one.
enum class BookingMode { kNew, kChange, kCopy };

// The booking vocabulary is the store's (store/buch_record.h).
using store::AmountType;
using store::BookingKind;
using store::Execution;

// The KATNAME texts of the records that carry no category of their own.
inline constexpr const char* kSplitParentName = "Gesplittete Buchung";
inline constexpr const char* kTransferName = "Umbuchung";
inline constexpr const char* kCorrectionName = "Korrekturbuchung";
inline constexpr const char* kGiftName = "Erinnerung";
// BUCHTEXT of every part of a split booking.
inline constexpr const char* kSplitPartText = "Das ist ein Splitter";

// The category of one split entry, as the picker hands it over (KAT INDEX, NAME,
// ALPHAINDEX, STEUERRELEVANT).
struct CategoryRef {
  std::int32_t Index = base::EmptyLong;
  std::string Name;
  std::string Key;
  std::uint8_t Tax = 0;
};

// One entry of the split list: a simple booking has one.
struct SplitEntry {
  CategoryRef Category;
  double Amount = 0.0;                         // positive
  std::int32_t StoredIndex = base::EmptyLong;  // INDEX of the stored part, empty for new ones
};

// Kind 0: one of the user's own accounts (Id = account number; transfers). Kind 1: an
// entry of ADR (Id = IDX; expenses).
inline constexpr std::uint8_t kRecipientAccount = store::ToByte(store::RecipientKind::kAccount);
inline constexpr std::uint8_t kRecipientAddress = store::ToByte(store::RecipientKind::kAddress);

struct Recipient {
  std::int32_t Id = base::EmptyLong;
  std::uint8_t Kind = kRecipientAddress;
  std::string Name;
  // A recipient entered in the dialog and not yet in ADR: stored with the booking, and
  // Id becomes its IDX.
  std::optional<store::TAdrRecord> NewAddress;

  bool Given() const { return !base::IsEmptyLong(Id) || NewAddress.has_value(); }
};

struct BookingEntry {
  BookingMode Mode = BookingMode::kNew;
  std::int32_t Account = 0;
  // The stored booking the dialog was opened on (change and copy).
  std::optional<store::TBuchRecord> Edited;

  base::TDate Date = base::EmptyDate;
  double Amount = 0.0;  // positive; the sign follows the type
  AmountType Type = AmountType::kExpense;
  Execution Action = Execution::kManual;
  std::int16_t Period = 0;  // months, 0 when not recurring
  base::TDate End = base::EmptyDate;
  std::string Text;
  Recipient To;
  // The entries to write: one for a simple booking, several for a split booking, none for
  // a transfer.
  std::vector<SplitEntry> Splits;
  DeadlineSlots Deadlines;
  bool DeadlinesGiven = false;
};

}  // namespace ledger

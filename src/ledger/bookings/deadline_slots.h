#pragma once

// The four reminder deadlines of a booking, and their FRIST rows. A deadline slot is
// stored as one FRIST record (DATUM the date, MEMOTEXT the text, BUCHINDEX the INDEX of
// the booking); a booking with deadlines has TERMIN 1. At most four are ever stored.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "base/date.h"
#include "base/empty_values.h"
#include "platform/field_access.h"

namespace store {
class TDbTable;
}

namespace ledger {

struct DeadlineSlot {
  bool Active = false;
  base::TDate Date = base::EmptyDate;
  std::string Text;  // at most 255 characters
};
inline constexpr int kDeadlineSlotCount = 4;
using DeadlineSlots = std::array<DeadlineSlot, kDeadlineSlotCount>;

bool AnyDeadlineActive(const DeadlineSlots& deadlines);

// Fills the slots in the order of the booking's FRIST records (found by the BUCHINDEX
// index), each as an active slot; the slots after the last record found are inactive.
void LoadDeadlines(store::TDbTable& frist, std::int32_t booking, DeadlineSlots& deadlines);
// Inserts one FRIST record with a new INDEX for each active slot. A failed insert ends
// the program with a run-time error.
void StoreDeadlines(store::TDbTable& frist, std::int32_t booking, const DeadlineSlots& deadlines);
// Deletes every FRIST record of the booking. A failed delete ends the program with a
// run-time error.
void DeleteDeadlines(store::TDbTable& frist, std::int32_t booking);
// Deletes the FRIST records of every booking in `bookings` (those of a deleted account):
// one pass over FRIST finds the bookings that have any, as a data set holds far fewer
// reminders than an account has bookings. A failed read or delete ends the program with
// a run-time error.
void DeleteDeadlines(store::TDbTable& frist, const std::unordered_set<std::int32_t>& bookings);

// The ids of the deadline dialog "Fristen_Dlg": slot i (1 ... 4) has the check box
// i01, the date field i02 and the text field i03.
constexpr int DeadlineCheckId(int slot) {
  return slot * 100 + 1;
}
constexpr int DeadlineDateId(int slot) {
  return slot * 100 + 2;
}
constexpr int DeadlineTextId(int slot) {
  return slot * 100 + 3;
}

// The ok of the deadline dialog: every active slot needs a valid date (format 0), its text
// is optional. Only when every active date was read is `deadlines` overwritten with the
// result (the activity flags as `edited` holds them); otherwise the focus is on the faulty
// date and `deadlines` stay as they were.
bool ReadDeadlineSlots(platform::FieldAccess& fields, const DeadlineSlots& edited,
                       DeadlineSlots& deadlines);

}  // namespace ledger

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/collection.h"
#include "base/date.h"
#include "store/trans_item.h"

namespace base {
class TStreamRegistry;
}

namespace store {

class Account;
class TBuchRecord;

// The fields of a BUCH booking that its agenda events are planned from: INDEX, DATUM,
// PERIODE, ENDE and AUSGEFUEHRT. Bookings are referred to by their top-level booking (a
// split booking's parent, a transfer's own side), never by a part. An ENDE that is
// EmptyDate, or a blank field (1 January of year 1), means "no end".
struct BookingSchedule {
  std::int32_t Index = 0;   // INDEX
  base::TDate Date;         // DATUM
  std::int16_t Period = 0;  // PERIODE: months between repetitions, 0 for a single booking
  base::TDate End;          // ENDE: last date a repetition may fall on
  bool Executed = false;    // AUSGEFUEHRT
};

// The agenda (stream type 7078): the dated events the pending-bookings run works through,
// kept sorted by date, kind and signed reference, without duplicates. It lives in memory
// for the whole run and is kept as the whole content of TRANS.DAT.
//
// Other code never looks into the events: after changing a booking or an account it asks
// the agenda to plan that record's events (PlanItem); the run consumes the events and
// re-plans each from the date it processed (ReplanItem). Every change is followed by
// SaveTransColl at the caller.
//
// Removing a record's events looks up only that record's events (an index by kind and
// reference, kept in step through the collection's change hooks), never the whole
// agenda: a file of future-dated bookings, each of which stays pending, imports in
// linear time. Events change only through the collection and ChangeItem; code that
// writes an item's fields through ItemAt would leave the index behind.
class TransColl : public base::TTypedSortedCollection<TransItem> {
public:
  static constexpr std::uint16_t kTypeNumber = 7078;
  static constexpr const char* kFileName = "TRANS.DAT";
  static constexpr int kInitialLimit = 20;
  static constexpr int kInitialDelta = 5;
  static constexpr std::size_t kBufferSize = 512;

  // An empty agenda: capacity 20, growth step 5, no duplicates.
  TransColl();

  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  // Reads TRANS.DAT of the data directory. A missing file gives an empty agenda (20, 5)
  // and true: the next SaveTransColl creates it. Any other failure (unreadable file,
  // another object, damaged items) answers false and leaves the agenda as it was. After
  // a successful load Duplicates is off whatever the file said, and items that a file
  // holds out of order or twice are put in order once.
  bool LoadTransColl();
  // Writes the agenda to TRANS.DAT. The bytes go to a temporary file that replaces the
  // old one only when everything was written, so a failed save keeps the old file.
  // Neither beeps nor shows anything; answers whether it worked.
  bool SaveTransColl() const;

  // Inserts the event at its place; nothing when an equal event exists. The file counts
  // its events in 16 bits: an event beyond kMaxCount (32,767) is not held, and the agenda
  // then refuses to be written (kTooManyItems) until it is loaded or reset again, so the
  // step that planned the event stores nothing instead of losing the event unseen.
  void AddItem(const base::TDate& date, TransKind kind, std::int32_t ref);

  void Write(base::TObjectWriter& out) const override;

  // Removes every event of this kind that belongs to the record: for YearStart every
  // YearStart event; for BookingDue and RepetitionDue those with Ref = the booking's
  // INDEX; for InterestDue and FeesDue those with Ref = the account's Number. Other
  // kinds, and a record that does not fit the kind, remove nothing.
  void RemoveItems(TransKind kind);
  void RemoveItems(TransKind kind, const BookingSchedule& booking);
  void RemoveItems(TransKind kind, const TBuchRecord& booking);
  void RemoveItems(TransKind kind, const Account& account);

  // Replaces the events of one kind of a record by freshly computed ones, `today` being
  // the program's Today:
  //  YearStart      1 January of the next year.
  //  RepetitionDue  (also removes the booking's BookingDue events) the first repetition,
  //                 DATUM + PERIODE months, unless it lies after ENDE; and DATUM as a
  //                 BookingDue event while the booking is not executed.
  //  InterestDue    the next interest posting date strictly after today; a fixed-term
  //                 deposit's first date from AvailDate on that is not before today.
  //  FeesDue        the next fee posting date strictly after today.
  //  BookingDue, DeadlineDue: only the removal.
  void PlanItem(TransKind kind, const base::TDate& today);
  void PlanItem(TransKind kind, const BookingSchedule& booking, const base::TDate& today);
  void PlanItem(TransKind kind, const TBuchRecord& booking, const base::TDate& today);
  void PlanItem(TransKind kind, const Account& account, const base::TDate& today);

  // Adds the follow-up of an event the run has just processed, computed from that event's
  // `date` (not from today), so one run can post several periods or repetitions in a row.
  void ReplanItem(const base::TDate& date, TransKind kind);
  void ReplanItem(const base::TDate& date, TransKind kind, const BookingSchedule& booking);
  void ReplanItem(const base::TDate& date, TransKind kind, const TBuchRecord& booking);
  void ReplanItem(const base::TDate& date, TransKind kind, const Account& account);

  // For the run: gives the event at `index` a new kind and reference (a repetition that
  // stays pending becomes the BookingDue event of the instance it created). The event
  // keeps its place as long as that keeps the order, which holds for that change since
  // the instance's INDEX is above all others; otherwise it moves to its place (and merges
  // into an equal event). Answers its index afterwards, -1 for a bad index.
  int ChangeItem(int index, TransKind kind, std::int32_t ref);

protected:
  int CompareItems(const TransItem& a, const TransItem& b) const override;
  void ItemAdded(const base::TStreamable& item) override;
  void ItemRemoving(const base::TStreamable& item) override;
  void ItemsReset() override;

private:
  using RecordKey = std::pair<TransKind, std::int32_t>;

  void RemoveWhere(TransKind kind, std::optional<std::int32_t> ref);
  void RestoreOrder();

  // The dates of the events of each (kind, Ref), one entry for each event held.
  std::map<RecordKey, std::multiset<base::TDate>> m_byRecord;
  // An event could not be held since the content was last replaced.
  bool m_itemsLost = false;
};

// Registers the agenda's stream types (7077 item, 7078 collection).
void RegisterAgendaTypes(base::TStreamRegistry& registry);

// The run-time error that ends the start when TRANS.DAT cannot be loaded.
inline constexpr int kRuntimeAgendaUnreadable = 220;

// The start-up step of the agenda: loads TRANS.DAT into `agenda` and answers the number
// of events (for the log line "#TransColl: "). When the file cannot be loaded the
// program ends with the run-time error kRuntimeAgendaUnreadable.
int LoadAgendaAtStart(TransColl& agenda);

}  // namespace store

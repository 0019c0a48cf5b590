#include "store/trans_coll.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/object_stream.h"
#include "base/periods.h"
#include "base/stream_registry.h"
#include "platform/soft_assert.h"
#include "store/account.h"
#include "store/buch_record.h"
#include "store/runtime_error.h"

namespace store {

namespace {

bool IsBookingKind(TransKind kind) {
  return kind == TransKind::BookingDue || kind == TransKind::RepetitionDue;
}

bool IsAccountKind(TransKind kind) {
  return kind == TransKind::InterestDue || kind == TransKind::FeesDue;
}

bool IsLastDayOfMonth(const base::TDate& date) {
  return date.day == base::DaysInMonth(date.month, date.year);
}

// `date` plus `months` for a series that started on `anchor` (a recurring booking's
// DATUM, a fixed-term deposit's AvailDate). The end-of-month rule moves a day to the
// month's end after a short month (28 February + 1 month = 31 March); a series that
// started on the 30th must come back to the 30th, while one that started on a month's
// last day stays on the last day.
base::TDate StepMonths(base::TDate date, int months, const base::TDate& anchor) {
  base::AddToDate(date, 0, months, 0);
  if (!base::IsEmpty(anchor) && !IsLastDayOfMonth(anchor)) {
    date.day = std::min(date.day, anchor.day);
  }
  return date;
}

// A repetition may fall on ENDE itself; an empty ENDE repeats for ever. The dialogs store
// EmptyDate for "no end"; a field that was never written reads as 1 January of year 1,
// which means the same and must not end the repetitions at once.
bool WithinEnd(const base::TDate& next, const BookingSchedule& booking) {
  constexpr base::TDate kBlankDate{1, 1, 1};
  return base::IsEmpty(booking.End) || booking.End == kBlankDate || next <= booking.End;
}

}  // namespace

BookingSchedule ScheduleOf(const TBuchRecord& booking) {
  BookingSchedule schedule;
  schedule.Index = booking.INDEX;
  schedule.Date = booking.DATUM;
  schedule.Period = booking.PERIODE;
  schedule.End = booking.ENDE;
  schedule.Executed = booking.IsExecuted();
  return schedule;
}

TransColl::TransColl() : TTypedSortedCollection(kInitialLimit, kInitialDelta, false) {}

int TransColl::CompareItems(const TransItem& a, const TransItem& b) const {
  const auto order = CompareTransItems(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool TransColl::LoadTransColl() {
  const std::optional<std::filesystem::path> path = base::ResolveDataFile(kFileName);
  if (!path) return false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(*path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    FreeAll();
    SetLimit(kInitialLimit);
    SetDelta(kInitialDelta);
    SetDuplicates(false);
    return true;
  }
  // Only a file that is not there starts an empty agenda. One that is there but cannot
  // be opened must not be taken for empty: the next save would overwrite it.
  base::TFileReader in(*path, kBufferSize);
  if (!in.ReadObjectInto(*this)) return false;
  SetDuplicates(false);
  RestoreOrder();
  return true;
}

bool TransColl::SaveTransColl() const {
  const std::optional<std::filesystem::path> path = base::ResolveDataFile(kFileName);
  if (!path) return false;
  base::TFileWriter out(*path, base::FileWriteMode::kReplace, kBufferSize);
  out.WriteObject(this);
  return out.Close();
}

void TransColl::RestoreOrder() {
  bool ordered = true;
  for (int i = 1; i < Count() && ordered; ++i) {
    ordered = CompareItems(*ItemAt(i - 1), *ItemAt(i)) < 0;
  }
  if (ordered) return;
  std::vector<std::unique_ptr<base::TStreamable>> items;
  while (Count() > 0) items.push_back(AtRemove(Count() - 1));
  // Taken out back to front: inserting them in that order lets the first of two equal
  // items win, as it would have when they were added.
  for (auto it = items.rbegin(); it != items.rend(); ++it) Insert(std::move(*it));
}

void TransColl::AddItem(const base::TDate& date, TransKind kind, std::int32_t ref) {
  if (Count() >= kMaxCount) {
    // TRANS.DAT counts its events in 16 bits. An event that does not fit must not vanish
    // unseen (its booking would never be executed): the agenda refuses to be saved, so the
    // step that planned it stores nothing and says why.
    const auto record = m_byRecord.find({kind, ref});
    if (record == m_byRecord.end() || !record->second.contains(date)) m_itemsLost = true;
    return;
  }
  Insert(std::make_unique<TransItem>(date, kind, ref));
}

void TransColl::Write(base::TObjectWriter& out) const {
  if (m_itemsLost) {
    out.SetError(base::StreamStatus::kTooManyItems);
    return;
  }
  TTypedSortedCollection<TransItem>::Write(out);
}

void TransColl::ItemAdded(const base::TStreamable& item) {
  const auto& event = static_cast<const TransItem&>(item);
  m_byRecord[{event.Kind, event.Ref}].insert(event.Date);
}

void TransColl::ItemRemoving(const base::TStreamable& item) {
  const auto& event = static_cast<const TransItem&>(item);
  const auto record = m_byRecord.find({event.Kind, event.Ref});
  if (record == m_byRecord.end()) return;
  const auto date = record->second.find(event.Date);
  if (date != record->second.end()) record->second.erase(date);
  if (record->second.empty()) m_byRecord.erase(record);
}

void TransColl::ItemsReset() {
  m_itemsLost = false;
  m_byRecord.clear();
  for (int i = 0; i < Count(); ++i) ItemAdded(*ItemAt(i));
}

void TransColl::RemoveWhere(TransKind kind, std::optional<std::int32_t> ref) {
  // The events to go, taken from the index first: removing them changes it.
  std::vector<TransItem> doomed;
  const RecordKey first{kind, ref.value_or(std::numeric_limits<std::int32_t>::min())};
  for (auto record = m_byRecord.lower_bound(first);
       record != m_byRecord.end() && record->first.first == kind &&
       (!ref || record->first.second == *ref);
       ++record) {
    for (const base::TDate& date : record->second)
      doomed.emplace_back(date, kind, record->first.second);
  }
  for (const TransItem& event : doomed) {
    int place = 0;
    while (Search(event, place)) AtRemove(place);
  }
}

void TransColl::RemoveItems(TransKind kind) {
  KASSIOPA_ASSERT(kind == TransKind::YearStart || kind == TransKind::DeadlineDue, return );
  if (kind == TransKind::YearStart) RemoveWhere(kind, std::nullopt);
}

void TransColl::RemoveItems(TransKind kind, const BookingSchedule& booking) {
  if (kind == TransKind::DeadlineDue) return;
  KASSIOPA_ASSERT(IsBookingKind(kind), return );
  RemoveWhere(kind, booking.Index);
}

void TransColl::RemoveItems(TransKind kind, const TBuchRecord& booking) {
  RemoveItems(kind, ScheduleOf(booking));
}

void TransColl::RemoveItems(TransKind kind, const Account& account) {
  KASSIOPA_ASSERT(IsAccountKind(kind), return );
  RemoveWhere(kind, account.Number);
}

void TransColl::PlanItem(TransKind kind, const base::TDate& today) {
  RemoveItems(kind);
  if (kind == TransKind::YearStart) {
    AddItem(base::TDate{1, 1, static_cast<std::uint16_t>(today.year + 1)}, kind, base::EmptyLong);
  }
}

void TransColl::PlanItem(TransKind kind, const BookingSchedule& booking,
                         const base::TDate& /*today*/) {
  RemoveItems(kind, booking);
  if (kind != TransKind::RepetitionDue) return;
  RemoveItems(TransKind::BookingDue, booking);
  // A booking without a date has nothing to plan from; an event in the year 100 would
  // fall due at once.
  KASSIOPA_ASSERT(!base::IsEmpty(booking.Date), return );
  if (booking.Period > 0) {
    const base::TDate next = StepMonths(booking.Date, booking.Period, booking.Date);
    if (WithinEnd(next, booking)) AddItem(next, TransKind::RepetitionDue, booking.Index);
  }
  if (!booking.Executed) AddItem(booking.Date, TransKind::BookingDue, booking.Index);
}

void TransColl::PlanItem(TransKind kind, const TBuchRecord& booking, const base::TDate& today) {
  PlanItem(kind, ScheduleOf(booking), today);
}

void TransColl::PlanItem(TransKind kind, const Account& account, const base::TDate& today) {
  RemoveItems(kind, account);
  if (kind == TransKind::InterestDue) {
    if (account.InterestPeriod <= 0) return;
    base::TDate date;
    if (account.Kind == AccountKind::FixedTerm) {
      // A fixed-term deposit pays at the end of each term counted from its start, so its
      // dates follow AvailDate and not the calendar periods; a date that is today counts.
      KASSIOPA_ASSERT(!base::IsEmpty(account.AvailDate), return );
      date = account.AvailDate;
      while (date < today) date = StepMonths(date, account.InterestPeriod, account.AvailDate);
    } else {
      date = base::NextPostingDate(today, account.InterestPeriod, account.InterestDay);
    }
    if (!base::IsEmpty(date)) AddItem(date, TransKind::InterestDue, account.Number);
  } else if (kind == TransKind::FeesDue) {
    if (account.FeePeriod <= 0) return;
    const base::TDate date = base::NextPostingDate(today, account.FeePeriod, account.FeeDay);
    if (!base::IsEmpty(date)) AddItem(date, TransKind::FeesDue, account.Number);
  }
}

void TransColl::ReplanItem(const base::TDate& date, TransKind kind) {
  KASSIOPA_ASSERT(kind == TransKind::YearStart, return );
  base::TDate next = date;
  base::AddToDate(next, 0, 0, 1);
  AddItem(next, TransKind::YearStart, base::EmptyLong);
}

void TransColl::ReplanItem(const base::TDate& date, TransKind kind,
                           const BookingSchedule& booking) {
  if (kind == TransKind::BookingDue) {
    AddItem(date, TransKind::BookingDue, booking.Index);
    return;
  }
  KASSIOPA_ASSERT(kind == TransKind::RepetitionDue, return );
  if (booking.Period <= 0) return;
  const base::TDate next = StepMonths(date, booking.Period, booking.Date);
  if (WithinEnd(next, booking)) AddItem(next, TransKind::RepetitionDue, booking.Index);
}

void TransColl::ReplanItem(const base::TDate& date, TransKind kind, const TBuchRecord& booking) {
  ReplanItem(date, kind, ScheduleOf(booking));
}

void TransColl::ReplanItem(const base::TDate& date, TransKind kind, const Account& account) {
  KASSIOPA_ASSERT(IsAccountKind(kind), return );
  const bool interest = kind == TransKind::InterestDue;
  const int period = interest ? account.InterestPeriod : account.FeePeriod;
  if (period <= 0) return;
  base::TDate next;
  if (interest && account.Kind == AccountKind::FixedTerm) {
    next = StepMonths(date, period, account.AvailDate);
  } else {
    // The next posting date of the account's conditions after the processed one. Adding
    // the period to the processed date would drift: a posting on the 30th becomes one on
    // the 31st after February, and PlanItem would then plan a different date than the
    // run does.
    next = base::NextPostingDate(date, period, interest ? account.InterestDay : account.FeeDay);
  }
  if (!base::IsEmpty(next)) AddItem(next, kind, account.Number);
}

int TransColl::ChangeItem(int index, TransKind kind, std::int32_t ref) {
  TransItem* item = ItemAt(index);
  if (item == nullptr) return -1;
  const TransItem changed(item->Date, kind, ref);
  const bool afterPrevious = index == 0 || CompareItems(*ItemAt(index - 1), changed) < 0;
  const bool beforeNext = index + 1 >= Count() || CompareItems(changed, *ItemAt(index + 1)) < 0;
  if (afterPrevious && beforeNext) {
    ItemRemoving(*item);
    item->Kind = kind;
    item->Ref = ref;
    ItemAdded(*item);
    return index;
  }
  AtRemove(index);
  int place = 0;
  if (Search(changed, place)) return place;
  Insert(std::make_unique<TransItem>(changed));
  return place;
}

void RegisterAgendaTypes(base::TStreamRegistry& registry) {
  registry.Register<TransItem>();
  registry.Register<TransColl>();
}

int LoadAgendaAtStart(TransColl& agenda) {
  if (!agenda.LoadTransColl()) {
    RuntimeError(kRuntimeAgendaUnreadable,
                 "TRANS.DAT kann nicht geladen werden (beschädigt oder nicht lesbar)");
  }
  return agenda.Count();
}

}  // namespace store

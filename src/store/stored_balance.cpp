#include "store/stored_balance.h"

#include <limits>
#include <optional>
#include <vector>

#include "base/empty_values.h"
#include "engine/engine.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"

namespace store {

namespace {

using engine::FileValue;

FileValue Number(double value) {
  FileValue v;
  v.blank = false;
  v.number = value;
  return v;
}

// A short field as a record member of one byte reads it: its low 8 bits, 0 for a blank.
std::uint8_t ByteOf(const FileValue& v) {
  return v.blank ? 0 : static_cast<std::uint8_t>(static_cast<int>(v.number) & 0xFF);
}

struct Candidate {
  bool found = false;
  std::int32_t day = 0;
  double index = 0.0;
  double balance = 0.0;
};

}  // namespace

TStoredBalanceRead ReadStoredBalance(TDbEngine& session, std::int32_t account, base::TDate date,
                                     double* balance, std::string* detail) {
  *balance = 0.0;
  engine::TEngine* core = session.Core();
  if (core == nullptr) return TStoredBalanceRead::kFailed;
  std::int32_t until = 0;
  if (engine::PXDateEncode(date.month, date.day, date.year, &until) != engine::kOk) {
    return TStoredBalanceRead::kFailed;
  }
  const std::vector<int>& walk =
      buch_index::kBalanceWalk;  // KONTO, FATHERINDEX, AUSGEFUEHRT, DATUM
  const std::vector<int> groupField = {TBuchRecord::kAusgefuehrt};
  const std::vector<int> bookingFields = {TBuchRecord::kDatum, TBuchRecord::kIndex,
                                          TBuchRecord::kSollhaben, TBuchRecord::kBuchtype};
  Candidate best;
  engine::Status status = engine::kOk;
  // A main or plain booking has FATHERINDEX EmptyLong, stored as that number or blank.
  for (const FileValue& father : {Number(base::EmptyLong), FileValue{}}) {
    // The AUSGEFUEHRT values from the highest down: each group is walked from the day on.
    std::optional<FileValue> below = Number(32767);
    while (below && status == engine::kOk) {
      std::optional<FileValue> group;
      status = core->PXFileIndexReadBack(TBookingStore::kTableName, walk,
                                         {Number(account), father, *below}, 2, groupField,
                                         [&](const std::vector<FileValue>& f) {
                                           group = f[0];
                                           return false;
                                         });
      if (status != engine::kOk || !group) break;
      TBuchRecord probe;
      probe.FATHERINDEX = base::EmptyLong;
      probe.AUSGEFUEHRT = ByteOf(*group);
      if (probe.AUSGEFUEHRT != 0) {
        status = core->PXFileIndexReadBack(
            TBookingStore::kTableName, walk, {Number(account), father, *group, Number(until)}, 3,
            bookingFields, [&](const std::vector<FileValue>& f) {
              probe.BUCHTYPE = ByteOf(f[3]);
              if (!CountsForBalance(probe)) return true;
              const std::int32_t day = f[0].blank ? std::numeric_limits<std::int32_t>::min()
                                                  : static_cast<std::int32_t>(f[0].number);
              const double index = f[1].blank ? base::EmptyLong : f[1].number;
              if (!best.found || best.day < day || (best.day == day && best.index < index)) {
                const double stored = f[2].blank ? base::EmptyDouble : f[2].number;
                best = {true, day, index, base::IsEmpty(stored) ? 0.0 : stored};
              }
              return false;
            });
      }
      // Blanks sort first: after them there is nothing below.
      if (group->blank) {
        below.reset();
      } else if (group->number <= -32768) {
        below = FileValue{};
      } else {
        below = Number(group->number - 1);
      }
    }
    if (status != engine::kOk) break;
  }
  if (status == engine::kIndexNotFound) return TStoredBalanceRead::kNoIndex;
  if (status != engine::kOk) {
    if (detail != nullptr) *detail = core->LastErrorDetail();
    return TStoredBalanceRead::kFailed;
  }
  *balance = best.balance;
  return TStoredBalanceRead::kRead;
}

}  // namespace store

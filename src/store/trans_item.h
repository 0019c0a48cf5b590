#pragma once

#include <compare>
#include <cstdint>

#include "base/date.h"
#include "base/streamable.h"

namespace store {

// The kinds of agenda events, in the order the pending-bookings run handles the events
// of one date: the yearly reset first, then due bookings and repetitions, then interest,
// then fees, so that interest and fees of a date include that date's bookings.
enum class TransKind : std::uint8_t {
  YearStart = 0,      // 1 January; Ref is EmptyLong
  BookingDue = 1,     // a booking not yet executed falls due; Ref is its INDEX
  RepetitionDue = 2,  // the next repetition of a recurring booking; Ref is its INDEX
  DeadlineDue = 3,    // never stored
  InterestDue = 4,    // interest posting date; Ref is the account Number
  FeesDue = 5,        // fee posting date; Ref is the account Number
};

// One dated event of the agenda (stream type 7077): 9 bytes, the date, the kind and the
// signed 32-bit reference.
class TransItem : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 7077;
  static constexpr std::size_t kRecordSize = 9;

  TransItem() = default;
  TransItem(const base::TDate& date, TransKind kind, std::int32_t ref)
      : Date(date), Kind(kind), Ref(ref) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  // A kind beyond FeesDue is kBadData.
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  base::TDate Date;
  TransKind Kind = TransKind::YearStart;
  std::int32_t Ref = 0;
};

// The agenda order: by date, then kind, then the signed reference.
std::strong_ordering CompareTransItems(const TransItem& a, const TransItem& b);

}  // namespace store

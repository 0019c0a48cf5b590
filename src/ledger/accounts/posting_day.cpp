#include "ledger/accounts/posting_day.h"

#include <cmath>
#include <string>

#include "base/empty_values.h"
#include "base/periods.h"
#include "ledger/accounts/ids.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace ledger {

void ShowPostingDay(TAccountPageView& view, const PostingDayIds& ids, std::int16_t dayCode,
                    bool fixedTerm, bool enabled) {
  const bool atStart = dayCode == base::kFirstDayOfPeriod;
  const bool atEnd = dayCode == base::kLastDayOfPeriod;
  view.CheckControl(ids.start, atStart);
  view.CheckControl(ids.end, atEnd);
  view.CheckControl(ids.on, !atStart && !atEnd);
  if (atStart || atEnd) {
    view.SetFieldText(ids.day, "");
  } else {
    view.SetFieldText(ids.day, base::IsEmpty(dayCode) ? std::string() : std::to_string(dayCode));
  }
  if (fixedTerm) {
    view.EnableControl(ids.start, enabled && atStart);
    view.EnableControl(ids.end, enabled && atEnd);
    view.EnableControl(ids.on, enabled && !atStart && !atEnd);
    view.EnableControl(ids.day, false);
    return;
  }
  view.EnableControl(ids.start, enabled);
  view.EnableControl(ids.end, enabled);
  view.EnableControl(ids.on, enabled);
  view.EnableControl(ids.day, enabled && !atStart && !atEnd);
}

bool PostingDayClicked(const PostingDayIds& ids, int radio, std::int16_t& dayCode) {
  if (radio == ids.start) {
    dayCode = base::kFirstDayOfPeriod;
  } else if (radio == ids.end) {
    dayCode = base::kLastDayOfPeriod;
  } else if (radio == ids.on) {
    dayCode = base::EmptyInt;
  } else {
    return false;
  }
  return true;
}

bool ReadPostingDay(TAccountPageView& view, const PostingDayIds& ids, std::int16_t& dayCode) {
  if (view.IsControlChecked(ids.start)) {
    dayCode = base::kFirstDayOfPeriod;
    return true;
  }
  if (view.IsControlChecked(ids.end)) {
    dayCode = base::kLastDayOfPeriod;
    return true;
  }
  double day = 0;
  if (!platform::ReadNumber(view, ids.day, day, 0, &platform::NotNegative, false)) return false;
  const double rounded = std::round(day);
  if (rounded < 1 || rounded > kMaxPostingDay) return RefuseField(view, ids.day, kDayRangeText);
  dayCode = static_cast<std::int16_t>(rounded);
  return true;
}

}  // namespace ledger

#pragma once

// The day section that the interest and the fee page share: radios "am Anfang", "am
// Ende", "am" with a day field, on a day code (base/periods.h) of the account.

#include <cstdint>

#include "ledger/accounts/page_view.h"

namespace ledger {

struct PostingDayIds {
  int start;  // "am Anfang"
  int end;    // "am Ende"
  int on;     // "am"
  int day;    // the day field
};

// Shows `dayCode`. With `fixedTerm` the day comes from the availability date: only the
// checked one of "am Anfang" / "am Ende" is enabled, and with "am" nothing but the radio.
// `enabled` false disables the whole section (no period).
void ShowPostingDay(TAccountPageView& view, const PostingDayIds& ids, std::int16_t dayCode,
                    bool fixedTerm, bool enabled);

// A day radio was clicked: -1, -2 or EmptyInt into `dayCode`. Answers whether `radio`
// was one of the section's.
bool PostingDayClicked(const PostingDayIds& ids, int radio, std::int16_t& dayCode);

// The day part of a close check: "am Anfang" -1, "am Ende" -2, else the day field is
// required, a whole number of 1 ... 366 (a day 0 would give no posting date).
bool ReadPostingDay(TAccountPageView& view, const PostingDayIds& ids, std::int16_t& dayCode);

}  // namespace ledger

#pragma once

// The account tabs along the right edge of the ledger window: one per entry of the
// user file's account list (at most 50, in list order), their colours, where each lies
// and which one a click hits.
//
// Tabs are 105 pixels apart from y 15 on; as many as fit the card (n = (card height -
// 38) div 105) stand one below the other, further ones start at the top again and lie
// over the earlier ones. A click selects the tab whose top is the highest one still
// above the click, which with overlapping tabs is the last one drawn there.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_context.h"

namespace safety {
class UserRecord;
}

namespace ledger {

inline constexpr int kTabSpacing = 105;      // pixels from one tab's top to the next
inline constexpr int kTabHeight = 105 + 21;  // a tab's outline, reaching under the next
inline constexpr int kTabWidth = 22;
inline constexpr int kFirstTabTop = 15;
inline constexpr int kMaxTabs = 50;

struct LedgerTab {
  std::string name;  // the account name as the list holds it (the drawing shortens it)
  std::int32_t number = 0;
  int colour = 0;    // colour index 1 ... 15 (0: silver)
  int position = 0;  // 1-based position in the account list
  bool secret = false;
  int top = 0;
  int bottom = 0;
};

// The colour of a tab of colour index `index`: the account colours, silver for 0.
platform::Color TabColour(int index);

// The tabs of the used entries of the account list, without their places.
std::vector<LedgerTab> TabsOf(const safety::UserRecord& user);

// How many tabs stand one below the other on a card `cardHeight` pixels high (at least 1).
int TabsThatFit(int cardHeight);
// Sets top and bottom of every tab for a card `cardHeight` pixels high.
void PlaceTabs(std::vector<LedgerTab>& tabs, int cardHeight);
// The 0-based tab a click at `y` selects, -1 when no tab lies above it.
int TabAt(const std::vector<LedgerTab>& tabs, int y);

// `name` shortened from the end (by whole characters) until `fits` accepts it; empty
// when not even one character fits.
std::string ShortenToFit(std::string_view name, const std::function<bool(std::string_view)>& fits);

// The 32 points of a tab's outline with its top-left corner at `origin`: a card tab of
// kTabWidth x kTabHeight pixels with rounded outer corners, open towards the card.
std::vector<platform::Point> TabOutline(platform::Point origin);

}  // namespace ledger

#include "ledger/window/tabs.h"

#include <algorithm>
#include <cmath>

#include "safety/account_colours.h"
#include "safety/user_record.h"

namespace ledger {

platform::Color TabColour(int index) {
  if (index == 0) return platform::Color{192, 192, 192};
  const safety::Rgb rgb = safety::AccountColour(index);
  return platform::Color{rgb.red, rgb.green, rgb.blue};
}

std::vector<LedgerTab> TabsOf(const safety::UserRecord& user) {
  std::vector<LedgerTab> tabs;
  int position = 0;
  for (const safety::AccountListEntry& entry : user.UsedAccounts()) {
    if (++position > kMaxTabs) break;
    LedgerTab tab;
    tab.name = entry.Name;
    tab.number = entry.Number;
    tab.colour = entry.Colour;
    tab.secret = entry.Secret;
    tab.position = position;
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

int TabsThatFit(int cardHeight) {
  return std::max(1, (cardHeight - 38) / kTabSpacing);
}

void PlaceTabs(std::vector<LedgerTab>& tabs, int cardHeight) {
  const int n = TabsThatFit(cardHeight);
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    tabs[k].top = kFirstTabTop + static_cast<int>(k % static_cast<std::size_t>(n)) * kTabSpacing;
    tabs[k].bottom = tabs[k].top + kTabHeight;
  }
}

int TabAt(const std::vector<LedgerTab>& tabs, int y) {
  int best = -1;
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    if (tabs[k].top > y) continue;
    // The highest top still above the click; among equal tops the one drawn last.
    if (best < 0 || tabs[k].top >= tabs[static_cast<std::size_t>(best)].top)
      best = static_cast<int>(k);
  }
  return best;
}

std::string ShortenToFit(std::string_view name, const std::function<bool(std::string_view)>& fits) {
  std::string text(name);
  while (!text.empty() && !fits(text)) {
    // Drop the last character with its UTF-8 continuation bytes.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

std::vector<platform::Point> TabOutline(platform::Point origin) {
  // The outer side with two rounded corners of radius 6, each of 15 points, and the two
  // ends at the card edge: 32 points. Made with the outer side on the left, then turned.
  constexpr int kRadius = 6;
  constexpr int kArcPoints = 15;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<platform::Point> points;
  points.reserve(32);
  const int right = origin.x + kTabWidth;
  const int bottom = origin.y + kTabHeight;
  points.push_back({right, origin.y});
  // Top corner: from the top edge round to the outer side.
  for (int i = 0; i < kArcPoints; ++i) {
    const double a = kPi / 2 + (kPi / 2) * i / (kArcPoints - 1);
    points.push_back({origin.x + kRadius + static_cast<int>(std::lround(kRadius * std::cos(a))),
                      origin.y + kRadius - static_cast<int>(std::lround(kRadius * std::sin(a)))});
  }
  // Bottom corner: from the outer side round to the bottom edge.
  for (int i = 0; i < kArcPoints; ++i) {
    const double a = kPi + (kPi / 2) * i / (kArcPoints - 1);
    points.push_back({origin.x + kRadius + static_cast<int>(std::lround(kRadius * std::cos(a))),
                      bottom - kRadius - static_cast<int>(std::lround(kRadius * std::sin(a)))});
  }
  points.push_back({right, bottom});
  // The tabs stand on the right edge of the card: the rounded side points outwards.
  for (platform::Point& p : points) p.x = origin.x + right - p.x;
  return points;
}

}  // namespace ledger

#pragma once

#include <cstdint>
#include <string>

namespace categories {

// What a category picker or a dragged tree line hands to the window that receives a
// category, with WM_CATEGORYCHOSEN (lParam = CategoryChoice*). Receivers in choice mode
// (the account dialogs) use only Name, Index and Sons; the booking dialog also reads the
// amount of a split part and whether more parts follow (Partial) or this was the last
// one (Final).
struct CategoryChoice {
  std::string Name;        // NAME of the category, at most 255 characters
  std::int32_t Index = 0;  // INDEX of the category; 0 while nothing was chosen
  double Amount = 0.0;     // DM
  bool Partial = false;    // more parts of a split follow
  bool Final = false;      // the last part
  std::uint16_t Sons = 0;  // NUMSONS of the category when its tree line was made
};

}  // namespace categories

#pragma once

#include <string_view>

namespace engine {

// The sort orders a table can be created with, by the letters of PXSetDefaults.
// 'a' (ASCII) orders texts by their UTF-8 bytes, i.e. by code point. Every other order
// ('i' international, 'n' Norwegian/Danish, 'd', 's' Swedish/Finnish) is the
// international dictionary order: letters compare without regard to case or accent
// (ä as a, ß as ss, æ as ae), and texts equal in that comparison are ordered by their
// bytes, so the order stays total and only equal texts compare equal.
bool IsKnownSortOrder(char letter);

// <0, 0, >0 as a sorts before, with, after b.
int CompareText(std::string_view a, std::string_view b, char sortOrder);

}  // namespace engine

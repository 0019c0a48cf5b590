#pragma once

// Where the category tree writes what it found wrong in KAT or Tree.Dat (a line in
// KASSIOPA.LOG in the program). Without a sink the lines go to standard error.

#include <functional>
#include <string>
#include <string_view>

namespace categories {

inline constexpr int kRuntimeCategoryTree = 230;     // a tree line outside the list, a full list
inline constexpr int kRuntimeCategoryMissing = 231;  // a category that must exist cannot be read

using TreeLogSink = std::function<void(std::string_view line)>;
// Answers the previous sink.
TreeLogSink SetTreeLogSink(TreeLogSink sink);
void LogTreeLine(std::string_view line);

}  // namespace categories

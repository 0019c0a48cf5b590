/*
 * Finds a text by binary search, which works only while the table is sorted by id.
 */
#include "base/string_table.h"

#include <algorithm>

#include "base/string_table_p.h"

namespace base {

std::string StringText(int id) {
  const detail::StringEntry* begin = detail::kStringTable;
  const detail::StringEntry* end = begin + detail::kStringTableSize;
  const detail::StringEntry* it = std::lower_bound(
      begin, end, id, [](const detail::StringEntry& e, int key) { return e.id < key; });
  // For an id in a gap, lower_bound stops at the next larger one.
  if (it == end || it->id != id) return {};
  return std::string(it->text, it->size);
}

}  // namespace base

#pragma once

#include <cstddef>

namespace base::detail {

// One entry of the compiled string table. The generated table is sorted by id and holds
// every id once, so StringText can search it.
struct StringEntry {
  int id;
  const char* text;  // UTF-8, may hold any byte; `size` counts them
  std::size_t size;
};

// Defined in the file the build generates from resources/strings.tsv.
extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;

}  // namespace base::detail

#pragma once

#include <string>

namespace base {

// The program's one string table: id -> German text in UTF-8. Its source is
// resources/strings.tsv; the build compiles it into kassiopa_base, so every program and
// test sees the same texts without a file at run time.
//
// Answers the text of `id`, or an empty string for an id the table does not hold.
std::string StringText(int id);

}  // namespace base

#pragma once

// The amounts of the statement files, read into whole pfennig (cents). Each format has
// one decimal separator: MT940 the comma ("45,90"; "45," is 45,00), camt the point
// ("45.90"). The other separator, a digit group mark or a third decimal is refused, not
// guessed: "1.234" in an MT940 file could be 1,234 or 1234.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace statements {

// Positive amounts only (the formats carry the sign apart); up to 13 digits before the
// separator. Nothing when the text is not such an amount; `problem` then says why in
// German, naming the text.
std::optional<std::int64_t> ParseCents(std::string_view text, char separator, std::string& problem);

// "1.234,50" for messages and the CSV (the program's form: point groups, comma).
std::string CentsText(std::int64_t cents);

}  // namespace statements

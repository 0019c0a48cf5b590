#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The kinds of field a table can hold, as the type letters name them: "A<n>" alpha of
// n characters (1 ... 255), "S" short integer, "N" number, "$" currency number, "D"
// date, and the memo/binary kinds "M<n>", "B<n>", "F<n>", "O<n>", "G<n>", whose n
// (1 ... 240) is the part of the value a record keeps in its fixed layout; the whole
// value is always stored.
enum class FieldType : std::uint8_t {
  kAlpha,
  kShort,
  kNumber,
  kCurrency,
  kDate,
  kMemo,
  kBinary,
  kFormattedMemo,
  kOle,
  kGraphic,
};

struct FieldSpec {
  FieldType type = FieldType::kAlpha;
  int length = 0;  // alpha: characters; memo/binary: bytes in the record; else 0

  bool IsBlob() const { return type >= FieldType::kMemo; }
  bool IsNumber() const { return type == FieldType::kNumber || type == FieldType::kCurrency; }
  friend bool operator==(const FieldSpec&, const FieldSpec&) = default;
};

inline constexpr int kMaxAlphaLength = 255;
inline constexpr int kMaxBlobRecordLength = 240;
inline constexpr int kMaxFieldNameLength = 32;
inline constexpr int kMaxFields = 255;

// "A64" -> alpha of 64; nullopt for anything that is no type letter (case is ignored).
std::optional<FieldSpec> ParseTypeLetters(std::string_view letters);
// The canonical letters: "A64", "S", "N", "$", "D", "M10" ...
std::string TypeLetters(const FieldSpec& shape);
// Bytes of the field in a raw record: alpha its length, short 2, number 8, date 4,
// memo/binary its length + 10.
int RawFieldSize(const FieldSpec& shape);

// A field name is an SQL identifier we can quote without escaping: a letter or '_'
// followed by letters, digits or '_', at most 32 characters, not beginning with "_px"
// (the engine's own tables) and none of SQLite's names for the row id.
bool IsValidFieldName(std::string_view name);

}  // namespace engine

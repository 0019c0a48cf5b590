#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Field types of a table definition.
inline constexpr std::uint8_t kFieldAlpha = 0;
inline constexpr std::uint8_t kFieldShort = 1;
inline constexpr std::uint8_t kFieldNumber = 3;
inline constexpr std::uint8_t kFieldDate = 4;
inline constexpr std::uint8_t kFieldBlob = 5;

// Subtypes: a number 0 plain or 1 currency; memo/binary 2 memo, 3 binary, 4 formatted
// memo, 5 OLE, 6 graphic; every other type 0.
inline constexpr std::uint8_t kSubtypeCurrency = 1;
inline constexpr std::uint8_t kSubtypeMemo = 2;
inline constexpr std::uint8_t kSubtypeBinary = 3;
inline constexpr std::uint8_t kSubtypeFormattedMemo = 4;
inline constexpr std::uint8_t kSubtypeOle = 5;
inline constexpr std::uint8_t kSubtypeGraphic = 6;

// One field of a table, in field order.
struct TFieldDef {
  std::int16_t number = 0;  // from 1
  std::string name;         // at most 32 characters
  std::uint8_t type = kFieldAlpha;
  std::uint8_t subtype = 0;
  std::int16_t length = 0;  // alpha: characters; memo/binary: bytes kept in the record; else 0

  friend bool operator==(const TFieldDef&, const TFieldDef&) = default;
};

// The engine's type letters of a field ("A64", "S", "N", "$", "D", "M10" ...).
std::string TypeLetters(const TFieldDef& def);
// A field from its letters; nullopt for letters of no known type (status 409).
std::optional<TFieldDef> FieldFromLetters(std::int16_t number, std::string_view name,
                                          std::string_view letters);
// The bytes of the field in a record: alpha its length, short 2, number 8, date 4,
// memo/binary its length + 10.
int RecordBytes(const TFieldDef& def);

}  // namespace store

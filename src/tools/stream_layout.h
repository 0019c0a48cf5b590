#pragma once

// Byte layouts of object-stream files for kassiopa-cli, described once and used in both
// directions: bytes -> JSON (dump) and JSON -> bytes (write), so that a dump written
// back gives the file byte for byte.
//
// JSON form:
//  - an object is {"Type": <type number>, <its fields in stream order>}; the missing
//    object is {"Type": 0};
//  - a collection's fields are "Limit", "Delta" and "Items" (the objects; Count is their
//    number), then whatever follows (the "Duplicates" byte of a sorted collection);
//  - integers and doubles are numbers; a double that JSON cannot hold (NaN, infinity) is
//    the text "bits:" and its 16 hex digits;
//  - a flag byte is true/false, or its number when it holds neither 0 nor 1;
//  - a date is "DD.MM.YYYY" (the three numbers exactly as stored, so also "00.00.0000");
//  - a text is UTF-8. When the bytes behind a fixed text's length are not all zero, they
//    follow as "<Name>_rest" in hex, so nothing of the file is lost;
//  - a secret text (a password field) never shows a secret: empty or an Argon2id digest,
//    with nothing but zeros behind it, it is shown as stored; anything else is
//    "<Name>_masked", the whole field (length byte included) masked as secret_mask.h says;
//  - a raw byte block is hex;
//  - bytes behind the file's object come as "TrailingBytes" (hex) in the outer object.
//
// Writing checks everything: a missing or unknown member, a number out of its field's
// range, a text too long or with characters code page 1252 lacks is an error that names
// the member.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {

enum class FieldType : std::uint8_t {
  kU8,
  kBool,  // one byte, 0 or 1
  kI16,
  kU16,
  kI32,
  kU32,
  kDouble,
  kDate,
  kText,        // capacity n: length byte + n bytes
  kSecretText,  // as kText, but shown only as secret_mask.h allows
  kVarText,     // length byte + that many characters (at most `size`)
  kBytes,       // `size` raw bytes
  kArray,       // `size` records of `element`
  kObject,      // one object with its type number (any type of the kind)
  kCollection,  // Count, Limit, Delta, Count objects
  kDerived,     // no bytes: a text the dump computes from the fields before it
};

struct Field;
using Layout = std::vector<Field>;
// A derived member's value from the JSON members of the fields before it; nothing when
// they give none (the member is then left out of the dump).
using DeriveText = std::function<std::optional<std::string>(const Json& object)>;

struct Field {
  Field(std::string fieldName, FieldType fieldType, std::size_t fieldSize = 0,
        std::shared_ptr<const Layout> elementLayout = nullptr)
      : name(std::move(fieldName)),
        type(fieldType),
        size(fieldSize),
        element(std::move(elementLayout)) {}

  std::string name;
  FieldType type = FieldType::kU8;
  std::size_t size = 0;                   // text capacity, byte count, array length
  std::shared_ptr<const Layout> element;  // kArray: each element's fields
  DeriveText derive;                      // kDerived
};

inline Field U8(std::string name) {
  return {std::move(name), FieldType::kU8};
}
inline Field Bool(std::string name) {
  return {std::move(name), FieldType::kBool};
}
inline Field I16(std::string name) {
  return {std::move(name), FieldType::kI16};
}
inline Field U16(std::string name) {
  return {std::move(name), FieldType::kU16};
}
inline Field I32(std::string name) {
  return {std::move(name), FieldType::kI32};
}
inline Field U32(std::string name) {
  return {std::move(name), FieldType::kU32};
}
inline Field Double(std::string name) {
  return {std::move(name), FieldType::kDouble};
}
inline Field Date(std::string name) {
  return {std::move(name), FieldType::kDate};
}
inline Field Text(std::string name, std::size_t capacity) {
  return {std::move(name), FieldType::kText, capacity};
}
inline Field SecretText(std::string name, std::size_t capacity) {
  return {std::move(name), FieldType::kSecretText, capacity};
}
inline Field VarText(std::string name, std::size_t maxLength = 255) {
  return {std::move(name), FieldType::kVarText, maxLength};
}
inline Field Bytes(std::string name, std::size_t count) {
  return {std::move(name), FieldType::kBytes, count};
}
inline Field Array(std::string name, std::size_t count, Layout element) {
  return {std::move(name), FieldType::kArray, count,
          std::make_shared<const Layout>(std::move(element))};
}
inline Field Object(std::string name) {
  return {std::move(name), FieldType::kObject};
}
// A member shown beside the stored fields and computed from them (the IBAN of bank code and
// account number). The dump writes it; write takes it when it is what the fields before it
// give (then it changes no byte), refuses it when it is not (the user changed it and would
// lose the change), and takes the object without it.
inline Field Derived(std::string name, DeriveText derive) {
  Field field{std::move(name), FieldType::kDerived};
  field.derive = std::move(derive);
  return field;
}
// The Limit, Delta and Items of a collection; put it first in the collection's layout.
inline Field CollectionBody() {
  return {"Items", FieldType::kCollection};
}

// The object types a file may hold: type number -> the fields behind it.
using TypeTable = std::map<std::uint16_t, Layout>;

// A file whose whole content is one object of `types`, followed by nothing (or by
// trailing bytes, kept as "TrailingBytes").
CliKind MakeLayoutKind(std::string pattern, TypeTable types);

// The two directions on their own, for kinds that wrap them.
std::optional<Json> DumpObjectFile(const TypeTable& types, std::span<const std::uint8_t> bytes,
                                   std::string& error);
std::optional<std::vector<std::uint8_t>> WriteObjectFile(const TypeTable& types, const Json& json,
                                                         std::string& error);

// Hex helpers of the JSON form ("00ff1a").
std::string ToHex(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex);

}  // namespace tools

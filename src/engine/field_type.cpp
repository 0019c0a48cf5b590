/*
 * Converts field types between their letter form and FieldSpec, sizes them in a raw record and
 * checks field names. The functions keep no state. Parsing ignores case and leading zeros while
 * writing gives one canonical form, so "a064" becomes an alpha of 64 and comes back as "A64".
 */
#include "engine/field_type.h"

#include <charconv>

namespace engine {

namespace {

// Maps ASCII letters only and ignores the locale; other bytes pass unchanged.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<FieldSpec> ParseTypeLetters(std::string_view letters) {
  if (letters.empty()) return std::nullopt;
  const char kind = Upper(letters[0]);
  const std::string_view rest = letters.substr(1);
  if (kind == 'S' || kind == 'N' || kind == '$' || kind == 'D') {
    // These kinds have a fixed size, so a length after the letter, as in "S2", is refused.
    if (!rest.empty()) return std::nullopt;
    switch (kind) {
      case 'S':
        return FieldSpec{FieldType::kShort, 0};
      case 'N':
        return FieldSpec{FieldType::kNumber, 0};
      case '$':
        return FieldSpec{FieldType::kCurrency, 0};
      default:
        return FieldSpec{FieldType::kDate, 0};
    }
  }
  FieldType type;
  // The limit for the five memo and binary kinds; only alpha replaces it below.
  int maxLength = kMaxBlobRecordLength;
  switch (kind) {
    case 'A':
      type = FieldType::kAlpha;
      maxLength = kMaxAlphaLength;
      break;
    case 'M':
      type = FieldType::kMemo;
      break;
    case 'B':
      type = FieldType::kBinary;
      break;
    case 'F':
      type = FieldType::kFormattedMemo;
      break;
    case 'O':
      type = FieldType::kOle;
      break;
    case 'G':
      type = FieldType::kGraphic;
      break;
    default:
      return std::nullopt;
  }
  // Three characters hold every allowed length and keep the number far from overflowing. "A0064"
  // is refused for its four digits although its value would fit.
  if (rest.empty() || rest.size() > 3) return std::nullopt;
  int length = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), length);
  // from_chars stops at the first character it cannot use: "A6x" yields 6 with end at the x, so
  // the whole rest must have been consumed. A minus sign does parse, and "A-5" falls to the range
  // check below.
  if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  if (length < 1 || length > maxLength) return std::nullopt;
  return FieldSpec{type, length};
}

std::string TypeLetters(const FieldSpec& shape) {
  switch (shape.type) {
    case FieldType::kAlpha:
      return "A" + std::to_string(shape.length);
    case FieldType::kShort:
      return "S";
    case FieldType::kNumber:
      return "N";
    case FieldType::kCurrency:
      return "$";
    case FieldType::kDate:
      return "D";
    case FieldType::kMemo:
      return "M" + std::to_string(shape.length);
    case FieldType::kBinary:
      return "B" + std::to_string(shape.length);
    case FieldType::kFormattedMemo:
      return "F" + std::to_string(shape.length);
    case FieldType::kOle:
      return "O" + std::to_string(shape.length);
    case FieldType::kGraphic:
      return "G" + std::to_string(shape.length);
  }
  // Reached only by a value outside the enumeration.
  return {};
}

int RawFieldSize(const FieldSpec& shape) {
  switch (shape.type) {
    case FieldType::kAlpha:
      return shape.length;
    case FieldType::kShort:
      return 2;
    case FieldType::kNumber:
    case FieldType::kCurrency:
      return 8;
    case FieldType::kDate:
      return 4;
    // The memo and binary kinds: "M10" takes 20 bytes.
    default:
      return shape.length + 10;
  }
}

bool IsValidFieldName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(kMaxFieldNameLength)) return false;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!isLetter(name[0]) && name[0] != '_') return false;
  for (char c : name) {
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  // The prefix is refused in any case, so "_PXnote" fails while "_p" and "px_1" pass.
  if (name.size() >= 3 && EqualsIgnoringCase(name.substr(0, 3), "_px")) return false;
  // Only the whole name is reserved: "oid" is refused, "OIDS" is allowed. Case is ignored because
  // SQLite ignores it in identifiers too.
  for (std::string_view reserved : {"ROWID", "OID", "_ROWID_"}) {
    if (EqualsIgnoringCase(name, reserved)) return false;
  }
  return true;
}

}  // namespace engine

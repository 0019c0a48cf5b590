/*
 * Translates between a field definition and the engine's type letters, and works out the space a
 * field takes in a record. TypeLetters and FieldFromLetters go opposite ways over the same types,
 * so a type added to one needs its counterpart in the other and a size in RecordBytes. The three
 * functions depend on their arguments alone and share no state.
 */
#include "store/field_def.h"

#include "engine/field_type.h"

namespace store {

std::string TypeLetters(const TFieldDef& def) {
  const std::string length = std::to_string(def.length);
  switch (def.type) {
    case kFieldAlpha:
      return "A" + length;
    case kFieldShort:
      return "S";
    case kFieldNumber:
      return def.subtype == kSubtypeCurrency ? "$" : "N";
    case kFieldDate:
      return "D";
    case kFieldBlob:
      switch (def.subtype) {
        case kSubtypeBinary:
          return "B" + length;
        case kSubtypeFormattedMemo:
          return "F" + length;
        case kSubtypeOle:
          return "O" + length;
        case kSubtypeGraphic:
          return "G" + length;
        // A plain memo, but also a subtype outside the four above, so a memo/binary field still
        // gets letters: length 10 gives "M10".
        default:
          return "M" + length;
      }
    default:
      return "?";
  }
}

std::optional<TFieldDef> FieldFromLetters(std::int16_t number, std::string_view name,
                                          std::string_view letters) {
  const auto shape = engine::ParseTypeLetters(letters);
  if (!shape) return std::nullopt;
  // Subtype and length start at 0 and are set only for types that carry them, so definitions of a
  // short or date compare equal when number and name agree.
  TFieldDef def;
  def.number = number;
  def.name = std::string(name);
  switch (shape->type) {
    case engine::FieldType::kAlpha:
      def.type = kFieldAlpha;
      def.length = static_cast<std::int16_t>(shape->length);
      break;
    case engine::FieldType::kShort:
      def.type = kFieldShort;
      break;
    case engine::FieldType::kNumber:
      def.type = kFieldNumber;
      break;
    case engine::FieldType::kCurrency:
      def.type = kFieldNumber;
      def.subtype = kSubtypeCurrency;
      break;
    case engine::FieldType::kDate:
      def.type = kFieldDate;
      break;
    default:
      def.type = kFieldBlob;
      def.length = static_cast<std::int16_t>(shape->length);
      switch (shape->type) {
        case engine::FieldType::kBinary:
          def.subtype = kSubtypeBinary;
          break;
        case engine::FieldType::kFormattedMemo:
          def.subtype = kSubtypeFormattedMemo;
          break;
        case engine::FieldType::kOle:
          def.subtype = kSubtypeOle;
          break;
        case engine::FieldType::kGraphic:
          def.subtype = kSubtypeGraphic;
          break;
        default:
          def.subtype = kSubtypeMemo;
          break;
      }
      break;
  }
  return def;
}

int RecordBytes(const TFieldDef& def) {
  switch (def.type) {
    case kFieldAlpha:
      return def.length;
    case kFieldShort:
      return 2;
    case kFieldNumber:
      return 8;
    case kFieldDate:
      return 4;
    default:
      // With length 10 the field takes 20 bytes in the record, where an alpha of length 10 takes
      // 10.
      return def.length + 10;
  }
}

}  // namespace store

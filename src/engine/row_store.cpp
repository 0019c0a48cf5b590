/*
 * Turns records between a list of cells and one packed byte buffer per row, and builds names for
 * indexes over several fields. The constructor fixes where each field sits; encoding and both ways
 * of decoding rely on those same slots, so a row can only be read with a layout built from the
 * same field types in the same order. Values are copied byte-wise because the offsets are packed
 * without alignment.
 */
#include "engine/row_store_p.h"

namespace engine {

// Field order is part of the name, and the slash keeps the numbers apart: {1, 12} gives "1/12"
// while {11, 2} gives "11/2". An empty list gives an empty name.
std::string CompositeIndexName(const std::vector<int>& fields) {
  std::string name;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) name += '/';
    name += std::to_string(fields[i]);
  }
  return name;
}

RowLayout::RowLayout(const std::vector<FieldDef>& fields) {
  // The size word and the blank bits, rounded up to whole bytes, come first. For a short, a number
  // and a text that is 4 + 1 = 5, so the slots start at 5, 7 and 15 and the fixed part ends at 23.
  std::uint32_t offset = 4 + static_cast<std::uint32_t>((fields.size() + 7) / 8);
  m_slots.reserve(fields.size());
  for (const FieldDef& f : fields) {
    Slot s{};
    switch (f.shape.type) {
      case FieldType::kShort:
        s = {Kind::kShort, offset, 2};
        break;
      case FieldType::kDate:
        s = {Kind::kDate, offset, 4};
        break;
      case FieldType::kNumber:
      case FieldType::kCurrency:
        s = {Kind::kNumber, offset, 8};
        break;
      default:
        s = {Kind::kBytes, offset, 8};
        break;
    }
    offset += s.size;
    m_slots.push_back(s);
  }
  m_fixedSize = offset;
}

std::unique_ptr<std::uint8_t[]> RowLayout::Encode(const Values& values) const {
  std::size_t total = m_fixedSize;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    // Must count the same bytes that the second loop copies, or that loop would write past the
    // allocation.
    if (m_slots[i].kind == Kind::kBytes && !values[i].blank) total += values[i].bytes.size();
  }
  auto row = std::make_unique_for_overwrite<std::uint8_t[]>(total);
  // The buffer starts uninitialized and blank bits are only ever OR-ed in, so the fixed part has
  // to be zero first.
  std::memset(row.get(), 0, m_fixedSize);
  const auto size32 = static_cast<std::uint32_t>(total);
  std::memcpy(row.get(), &size32, 4);
  std::uint32_t var = m_fixedSize;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& s = m_slots[i];
    const Cell& c = values[i];
    if (c.blank) row[4 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    switch (s.kind) {
      case Kind::kShort: {
        const auto v = static_cast<std::int16_t>(c.blank ? 0 : c.integer);
        std::memcpy(row.get() + s.offset, &v, 2);
        break;
      }
      case Kind::kDate: {
        const std::int32_t v = c.blank ? 0 : c.integer;
        std::memcpy(row.get() + s.offset, &v, 4);
        break;
      }
      case Kind::kNumber: {
        const double v = c.blank ? 0.0 : c.number;
        std::memcpy(row.get() + s.offset, &v, 8);
        break;
      }
      case Kind::kBytes: {
        const auto len = static_cast<std::uint32_t>(c.blank ? 0 : c.bytes.size());
        // Offsets count from the start of the row. A blank or empty text stores the current end
        // and length 0, and takes no variable bytes.
        std::memcpy(row.get() + s.offset, &var, 4);
        std::memcpy(row.get() + s.offset + 4, &len, 4);
        if (len > 0) std::memcpy(row.get() + var, c.bytes.data(), len);
        var += len;
        break;
      }
    }
  }
  return row;
}

void RowLayout::DecodeField(const std::uint8_t* row, int field, Cell& cell) const {
  const Slot& s = m_slots[static_cast<std::size_t>(field)];
  cell.blank = IsBlank(row, field);
  cell.integer = 0;
  cell.number = 0.0;
  cell.bytes.clear();
  // The cell is already reset, so nothing from its previous row survives a blank.
  if (cell.blank) return;
  switch (s.kind) {
    case Kind::kShort:
    case Kind::kDate:
      cell.integer = Integer(row, field);
      break;
    case Kind::kNumber:
      cell.number = Number(row, field);
      break;
    case Kind::kBytes:
      cell.bytes.assign(Bytes(row, field));
      break;
  }
}

// The same as DecodeField for every field, in one loop: a walk through a million-row
// table decodes every record it passes.
void RowLayout::Decode(const std::uint8_t* row, Values& values) const {
  // A buffer of the right size is reused, which lets its strings keep their capacity from row to
  // row.
  if (values.size() != m_slots.size()) values.resize(m_slots.size());
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& s = m_slots[i];
    Cell& cell = values[i];
    cell.blank = (row[4 + i / 8] & (1u << (i % 8))) != 0;
    cell.integer = 0;
    cell.number = 0.0;
    if (cell.blank) {
      cell.bytes.clear();
      continue;
    }
    switch (s.kind) {
      case Kind::kShort: {
        std::int16_t v;
        std::memcpy(&v, row + s.offset, 2);
        cell.integer = v;
        cell.bytes.clear();
        break;
      }
      case Kind::kDate:
        std::memcpy(&cell.integer, row + s.offset, 4);
        cell.bytes.clear();
        break;
      case Kind::kNumber:
        std::memcpy(&cell.number, row + s.offset, 8);
        cell.bytes.clear();
        break;
      case Kind::kBytes: {
        std::uint32_t off;
        std::uint32_t len;
        std::memcpy(&off, row + s.offset, 4);
        std::memcpy(&len, row + s.offset + 4, 4);
        cell.bytes.assign(reinterpret_cast<const char*>(row + off), len);
        break;
      }
    }
  }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table_schema_p.h"

namespace engine {

// One field value of a record buffer. Shorts and dates live in `integer` (a date as
// its day number), numbers in `number`, alpha texts (UTF-8) and memo/binary contents
// in `bytes`.
struct Cell {
  bool blank = true;
  std::int32_t integer = 0;
  double number = 0.0;
  std::string bytes;

  void Clear() {
    blank = true;
    integer = 0;
    number = 0.0;
    bytes.clear();
  }
};

using Values = std::vector<Cell>;

// A row of a table in memory: its SQLite row id and its packed record (RowLayout).
struct StoredRow {
  std::int64_t rowid = 0;
  std::unique_ptr<std::uint8_t[]> data;
};

// The packed form of a row in memory: a 4-byte total size, one blank bit per field,
// the fixed part (short 2 bytes, date 4, number 8, text and blob 4 + 4 bytes of offset
// and length) and then the text and blob bytes. A row is one allocation, so a million
// bookings stay well inside the memory a desktop program may take.
class RowLayout {
public:
  explicit RowLayout(const std::vector<FieldDef>& fields);

  std::unique_ptr<std::uint8_t[]> Encode(const Values& values) const;
  void Decode(const std::uint8_t* row, Values& values) const;
  void DecodeField(const std::uint8_t* row, int field, Cell& cell) const;

  bool IsBlank(const std::uint8_t* row, int field) const {
    return (row[4 + field / 8] & (1u << (field % 8))) != 0;
  }
  std::int32_t Integer(const std::uint8_t* row, int field) const {
    const Slot& s = m_slots[static_cast<std::size_t>(field)];
    if (s.size == 2) {
      std::int16_t v;
      std::memcpy(&v, row + s.offset, 2);
      return v;
    }
    std::int32_t v;
    std::memcpy(&v, row + s.offset, 4);
    return v;
  }
  double Number(const std::uint8_t* row, int field) const {
    double v;
    std::memcpy(&v, row + m_slots[static_cast<std::size_t>(field)].offset, 8);
    return v;
  }
  std::string_view Bytes(const std::uint8_t* row, int field) const {
    const Slot& s = m_slots[static_cast<std::size_t>(field)];
    std::uint32_t off;
    std::uint32_t len;
    std::memcpy(&off, row + s.offset, 4);
    std::memcpy(&len, row + s.offset + 4, 4);
    return {reinterpret_cast<const char*>(row + off), len};
  }
  // Where a field's value and blank bit lie, for comparators that read rows directly.
  std::uint32_t Offset(int field) const { return m_slots[static_cast<std::size_t>(field)].offset; }
  static std::uint32_t BlankByte(int field) { return 4 + static_cast<std::uint32_t>(field) / 8; }
  static std::uint8_t BlankMask(int field) { return static_cast<std::uint8_t>(1u << (field % 8)); }

  std::size_t Size(const std::uint8_t* row) const {
    std::uint32_t size;
    std::memcpy(&size, row, 4);
    return size;
  }

private:
  enum class Kind : std::uint8_t { kShort, kDate, kNumber, kBytes };
  struct Slot {
    Kind kind;
    std::uint32_t offset;
    std::uint32_t size;
  };
  std::vector<Slot> m_slots;
  std::uint32_t m_fixedSize = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ordered_index_p.h"
#include "engine/row_store_p.h"
#include "engine/status.h"
#include "engine/table_file_p.h"
#include "engine/table_schema_p.h"

namespace engine {

// An open table: every row in memory, one ordered index per index in use, and the
// table file underneath, to which every change is written before memory follows. The
// indexes order rows by their fields, ties by the primary key and then by row id, so
// every index is a total order and a row's position in it is found by a binary search.
class Table {
public:
  // How a comparator reads one field of a packed row.
  struct KeyField {
    int field = 0;  // 0-based
    FieldType type = FieldType::kNumber;
    std::uint32_t offset = 0;
    std::uint32_t blankByte = 0;
    std::uint8_t blankMask = 0;
  };

  struct Index {
    IndexDef def;                // id 0 and mode 0 for the primary index
    std::vector<int> fields;     // the index's fields, 0-based
    std::vector<int> order;      // fields, then the primary key fields
    std::vector<KeyField> keys;  // `order` as the comparators read it
    bool numeric = true;         // no text or blob in `order`
    bool built = false;
    OrderedIndex rows;
  };

  // `shared`: the data set's connection the file is attached to (TableFile::Open).
  static Status Open(const std::filesystem::path& path, std::unique_ptr<Table>* out,
                     std::string* detail, sqlite3* shared = nullptr);

  const TableSchema& Schema() const { return m_schema; }
  const RowLayout& Layout() const { return *m_layout; }
  const std::filesystem::path& Path() const { return m_path; }
  int FieldCount() const { return static_cast<int>(m_schema.fields.size()); }
  std::size_t RowCount() const { return m_liveRows; }
  // Changes with every change of rows or indexes.
  std::uint64_t Stamp() const { return m_stamp; }
  // Changes whenever a position in some index may have changed: not with an update that
  // leaves the row in its place in every index, so a handle walking and updating rows
  // keeps its position without a search.
  std::uint64_t OrderStamp() const { return m_orderStamp; }
  TableFile& File() { return *m_file; }
  // False after a reload that could not read the file again: the table then only closes.
  bool Usable() const { return m_file != nullptr; }

  // The index with that id (0: primary), or nullptr. Ready() builds it when needed.
  Index* FindIndex(int id);
  Status Ready(Index& index);
  Index& Primary() { return *m_indexes.front(); }
  const Index& Primary() const { return *m_indexes.front(); }

  // 0-based positions in an index.
  std::size_t Locate(const Index& index, std::uint32_t slot) const;
  std::size_t LowerBound(const Index& index, const Values& probe, int fieldCount) const;
  bool Matches(const Index& index, std::uint32_t slot, const Values& probe, int fieldCount) const;
  std::uint32_t SlotAt(const Index& index, std::size_t pos) const { return index.rows.At(pos); }
  // A hint for a walk from `pos` on (forward or backward): starts loading the rows a few
  // steps ahead, which lie scattered in memory. Reads and changes nothing.
  void PrefetchAhead(const Index& index, std::size_t pos, bool forward) const;

  bool IsLive(std::uint32_t slot, std::int64_t rowid) const {
    return slot < m_rows.size() && m_rows[slot].data && m_rows[slot].rowid == rowid;
  }
  std::int64_t RowId(std::uint32_t slot) const { return m_rows[slot].rowid; }
  void Read(std::uint32_t slot, Values& out) const {
    m_layout->Decode(m_rows[slot].data.get(), out);
  }

  // Changes: the file first (inside the transaction the caller opened), then memory.
  Status Insert(const Values& values, std::uint32_t* slot);
  Status Update(std::uint32_t slot, const Values& values);
  Status Erase(std::uint32_t slot);
  Status EraseAll();
  Status AddIndex(const IndexDef& def);
  Status DropIndex(int id);
  Status SetKeyFieldCount(int count);
  Status SetPassword(const std::string& password);
  // Whether `values` would store field `field` (0-based) of the row in `slot` otherwise
  // than it is stored now: blank or not, the value bit for bit, the bytes.
  bool FieldChanged(std::uint32_t slot, const Values& values, int field) const;
  // Whether `values` holds the primary key of the row in `slot` exactly as stored.
  bool SameKey(std::uint32_t slot, const Values& values) const;
  // A row whose primary key equals that of `values`, other than `except`; nullopt-like
  // kNoSlot when none.
  std::uint32_t FindKey(const Values& values, std::uint32_t except) const;

  // Memory from the file again, after a rollback undid changes memory had taken.
  Status Reload(std::string* detail);

  // Bytes held by rows and indexes, for memory accounting.
  std::size_t MemoryBytes() const;

  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

private:
  Table() = default;
  Status LoadFrom(std::unique_ptr<TableFile> file, TableSchema schema, std::string* detail);
  std::unique_ptr<Index> MakeIndex(const IndexDef& def) const;
  bool RowLess(const Index& index, std::uint32_t a, std::uint32_t b) const;
  int CompareKey(const std::uint8_t* a, const std::uint8_t* b, const KeyField& key) const;
  KeyField MakeKey(int field) const;
  void SortByExtractedKeys(const Index& index, std::vector<std::uint32_t>& slots) const;
  // Fills `slots` in the order of `index` from the primary order, where it can.
  bool SortFromPrimary(const Index& index, std::vector<std::uint32_t>& slots) const;
  int CompareProbe(const std::uint8_t* row, const Cell& probe, int field) const;
  bool OrderChanged(const Index& index, const std::uint8_t* a, const std::uint8_t* b) const;
  // The numbers and row id that order `slot` in an index with fences.
  void SortKey(const Index& index, std::uint32_t slot, double* keys, std::int64_t* rowid) const;
  // The first place whose row does not sort before the row in `slot`.
  OrderedIndex::Place PlaceOfRow(const Index& index, std::uint32_t slot) const;
  // Where `slot` lies in the index.
  OrderedIndex::Place PlaceOfSlot(const Index& index, std::uint32_t slot) const;

  using Row = StoredRow;

  std::filesystem::path m_path;
  std::unique_ptr<TableFile> m_file;
  sqlite3* m_shared = nullptr;
  TableSchema m_schema;
  std::unique_ptr<RowLayout> m_layout;
  std::vector<FieldType> m_types;
  std::vector<Row> m_rows;
  std::vector<std::uint32_t> m_freeSlots;
  std::size_t m_liveRows = 0;
  std::vector<std::unique_ptr<Index>> m_indexes;  // [0] is the primary index
  std::uint64_t m_stamp = 1;
  std::uint64_t m_orderStamp = 1;
};

}  // namespace engine

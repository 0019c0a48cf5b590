#include "engine/table_p.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

#include "engine/collation_p.h"
#include "engine/numeric_radix_sort_p.h"

namespace engine {

namespace {

template <class T>
int Three(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsBlobType(FieldType t) {
  return t >= FieldType::kMemo;
}

constexpr double kBlankKey = -std::numeric_limits<double>::infinity();

// The sort value of a short, date or number field: blanks sort first, as the smallest
// value there is.
inline double NumericKey(const std::uint8_t* row, const Table::KeyField& k) {
  if ((row[k.blankByte] & k.blankMask) != 0) return kBlankKey;
  switch (k.type) {
    case FieldType::kShort: {
      std::int16_t v;
      std::memcpy(&v, row + k.offset, 2);
      return v;
    }
    case FieldType::kDate: {
      std::int32_t v;
      std::memcpy(&v, row + k.offset, 4);
      return v;
    }
    default: {
      double v;
      std::memcpy(&v, row + k.offset, 8);
      return v;
    }
  }
}

inline double NumericProbe(const Cell& c, FieldType type) {
  if (c.blank) return kBlankKey;
  return type == FieldType::kNumber || type == FieldType::kCurrency
             ? c.number
             : static_cast<double>(c.integer);
}

}  // namespace

Status Table::Open(const std::filesystem::path& path, std::unique_ptr<Table>* out,
                   std::string* detail, sqlite3* shared) {
  std::unique_ptr<TableFile> file;
  TableSchema schema;
  Status status = TableFile::Open(path, &file, &schema, detail, shared);
  if (status != kOk) return status;
  std::unique_ptr<Table> table(new (std::nothrow) Table());
  if (!table) return kOutOfMemory;
  table->m_path = path;
  table->m_shared = shared;
  try {
    status = table->LoadFrom(std::move(file), std::move(schema), detail);
  } catch (const std::bad_alloc&) {
    status = kOutOfMemory;
  }
  if (status != kOk) return status;
  *out = std::move(table);
  return kOk;
}

Status Table::LoadFrom(std::unique_ptr<TableFile> file, TableSchema schema, std::string* detail) {
  m_file = std::move(file);
  m_schema = std::move(schema);
  m_layout = std::make_unique<RowLayout>(m_schema.fields);
  m_types.clear();
  for (const FieldDef& f : m_schema.fields) m_types.push_back(f.shape.type);
  m_rows.clear();
  m_freeSlots.clear();
  m_liveRows = 0;
  m_indexes.clear();
  ++m_stamp;
  ++m_orderStamp;

  IndexDef primary;
  primary.id = kPrimaryIndexId;
  primary.mode = kPrimaryMode;
  for (int i = 1; i <= m_schema.keyFieldCount; ++i) primary.fields.push_back(i);
  primary.name = m_schema.sqlName;
  m_indexes.push_back(MakeIndex(primary));
  for (const IndexDef& def : m_schema.indexes) m_indexes.push_back(MakeIndex(def));

  Status status = m_file->Load(*m_layout, &m_rows, detail);
  if (status != kOk) return status;
  m_liveRows = m_rows.size();
  status = Ready(Primary());
  if (status != kOk) return status;
  // A file edited by another tool may hold a key twice; the primary order needs it once.
  const Index& p = Primary();
  if (m_schema.keyFieldCount > 0) {
    // The primary order is the key fields alone (p.keys), read in one sweep.
    std::vector<std::uint32_t> slots;
    p.rows.CopyTo(slots);
    for (std::size_t i = 1; i < slots.size(); ++i) {
      const std::uint8_t* a = m_rows[slots[i - 1]].data.get();
      const std::uint8_t* b = m_rows[slots[i]].data.get();
      bool same = true;
      for (const KeyField& k : p.keys) {
        if (CompareKey(a, b, k) != 0) {
          same = false;
          break;
        }
      }
      if (same) {
        if (detail != nullptr) {
          *detail = m_path.filename().string() + ": Primärschlüssel mehrfach vergeben (Zeile " +
                    std::to_string(m_rows[slots[i]].rowid) + ")";
        }
        return kTableDamaged;
      }
    }
  }
  return kOk;
}

std::unique_ptr<Table::Index> Table::MakeIndex(const IndexDef& def) const {
  auto index = std::make_unique<Index>();
  index->def = def;
  for (int f : def.fields) index->fields.push_back(f - 1);
  index->order = index->fields;
  if (def.id != kPrimaryIndexId) {
    for (int i = 0; i < m_schema.keyFieldCount; ++i) index->order.push_back(i);
  }
  for (int f : index->order) {
    index->keys.push_back(MakeKey(f));
    if (index->keys.back().type == FieldType::kAlpha || IsBlobType(index->keys.back().type)) {
      index->numeric = false;
    }
  }
  if (index->numeric && !index->keys.empty() &&
      index->keys.size() <= OrderedIndex::kMaxFenceWidth) {
    const Index* ix = index.get();
    index->rows.UseFences(index->keys.size(),
                          [this, ix](std::uint32_t slot, double* keys, std::int64_t* rowid) {
                            SortKey(*ix, slot, keys, rowid);
                          });
  }
  return index;
}

void Table::SortKey(const Index& index, std::uint32_t slot, double* keys,
                    std::int64_t* rowid) const {
  const std::uint8_t* row = m_rows[slot].data.get();
  for (std::size_t j = 0; j < index.keys.size(); ++j) keys[j] = NumericKey(row, index.keys[j]);
  *rowid = m_rows[slot].rowid;
}

OrderedIndex::Place Table::PlaceOfRow(const Index& index, std::uint32_t slot) const {
  const OrderedIndex& rows = index.rows;
  if (rows.Empty()) return rows.End();
  const auto before = [&](std::uint32_t o) { return RowLess(index, o, slot); };
  if (!rows.HasFences()) {
    // Keys usually grow: a row that sorts after the last one needs no search.
    if (before(rows.BlockLast(rows.BlockCount() - 1))) return rows.End();
    return rows.Find([&](std::size_t b) { return before(rows.BlockLast(b)); }, before);
  }
  // The same order as RowLess, on the copies of the blocks' last keys.
  const std::size_t width = rows.FenceWidth();
  double key[OrderedIndex::kMaxFenceWidth];
  std::int64_t rowid = 0;
  SortKey(index, slot, key, &rowid);
  const auto fenceBefore = [&](std::size_t b) {
    const double* f = rows.FenceKeys(b);
    for (std::size_t j = 0; j < width; ++j) {
      if (f[j] < key[j]) return true;
      if (key[j] < f[j]) return false;
    }
    return rows.FenceRowId(b) < rowid;
  };
  if (fenceBefore(rows.BlockCount() - 1)) return rows.End();
  return rows.Find(fenceBefore, before);
}

OrderedIndex::Place Table::PlaceOfSlot(const Index& index, std::uint32_t slot) const {
  const OrderedIndex::Place p = PlaceOfRow(index, slot);
  if (!index.rows.IsEnd(p) && index.rows.At(p) == slot) return p;
  // Not reached while the index is in order; a linear scan keeps the answer right.
  for (std::size_t i = 0; i < index.rows.Size(); ++i) {
    if (index.rows.At(i) == slot) return index.rows.PlaceOf(i);
  }
  return index.rows.End();
}

Table::Index* Table::FindIndex(int id) {
  for (auto& index : m_indexes) {
    if (index->def.id == id) return index.get();
  }
  return nullptr;
}

Table::KeyField Table::MakeKey(int field) const {
  KeyField k;
  k.field = field;
  k.type = m_types[static_cast<std::size_t>(field)];
  k.offset = m_layout->Offset(field);
  k.blankByte = RowLayout::BlankByte(field);
  k.blankMask = RowLayout::BlankMask(field);
  return k;
}

int Table::CompareKey(const std::uint8_t* a, const std::uint8_t* b, const KeyField& k) const {
  if (k.type != FieldType::kAlpha && !IsBlobType(k.type)) {
    return Three(NumericKey(a, k), NumericKey(b, k));
  }
  const bool blankA = (a[k.blankByte] & k.blankMask) != 0;
  const bool blankB = (b[k.blankByte] & k.blankMask) != 0;
  if (blankA || blankB) return blankA == blankB ? 0 : (blankA ? -1 : 1);
  if (k.type == FieldType::kAlpha) {
    return CompareText(m_layout->Bytes(a, k.field), m_layout->Bytes(b, k.field),
                       m_schema.sortOrder);
  }
  const int c = m_layout->Bytes(a, k.field).compare(m_layout->Bytes(b, k.field));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Table::CompareProbe(const std::uint8_t* row, const Cell& probe, int field) const {
  const FieldType type = m_types[static_cast<std::size_t>(field)];
  if (type != FieldType::kAlpha && !IsBlobType(type)) {
    return Three(NumericKey(row, MakeKey(field)), NumericProbe(probe, type));
  }
  const bool blankRow = m_layout->IsBlank(row, field);
  const bool blankProbe = probe.blank;
  if (blankRow || blankProbe) return blankRow == blankProbe ? 0 : (blankRow ? -1 : 1);
  if (type == FieldType::kAlpha) {
    return CompareText(m_layout->Bytes(row, field), probe.bytes, m_schema.sortOrder);
  }
  const int c = m_layout->Bytes(row, field).compare(probe.bytes);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Table::RowLess(const Index& index, std::uint32_t a, std::uint32_t b) const {
  const std::uint8_t* ra = m_rows[a].data.get();
  const std::uint8_t* rb = m_rows[b].data.get();
  if (index.numeric) {
    for (const KeyField& k : index.keys) {
      const double x = NumericKey(ra, k);
      const double y = NumericKey(rb, k);
      if (x < y) return true;
      if (y < x) return false;
    }
  } else {
    for (const KeyField& k : index.keys) {
      const int c = CompareKey(ra, rb, k);
      if (c != 0) return c < 0;
    }
  }
  return m_rows[a].rowid < m_rows[b].rowid;
}

// Sorting a million rows by reading their packed form costs a decode per comparison;
// an index of numbers, dates and shorts is sorted on keys taken out once instead.
void Table::SortByExtractedKeys(const Index& index, std::vector<std::uint32_t>& slots) const {
  const std::size_t width = index.keys.size();
  std::vector<double> keys(slots.size() * width);
  std::vector<std::int64_t> rowids(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::uint8_t* row = m_rows[slots[i]].data.get();
    double* k = &keys[i * width];
    for (std::size_t j = 0; j < width; ++j) k[j] = NumericKey(row, index.keys[j]);
    rowids[i] = m_rows[slots[i]].rowid;
  }
  std::vector<std::uint32_t> order(slots.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const double* x = &keys[a * width];
    const double* y = &keys[b * width];
    for (std::size_t j = 0; j < width; ++j) {
      if (x[j] < y[j]) return true;
      if (y[j] < x[j]) return false;
    }
    return rowids[a] < rowids[b];
  });
  std::vector<std::uint32_t> sorted(slots.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = slots[order[i]];
  slots.swap(sorted);
}

bool Table::OrderChanged(const Index& index, const std::uint8_t* a, const std::uint8_t* b) const {
  for (int f : index.order) {
    if (m_layout->IsBlank(a, f) != m_layout->IsBlank(b, f)) return true;
    if (m_layout->IsBlank(a, f)) continue;
    switch (m_types[static_cast<std::size_t>(f)]) {
      case FieldType::kShort:
      case FieldType::kDate:
        if (m_layout->Integer(a, f) != m_layout->Integer(b, f)) return true;
        break;
      case FieldType::kNumber:
      case FieldType::kCurrency:
        // Compared as bits: -0.0 and 0.0 sort alike, but a change is a change.
        if (!(m_layout->Number(a, f) == m_layout->Number(b, f))) return true;
        break;
      default:
        if (m_layout->Bytes(a, f) != m_layout->Bytes(b, f)) return true;
        break;
    }
  }
  return false;
}

// A secondary index whose own fields are numbers, dates and shorts is sorted from the
// primary order: that order holds the rows by primary key and row id, which is how the
// index orders its ties, so a stable sort on the index's own fields alone finishes it,
// and a radix sort does that in linear time (a million bookings: ~40 ms against ~320 ms
// for the comparison sort).
bool Table::SortFromPrimary(const Index& index, std::vector<std::uint32_t>& slots) const {
  if (index.def.id == kPrimaryIndexId || !Primary().built) return false;
  for (std::size_t j = 0; j < index.fields.size(); ++j) {
    const FieldType type = index.keys[j].type;
    if (type == FieldType::kAlpha || IsBlobType(type)) return false;
  }
  Primary().rows.CopyTo(slots);
  return NumericRadixSort::Sort(slots, index.fields.size(),
                                [&](std::uint32_t slot, std::size_t field) {
                                  return NumericKey(m_rows[slot].data.get(), index.keys[field]);
                                });
}

Status Table::Ready(Index& index) {
  if (index.built) return kOk;
  try {
    std::vector<std::uint32_t> slots;
    if (SortFromPrimary(index, slots)) {
      index.rows.Assign(slots);
      index.built = true;
      ++m_orderStamp;
      return kOk;
    }
    slots.clear();
    slots.reserve(m_liveRows);
    for (std::uint32_t s = 0; s < m_rows.size(); ++s) {
      if (m_rows[s].data) slots.push_back(s);
    }
    const auto less = [&](std::uint32_t a, std::uint32_t b) { return RowLess(index, a, b); };
    // Rows usually come from the file in primary order already.
    if (!std::is_sorted(slots.begin(), slots.end(), less)) {
      if (index.numeric) {
        SortByExtractedKeys(index, slots);
      } else {
        std::sort(slots.begin(), slots.end(), less);
      }
    }
    index.rows.Assign(slots);
  } catch (const std::bad_alloc&) {
    index.rows.Clear();
    return kOutOfMemory;
  }
  index.built = true;
  ++m_orderStamp;
  return kOk;
}

std::size_t Table::Locate(const Index& index, std::uint32_t slot) const {
  const OrderedIndex::Place p = PlaceOfSlot(index, slot);
  return index.rows.IsEnd(p) ? index.rows.Size() : index.rows.PositionOf(p);
}

void Table::PrefetchAhead(const Index& index, std::size_t pos, bool forward) const {
  // The row entry is asked for twice as far ahead as the row itself, so that the
  // pointer to the row is at hand by the time the row is asked for.
  constexpr std::size_t kEntryAhead = 8;
  constexpr std::size_t kRowAhead = 4;
  constexpr std::size_t kRowBytes = 192;  // the fixed part and short texts of a booking
  const std::size_t size = index.rows.Size();
  const auto ahead = [&](std::size_t steps, std::size_t* at) {
    if (forward) {
      if (pos + steps >= size) return false;
      *at = pos + steps;
    } else {
      if (pos < steps) return false;
      *at = pos - steps;
    }
    return true;
  };
  std::size_t at = 0;
  if (ahead(kEntryAhead, &at)) __builtin_prefetch(&m_rows[index.rows.At(at)]);
  if (ahead(kRowAhead, &at)) {
    const std::uint8_t* row = m_rows[index.rows.At(at)].data.get();
    if (row != nullptr) {
      for (std::size_t b = 0; b < kRowBytes; b += 64) __builtin_prefetch(row + b);
    }
  }
}

std::size_t Table::LowerBound(const Index& index, const Values& probe, int fieldCount) const {
  const int n = std::min<int>(fieldCount, static_cast<int>(index.fields.size()));
  const auto before = [&](std::uint32_t s) {
    const std::uint8_t* row = m_rows[s].data.get();
    for (int i = 0; i < n; ++i) {
      const int f = index.fields[static_cast<std::size_t>(i)];
      const int c = CompareProbe(row, probe[static_cast<std::size_t>(f)], f);
      if (c != 0) return c < 0;
    }
    return false;
  };
  const OrderedIndex& rows = index.rows;
  if (!rows.HasFences()) return rows.LowerBound(before);
  if (rows.Empty()) return 0;
  // The probe's fields are the first fields of the index's order, so the blocks' last
  // keys answer for the blocks exactly as CompareProbe would on their rows.
  double key[OrderedIndex::kMaxFenceWidth];
  for (int i = 0; i < n; ++i) {
    const int f = index.fields[static_cast<std::size_t>(i)];
    key[i] = NumericProbe(probe[static_cast<std::size_t>(f)], m_types[static_cast<std::size_t>(f)]);
  }
  const OrderedIndex::Place p = rows.Find(
      [&](std::size_t b) {
        const double* fence = rows.FenceKeys(b);
        for (int i = 0; i < n; ++i) {
          if (fence[i] < key[i]) return true;
          if (key[i] < fence[i]) return false;
        }
        return false;
      },
      before);
  return rows.IsEnd(p) ? rows.Size() : rows.PositionOf(p);
}

bool Table::Matches(const Index& index, std::uint32_t slot, const Values& probe,
                    int fieldCount) const {
  const int n = std::min<int>(fieldCount, static_cast<int>(index.fields.size()));
  const std::uint8_t* row = m_rows[slot].data.get();
  for (int i = 0; i < n; ++i) {
    const int f = index.fields[static_cast<std::size_t>(i)];
    if (CompareProbe(row, probe[static_cast<std::size_t>(f)], f) != 0) return false;
  }
  return true;
}

std::uint32_t Table::FindKey(const Values& values, std::uint32_t except) const {
  if (m_schema.keyFieldCount == 0) return kNoSlot;
  const Index& p = *m_indexes.front();
  if (p.rows.Empty()) return kNoSlot;
  // A key above the highest one, the usual case of an append, is new without a search.
  const std::uint8_t* last = m_rows[p.rows.At(p.rows.Size() - 1)].data.get();
  for (int f : p.fields) {
    const int c = CompareProbe(last, values[static_cast<std::size_t>(f)], f);
    if (c < 0) return kNoSlot;
    if (c > 0) break;
  }
  const std::size_t pos = LowerBound(p, values, m_schema.keyFieldCount);
  for (std::size_t i = pos; i < p.rows.Size(); ++i) {
    const std::uint32_t s = p.rows.At(i);
    if (!Matches(p, s, values, m_schema.keyFieldCount)) break;
    if (s != except) return s;
  }
  return kNoSlot;
}

Status Table::Insert(const Values& values, std::uint32_t* slot) {
  auto data = m_layout->Encode(values);
  std::int64_t rowid = 0;
  const Status status = m_file->Insert(values, &rowid);
  if (status != kOk) return status;
  std::uint32_t s;
  if (!m_freeSlots.empty()) {
    s = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_rows[s] = {rowid, std::move(data)};
  } else {
    s = static_cast<std::uint32_t>(m_rows.size());
    m_rows.push_back({rowid, std::move(data)});
  }
  ++m_liveRows;
  ++m_stamp;
  ++m_orderStamp;
  for (auto& index : m_indexes) {
    if (index->built) index->rows.InsertAt(PlaceOfRow(*index, s), s);
  }
  *slot = s;
  return kOk;
}

bool Table::FieldChanged(std::uint32_t slot, const Values& values, int field) const {
  const std::uint8_t* row = m_rows[slot].data.get();
  const Cell& cell = values[static_cast<std::size_t>(field)];
  const bool blank = m_layout->IsBlank(row, field);
  if (cell.blank != blank) return true;
  if (blank) return false;
  switch (m_types[static_cast<std::size_t>(field)]) {
    case FieldType::kShort:
    case FieldType::kDate:
      return cell.integer != m_layout->Integer(row, field);
    case FieldType::kNumber:
    case FieldType::kCurrency: {
      // Bit for bit: -0.0 and 0.0 are equal numbers but not the same stored value.
      const double stored = m_layout->Number(row, field);
      return std::memcmp(&stored, &cell.number, sizeof stored) != 0;
    }
    default:
      return m_layout->Bytes(row, field) != std::string_view(cell.bytes);
  }
}

bool Table::SameKey(std::uint32_t slot, const Values& values) const {
  for (int f : m_indexes.front()->fields) {
    if (FieldChanged(slot, values, f)) return false;
  }
  return true;
}

Status Table::Update(std::uint32_t slot, const Values& values) {
  auto data = m_layout->Encode(values);
  // A record written back unchanged (the same packed form: blanks, values bit for bit,
  // bytes) does not reach the file: memory holds exactly what the file holds.
  const std::uint8_t* old = m_rows[slot].data.get();
  const std::size_t size = m_layout->Size(data.get());
  if (size == m_layout->Size(old) && std::memcmp(old, data.get(), size) == 0) {
    ++m_stamp;
    return kOk;
  }
  const Status status = m_file->Update(m_rows[slot].rowid, values, SameKey(slot, values));
  if (status != kOk) return status;
  ++m_stamp;
  std::vector<Index*> moved;
  for (auto& index : m_indexes) {
    if (index->built && OrderChanged(*index, m_rows[slot].data.get(), data.get())) {
      const OrderedIndex::Place p = PlaceOfSlot(*index, slot);
      if (!index->rows.IsEnd(p)) index->rows.EraseAt(p);
      moved.push_back(index.get());
    }
  }
  m_rows[slot].data = std::move(data);
  for (Index* index : moved) index->rows.InsertAt(PlaceOfRow(*index, slot), slot);
  if (!moved.empty()) ++m_orderStamp;
  return kOk;
}

Status Table::Erase(std::uint32_t slot) {
  const Status status = m_file->Delete(m_rows[slot].rowid);
  if (status != kOk) return status;
  ++m_stamp;
  ++m_orderStamp;
  for (auto& index : m_indexes) {
    if (!index->built) continue;
    const OrderedIndex::Place p = PlaceOfSlot(*index, slot);
    if (!index->rows.IsEnd(p)) index->rows.EraseAt(p);
  }
  m_rows[slot].data.reset();
  m_freeSlots.push_back(slot);
  --m_liveRows;
  return kOk;
}

Status Table::EraseAll() {
  const Status status = m_file->DeleteAll();
  if (status != kOk) return status;
  ++m_stamp;
  ++m_orderStamp;
  m_rows.clear();
  m_freeSlots.clear();
  m_liveRows = 0;
  for (auto& index : m_indexes) index->rows.Clear();
  return kOk;
}

Status Table::AddIndex(const IndexDef& def) {
  std::vector<IndexDef> defs = m_schema.indexes;
  const auto it =
      std::find_if(defs.begin(), defs.end(), [&](const IndexDef& d) { return d.id == def.id; });
  if (it != defs.end()) {
    *it = def;
  } else {
    defs.push_back(def);
    std::sort(defs.begin(), defs.end(),
              [](const IndexDef& a, const IndexDef& b) { return a.id < b.id; });
  }
  const Status status = m_file->WriteIndexes(defs);
  if (status != kOk) return status;
  m_schema.indexes = std::move(defs);
  ++m_stamp;
  ++m_orderStamp;
  if (Index* existing = FindIndex(def.id)) {
    existing->def = def;
  } else {
    m_indexes.push_back(MakeIndex(def));
  }
  return kOk;
}

Status Table::DropIndex(int id) {
  std::vector<IndexDef> defs = m_schema.indexes;
  for (const IndexDef& d : defs) {
    if (d.id != id) continue;
    const Status dropped = m_file->DropFileIndex(d.fields, m_schema.keyFieldCount);
    if (dropped != kOk) return dropped;
  }
  std::erase_if(defs, [&](const IndexDef& d) { return d.id == id; });
  const Status status = m_file->WriteIndexes(defs);
  if (status != kOk) return status;
  m_schema.indexes = std::move(defs);
  std::erase_if(m_indexes, [&](const std::unique_ptr<Index>& ix) { return ix->def.id == id; });
  ++m_stamp;
  ++m_orderStamp;
  return kOk;
}

Status Table::SetKeyFieldCount(int count) {
  TableSchema schema = m_schema;
  schema.keyFieldCount = count;
  Status status = m_file->WriteSetting("key_fields", std::to_string(count));
  // The file's indexes end in the key fields: with other key fields they are gone.
  if (status == kOk && count != m_schema.keyFieldCount) status = m_file->DropFileIndexes();
  if (status == kOk) status = m_file->WriteKeyIndex(count);
  if (status != kOk) return status;
  m_schema.keyFieldCount = count;
  // Every index orders its ties by the primary key, so all of them are made anew.
  IndexDef primary = Primary().def;
  primary.fields.clear();
  for (int i = 1; i <= count; ++i) primary.fields.push_back(i);
  std::vector<std::unique_ptr<Index>> fresh;
  fresh.push_back(MakeIndex(primary));
  for (const IndexDef& def : m_schema.indexes) fresh.push_back(MakeIndex(def));
  m_indexes = std::move(fresh);
  ++m_stamp;
  ++m_orderStamp;
  return Ready(Primary());
}

Status Table::SetPassword(const std::string& password) {
  const Status status = m_file->WriteSetting("password", password);
  if (status == kOk) m_schema.password = password;
  return status;
}

Status Table::Reload(std::string* detail) {
  std::vector<int> built;
  for (const auto& index : m_indexes) {
    if (index->built) built.push_back(index->def.id);
  }
  m_file.reset();
  std::unique_ptr<TableFile> file;
  TableSchema schema;
  Status status = TableFile::Open(m_path, &file, &schema, detail, m_shared);
  if (status != kOk) return status;
  try {
    status = LoadFrom(std::move(file), std::move(schema), detail);
    for (int id : built) {
      if (status != kOk) break;
      if (Index* index = FindIndex(id)) status = Ready(*index);
    }
  } catch (const std::bad_alloc&) {
    status = kOutOfMemory;
  }
  return status;
}

std::size_t Table::MemoryBytes() const {
  std::size_t bytes = m_rows.capacity() * sizeof(Row);
  for (const Row& r : m_rows) {
    if (r.data) bytes += m_layout->Size(r.data.get());
  }
  for (const auto& index : m_indexes) bytes += index->rows.CapacityBytes();
  return bytes;
}

}  // namespace engine

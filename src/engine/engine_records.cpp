/*
 * Record buffers, cursor moves, field access and searches. A row is read into a buffer of cells,
 * field calls work on those cells alone, and the table sees them only when the buffer is written
 * back through WriteRecord; that write and the delete run inside Change, which settles the
 * transaction. A buffer can be read into, written from or searched with only through a handle on
 * the same open table. Failures come back as a status, and the checks run from the engine's state
 * through the handles to the arguments and the table.
 */
#include "engine/engine_p.h"

namespace engine {

// ---- records ----

Status TEngine::PXRecBufOpen(TableHandle handle, RecordHandle* record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (record == nullptr) return kInvalidParameter;
  std::size_t slot = 0;
  int inUse = 0;
  // The limit counts open buffers, not the vector's size, since closed ones leave empty entries.
  // With three entries of which one is closed, inUse is 2 and the loop below hands the empty entry
  // out again, so a closed handle's number can come to name another buffer.
  for (const auto& b : d.buffers) inUse += b ? 1 : 0;
  if (inUse >= d.maxRecordBuffers) return kLimitExceeded;
  while (slot < d.buffers.size() && d.buffers[slot]) ++slot;
  // Keeps record handles within 16 bits: the highest slot let through, 0xFFFE, becomes handle
  // 0xFFFF. Zero stays free, as GetBuffer takes it for no buffer.
  if (slot >= 0xFFFF) return kLimitExceeded;
  try {
    // Growing the vector may move its elements, so a Buffer pointer taken earlier must not be used
    // after this call. If an allocation below fails, the new entry stays empty and the next open
    // takes it.
    if (slot == d.buffers.size()) d.buffers.emplace_back();
    Impl::Buffer b;
    // The owner ties the buffer's life to the handle: CloseHandle drops the buffers whose owner it
    // is closing.
    b.owner = handle;
    b.open = h->open;
    b.values.resize(static_cast<std::size_t>(d.T(*h).FieldCount()));
    d.buffers[slot] = std::move(b);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  *record = static_cast<RecordHandle>(slot + 1);
  return kOk;
}

Status TEngine::PXRecBufClose(RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.GetBuffer(record) == nullptr) return kInvalidRecordHandle;
  // The entry is emptied, not erased; erasing would shift the later buffers and make their handles
  // point at the wrong ones.
  d.buffers[record - 1u].reset();
  return kOk;
}

Status TEngine::PXRecBufEmpty(RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  for (Cell& c : b->values) c.Clear();
  return kOk;
}

// Copies the cells only: the target keeps its owner and table. The tables may differ as long as
// they have the same number of fields with equal shapes in the same order, because cells are found
// by position alone.
Status TEngine::PXRecBufCopy(RecordHandle from, RecordHandle to) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* a = d.GetBuffer(from);
  Impl::Buffer* b = d.GetBuffer(to);
  if (a == nullptr || b == nullptr) return kInvalidRecordHandle;
  const auto& fa = a->open->table->Schema().fields;
  const auto& fb = b->open->table->Schema().fields;
  bool same = fa.size() == fb.size();
  for (std::size_t i = 0; same && i < fa.size(); ++i) same = fa[i].shape == fb[i].shape;
  if (!same) return kRecordHandleOfOtherTable;
  if (a != b) b->values = a->values;
  return kOk;
}

Status TEngine::PXRecGet(TableHandle handle, RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  if (b->open != h->open) return kRecordHandleOfOtherTable;
  if (!d.T(*h).Usable()) return kTableDamaged;
  // The current record is checked by slot and row id together, so a handle left on a row that is
  // gone gets a status, not the contents of whatever the slot holds.
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  d.T(*h).Read(h->slot, b->values);
  return kOk;
}

// Does the same as PXRecInsert: neither takes a position, as a record's place follows from the
// index in use. On success the handle stands on the new record.
Status TEngine::PXRecAppend(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, false);
}

Status TEngine::PXRecInsert(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, false);
}

// The handle's current row is left out of the key check, so rewriting a record under its own key
// passes, while a key held by another row gives kKeyViolation.
Status TEngine::PXRecUpdate(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, true);
}

Status TEngine::PXRecDelete(TableHandle handle) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  const std::uint32_t slot = h->slot;
  const std::int64_t rowid = h->rowid;
  // Every handle on the deleted record moves to the record that follows it in its own
  // order; remember where that is before the order changes.
  std::vector<std::pair<Impl::Handle*, std::size_t>> followers;
  // The calling handle matches too, so it moves along with the others. The pointers stay good
  // because the handles vector does not grow before they are used.
  for (auto& other : d.handles) {
    if (other && other->open == h->open && other->slot == slot && other->rowid == rowid) {
      followers.emplace_back(&*other, d.Pos(*other));
    }
  }
  // Taken before the change so that NoteOwnChange can tell whether the handle was up to date. If
  // it had already missed someone else's change, its seen stamp stays old and that change still
  // shows.
  const std::uint64_t before = t.Stamp();
  const Status status = d.Change(h->open, h->save, [&](Table& table) { return table.Erase(slot); });
  if (status != kOk) return status;
  // Locks on the row go whichever handle holds them, but only after the delete succeeded; a failed
  // delete leaves them in place.
  for (auto& l : d.locks) {
    if (l && l->open == h->open && l->rowid == rowid) l.reset();
  }
  for (auto& [other, pos] : followers) {
    const std::size_t size = d.IndexOf(*other).rows.Size();
    if (size == 0) {
      d.SetNone(*other);
    } else {
      // The follower slides into the freed position. Of five rows, deleting position 2 leaves the
      // handle at 2, now the former row 3; deleting position 4 leaves four rows, and min(4, 3)
      // puts it on the new last row.
      d.SetPos(*other, std::min(pos, size - 1));
    }
  }
  d.NoteOwnChange(*h, before);
  return kOk;
}

// The record number is the position, counted from 1, in the order of the handle's index, so the
// same number can mean another row under another index or after a change.
Status TEngine::PXRecGoto(TableHandle handle, std::int32_t recordNumber) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (!d.T(*h).Usable()) return kTableDamaged;
  const std::size_t size = d.IndexOf(*h).rows.Size();
  // The test against 1 comes first, since a negative number cast to size_t would turn into a huge
  // one.
  if (recordNumber < 1 || static_cast<std::size_t>(recordNumber) > size)
    return kInvalidRecordNumber;
  d.SetPos(*h, static_cast<std::size_t>(recordNumber - 1));
  return kOk;
}

Status TEngine::PXRecFirst(TableHandle handle) {
  return m_impl->Navigate(handle, 0);
}
Status TEngine::PXRecLast(TableHandle handle) {
  return m_impl->Navigate(handle, 1);
}
// Without a current record, next starts at the first row and previous at the last. At either end
// the handle stays where it is and only the status tells.
Status TEngine::PXRecNext(TableHandle handle) {
  return m_impl->Navigate(handle, 2);
}
Status TEngine::PXRecPrev(TableHandle handle) {
  return m_impl->Navigate(handle, 3);
}

// The counterpart of PXRecGoto. Pos looks the row up in the index again only if the order stamp
// changed since the position was cached.
Status TEngine::PXRecNum(TableHandle handle, std::int32_t* recordNumber) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (recordNumber == nullptr) return kInvalidParameter;
  if (!d.T(*h).Usable()) return kTableDamaged;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  *recordNumber = static_cast<std::int32_t>(d.Pos(*h) + 1);
  return kOk;
}

// The sum of the raw field sizes, the least block size that PXRawGet and PXRawPut accept.
Status TEngine::PXRecSize(TableHandle handle, std::size_t* size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (size == nullptr) return kInvalidParameter;
  std::size_t total = 0;
  for (const FieldDef& f : d.T(*h).Schema().fields)
    total += static_cast<std::size_t>(RawFieldSize(f.shape));
  *size = total;
  return kOk;
}

// Lays the fields out back to back in schema order. A larger block is accepted, and the bytes past
// the total are left alone.
Status TEngine::PXRawGet(RecordHandle record, void* bytes, std::size_t size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  const auto& fields = b->open->table->Schema().fields;
  std::size_t total = 0;
  for (const FieldDef& f : fields) total += static_cast<std::size_t>(RawFieldSize(f.shape));
  if (bytes == nullptr || size < total) return kInvalidParameter;
  auto* p = static_cast<std::uint8_t*>(bytes);
  // The zeros end a text shorter than its field: PXRawPut reads a text up to the first zero byte.
  std::memset(p, 0, total);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& shape = fields[i].shape;
    const Cell& c = b->values[i];
    switch (shape.type) {
      case FieldType::kAlpha: {
        // The length counts bytes here but characters in PXPutAlpha, so a text that fits the field
        // may be cut. "Größe" in a field of length 5 takes 7 bytes; byte 5 lies inside "ß", so
        // FitBytes backs up to 4 and "Grö" is written.
        const std::size_t n =
            c.blank ? 0 : FitBytes(c.bytes, static_cast<std::size_t>(shape.length));
        std::memcpy(p, c.bytes.data(), n);
        break;
      }
      case FieldType::kShort:
        PutLittle<std::int16_t>(p, c.blank ? kBlankShort : static_cast<std::int16_t>(c.integer));
        break;
      case FieldType::kNumber:
      case FieldType::kCurrency:
        PutLittle<double>(p, c.blank ? BlankDouble() : c.number);
        break;
      case FieldType::kDate:
        PutLittle<std::int32_t>(p, c.blank ? kBlankDate : c.integer);
        break;
      default: {
        // The block takes only the leading bytes, but the number after them is the full length,
        // which shows a reader that contents were cut: 100 bytes in a field of length 10 give 10
        // bytes and the number 100.
        const std::uint32_t length = c.blank ? 0 : static_cast<std::uint32_t>(c.bytes.size());
        const std::size_t kept =
            std::min<std::size_t>(length, static_cast<std::size_t>(shape.length));
        std::memcpy(p, c.bytes.data(), kept);
        PutLittle<std::uint32_t>(p + shape.length, length);
        break;
      }
    }
    p += RawFieldSize(shape);
  }
  return kOk;
}

Status TEngine::PXRawPut(RecordHandle record, const void* bytes, std::size_t size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  const auto& fields = b->open->table->Schema().fields;
  std::size_t total = 0;
  for (const FieldDef& f : fields) total += static_cast<std::size_t>(RawFieldSize(f.shape));
  if (bytes == nullptr || size < total) return kInvalidParameter;
  // Check every field first, so a bad block changes nothing.
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // Starts from the present cells because memo and binary fields are not taken from the block and
  // must survive the move at the end.
  Values values = b->values;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& shape = fields[i].shape;
    Cell& c = values[i];
    switch (shape.type) {
      case FieldType::kAlpha: {
        // Stops at the field's length as well, since a text that fills its field has no zero byte
        // after it.
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(shape.length) && p[n] != 0) ++n;
        c.Clear();
        c.bytes.assign(reinterpret_cast<const char*>(p), n);
        c.blank = n == 0;
        break;
      }
      case FieldType::kShort: {
        c.Clear();
        c.integer = GetLittle<std::int16_t>(p);
        c.blank = false;
        break;
      }
      case FieldType::kNumber:
      case FieldType::kCurrency: {
        c.Clear();
        c.number = GetLittle<double>(p);
        // Any NaN counts as blank, whatever its payload, and the cell then holds 0.0 instead of
        // the NaN.
        c.blank = std::isnan(c.number);
        if (c.blank) c.number = 0.0;
        break;
      }
      case FieldType::kDate: {
        const auto day = GetLittle<std::int32_t>(p);
        c.Clear();
        if (day != kBlankDate) {
          // Both limits are valid days. Leaving here discards the copy, so fields already
          // converted do not reach the buffer.
          if (day < kFirstDayNumber || day > kLastDayNumber) return kInvalidDate;
          c.integer = day;
          c.blank = false;
        }
        break;
      }
      default:
        break;  // memo/binary contents stay as they are
    }
    // Memo and binary fields are stepped over too; otherwise every field behind them would be read
    // from the wrong place.
    p += RawFieldSize(shape);
  }
  b->values = std::move(values);
  return kOk;
}

// ---- fields ----

namespace {

bool IsType(const FieldSpec& shape, FieldType type) {
  return shape.type == type;
}

}  // namespace

Status TEngine::PXPutShort(RecordHandle record, int field, std::int16_t value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  // Shape and CellOf index with field - 1 unchecked, so they may be called only after FieldBuffer
  // has accepted the field number.
  if (!IsType(d.Shape(*b, field), FieldType::kShort)) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  c.integer = value;
  c.blank = false;
  return kOk;
}

Status TEngine::PXPutDoub(RecordHandle record, int field, double value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!d.Shape(*b, field).IsNumber()) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  // Clear leaves the cell blank, so a NaN needs nothing more; a real number has to take the blank
  // mark off itself.
  c.Clear();
  if (!std::isnan(value)) {
    c.number = value;
    c.blank = false;
  }
  return kOk;
}

Status TEngine::PXPutAlpha(RecordHandle record, int field, std::string_view text) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  const FieldSpec& shape = d.Shape(*b, field);
  if (!IsType(shape, FieldType::kAlpha)) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  c.bytes.assign(text);
  // A text that is too long is cut without an error status, and the limit is in code points: with
  // length 3, "Größe" becomes "Grö", which is 4 bytes. An empty text makes the field blank.
  CutToChars(c.bytes, shape.length);
  c.blank = c.bytes.empty();
  return kOk;
}

Status TEngine::PXPutDate(RecordHandle record, int field, std::int32_t date) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!IsType(d.Shape(*b, field), FieldType::kDate)) return kFieldTypeMismatch;
  // Checked before the cell is cleared, so a refused date leaves the old value. kBlankDate passes
  // the range check and blanks the field.
  if (date != kBlankDate && (date < kFirstDayNumber || date > kLastDayNumber)) return kInvalidDate;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  if (date != kBlankDate) {
    c.integer = date;
    c.blank = false;
  }
  return kOk;
}

// Has no type check: blanking works the same for all field types.
Status TEngine::PXPutBlank(RecordHandle record, int field) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  d.CellOf(*b, field).Clear();
  return kOk;
}

Status TEngine::PXGetShort(RecordHandle record, int field, std::int16_t* value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (value == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kShort)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *value = c.blank ? kBlankShort : static_cast<std::int16_t>(c.integer);
  return kOk;
}

// A blank field is reported as a NaN, which compares unequal even to itself; callers need
// std::isnan or PXFldBlank to recognize it.
Status TEngine::PXGetDoub(RecordHandle record, int field, double* value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (value == nullptr) return kInvalidParameter;
  if (!d.Shape(*b, field).IsNumber()) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *value = c.blank ? BlankDouble() : c.number;
  return kOk;
}

Status TEngine::PXGetAlpha(RecordHandle record, int field, std::string* text) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (text == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kAlpha)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  // A blank field and an empty text read the same, in keeping with PXPutAlpha, which stores an
  // empty text as blank.
  if (c.blank) {
    text->clear();
  } else {
    *text = c.bytes;
  }
  return kOk;
}

Status TEngine::PXGetDate(RecordHandle record, int field, std::int32_t* date) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (date == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kDate)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *date = c.blank ? kBlankDate : c.integer;
  return kOk;
}

// Reads the cell's own mark and not a special value, so it answers for any field type.
Status TEngine::PXFldBlank(RecordHandle record, int field, bool* blank) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (blank == nullptr) return kInvalidParameter;
  *blank = d.CellOf(*b, field).blank;
  return kOk;
}

// Returns the whole contents, unlike PXRawGet, which cuts them to the field's length.
Status TEngine::PXGetBlob(RecordHandle record, int field, std::string* bytes) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (bytes == nullptr) return kInvalidParameter;
  if (!d.Shape(*b, field).IsBlob()) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  if (c.blank) {
    bytes->clear();
  } else {
    *bytes = c.bytes;
  }
  return kOk;
}

Status TEngine::PXPutBlob(RecordHandle record, int field, std::string_view bytes) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!d.Shape(*b, field).IsBlob()) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  // Contents are not cut to the field's length, and empty contents count as blank.
  c.bytes.assign(bytes);
  c.blank = bytes.empty();
  return kOk;
}

// ---- search ----

Status TEngine::PXSrchKey(TableHandle handle, RecordHandle record, int keyFieldCount, int mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  if (t.Schema().keyFieldCount == 0) return kIndexNotFound;
  // Zero is refused here, although Search would take it to mean all fields of the index. With a
  // key of three fields, a count of 2 compares only the first two.
  if (keyFieldCount < 1 || keyFieldCount > t.Schema().keyFieldCount) return kInvalidParameter;
  // Searches by the primary index but leaves the handle's own index alone; the handle then stands
  // on the found row in its own order. With kClosestRecord it moves to the first row not below the
  // key even when the status is kRecordNotFound; kEndOfTable means there is no such row, and the
  // handle stays.
  return d.Search(*h, *b, t.Primary(), keyFieldCount, mode);
}

Status TEngine::PXSrchFld(TableHandle handle, RecordHandle record, int indexId, int mode,
                          int fieldCount) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  // The primary index's id is kept from the lookup, so it can only be served by the fallback
  // below.
  Table::Index* index = indexId == kPrimaryIndexId ? nullptr : t.FindIndex(indexId);
  if (index == nullptr) {
    // The first key field has no secondary index of its own: the primary index serves.
    if (indexId == 1 && t.Schema().keyFieldCount >= 1) {
      // Always compares one field here, whatever fieldCount the caller gave.
      return d.Search(*h, *b, t.Primary(), 1, mode);
    }
    return kIndexNotFound;
  }
  // A fieldCount of 0 makes Search compare all fields of the index.
  return d.Search(*h, *b, *index, fieldCount, mode);
}

Status TEngine::PXRecGotoSame(TableHandle handle, TableHandle source) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  Impl::Handle* s = d.GetHandle(source);
  if (h == nullptr || s == nullptr) return kInvalidTableHandle;
  // Slots have meaning only within one open table, so both handles must share it.
  if (h->open != s->open) return kRecordHandleOfOtherTable;
  if (!d.HasCurrent(*s)) return kNoCurrentRecord;
  // Passes on the row, not the position: the two handles may use different indexes, so the
  // position is looked up when next needed.
  d.SetSlot(*h, s->slot);
  return kOk;
}

}  // namespace engine

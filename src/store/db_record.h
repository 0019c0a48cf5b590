#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "engine/engine.h"
#include "store/db_status.h"
#include "store/field_def.h"
#include "store/field_value.h"

namespace store {

class TDbCursor;

// The kinds in which the record classes keep their fields.
enum class TMemberKind : std::uint8_t {
  kLong,    // std::int32_t
  kByte,    // std::uint8_t
  kFlag,    // std::uint8_t, 0 or 1
  kSmall,   // std::int16_t
  kDouble,  // double
  kDate,    // base::TDate
  kText,    // std::string (UTF-8), at most the field's length in characters
};

// Where one member of a record object lies.
struct TMemberRef {
  TMemberKind kind = TMemberKind::kLong;
  void* address = nullptr;
  int capacity = 0;  // text: characters
};

// One record buffer. A generic record (this class itself) holds its values in an engine
// record buffer, which it gets by AttachTo, and gives access to every field of the
// cursor's table by number or name. The program's record classes derive from it, keep
// the table's fields as typed members (Member, ClassFields) and copy between those
// members and an engine buffer when a cursor writes or reads them; their Get and Put
// work on the members.
//
// Get reports in `blank` whether the field was blank. A blank field of a generic record
// reads as "" (text), -32768 (short), the empty long, the empty double and 1 January of
// year 1 (date). Members of record classes are never blank: the empty markers are
// ordinary values.
class TDbRecord {
public:
  TDbRecord() = default;
  virtual ~TDbRecord();
  // A copy is not attached; a record class copies its members as well.
  TDbRecord(const TDbRecord& other);
  TDbRecord& operator=(const TDbRecord& other);

  // Opens an engine record buffer on the cursor's table: 407 when attached, 406 when the
  // cursor is not open.
  TDbStatus AttachTo(TDbCursor& cursor);
  TDbStatus Detach();  // 408 when not attached
  // Empties the buffer (104 without one); a record class sets its members to their
  // blank readings.
  TDbStatus Clear();

  virtual int FieldCount() const;
  virtual std::string FieldName(int number) const;
  virtual TDbStatus FieldDef(int number, TFieldDef* def) const;
  // Generic records compare names without regard to case; record classes exactly. 0 and
  // status 74 when there is no such field.
  virtual int FieldNumber(std::string_view name) const;

  // Copies every field of `other` (as many as both have), converting kinds.
  TDbStatus CopyFrom(const TDbRecord& other);

  TDbStatus GetText(int number, std::string* value, bool* blank = nullptr);
  // Into a caller's buffer of `size` bytes (with the terminating 0): 117 when it is
  // smaller than the field's length + 1.
  TDbStatus GetText(int number, char* buffer, std::size_t size, bool* blank = nullptr);
  TDbStatus GetShort(int number, std::int16_t* value, bool* blank = nullptr);
  TDbStatus GetLong(int number, std::int32_t* value, bool* blank = nullptr);
  TDbStatus GetDouble(int number, double* value, bool* blank = nullptr);
  TDbStatus GetDate(int number, base::TDate* value, bool* blank = nullptr);
  // A text longer than an alpha field is cut to the field's length and the put answers
  // 117 (the cut value is stored).
  TDbStatus PutText(int number, std::string_view value);
  TDbStatus PutShort(int number, std::int16_t value);
  TDbStatus PutLong(int number, std::int32_t value);
  TDbStatus PutDouble(int number, double value);
  TDbStatus PutDate(int number, const base::TDate& value);

  TDbStatus GetText(std::string_view name, std::string* value, bool* blank = nullptr);
  TDbStatus GetShort(std::string_view name, std::int16_t* value, bool* blank = nullptr);
  TDbStatus GetLong(std::string_view name, std::int32_t* value, bool* blank = nullptr);
  TDbStatus GetDouble(std::string_view name, double* value, bool* blank = nullptr);
  TDbStatus GetDate(std::string_view name, base::TDate* value, bool* blank = nullptr);
  TDbStatus PutText(std::string_view name, std::string_view value);
  TDbStatus PutShort(std::string_view name, std::int16_t value);
  TDbStatus PutLong(std::string_view name, std::int32_t value);
  TDbStatus PutDouble(std::string_view name, double value);
  TDbStatus PutDate(std::string_view name, const base::TDate& value);

  bool IsBlank(int number);
  TDbStatus PutBlank(int number);

  // Memo/binary fields (the program's tables have none): open for reading or writing,
  // then Size, Read, Write; Close keeps what was written, Drop blanks the field. 416
  // when the field was not opened, 30 on a field of another type.
  TDbStatus OpenBlob(int number, bool forWriting);
  TDbStatus BlobSize(int number, std::size_t* size);
  TDbStatus ReadBlob(int number, std::size_t offset, std::size_t size, std::string* out);
  TDbStatus WriteBlob(int number, std::size_t offset, std::string_view bytes);
  TDbStatus CloseBlob(int number);
  TDbStatus DropBlob(int number);

  TDbStatus Status() const { return m_status; }
  TDbCursor* Cursor() const { return m_cursor; }
  engine::TEngine::RecordHandle Handle() const { return m_handle; }
  bool IsAttached() const { return m_handle != 0; }

  // A field's value in its own kind: the member's kind for record classes, the field
  // type's kind for generic records.
  virtual TDbStatus GetValue(int number, TFieldValue* value);
  virtual TDbStatus PutValue(int number, const TFieldValue& value);

  // Whether the record keeps its fields as members (a record class).
  virtual bool HasMembers() const { return false; }
  // Record classes: members into the engine buffer `buffer` of the cursor, field by
  // field with conversion (a cut text does not stop the copy); and back.
  TDbStatus WriteInto(TDbCursor& cursor, engine::TEngine::RecordHandle buffer);
  TDbStatus ReadFrom(TDbCursor& cursor, engine::TEngine::RecordHandle buffer);

protected:
  // For record classes: the member of field `number` (1 ... FieldCount()).
  virtual TMemberRef Member(int number);
  // For record classes: the static field table.
  virtual const std::vector<TFieldDef>* ClassFields() const { return nullptr; }
  // Sets every member to its blank reading (record classes call it from their
  // constructor).
  void SetMembersBlank();
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    return status;
  }

private:
  friend class TDbCursor;
  struct OpenBlobField {
    int number = 0;
    bool forWriting = false;
    std::string bytes;
  };
  TDbStatus CheckNumber(int number) const;
  TDbStatus GetAs(int number, TFieldValue::Kind kind, TFieldValue* out, bool* blank);
  OpenBlobField* FindBlob(int number);
  void ForgetCursor() {
    m_cursor = nullptr;
    m_handle = 0;
    m_blobs.clear();
  }

  TDbCursor* m_cursor = nullptr;
  engine::TEngine::RecordHandle m_handle = 0;
  TDbStatus m_status = kDbOk;
  std::vector<OpenBlobField> m_blobs;
};

// Static descriptions of a record class's members, one per field, for Member().
template <class R>
struct TMemberSpec {
  TMemberKind kind = TMemberKind::kLong;
  std::int32_t R::*asLong = nullptr;
  std::uint8_t R::*asByte = nullptr;
  std::int16_t R::*asSmall = nullptr;
  double R::*asDouble = nullptr;
  base::TDate R::*asDate = nullptr;
  std::string R::*asText = nullptr;

  TMemberRef Resolve(R& record, int capacity) const {
    TMemberRef ref;
    ref.kind = kind;
    ref.capacity = capacity;
    switch (kind) {
      case TMemberKind::kLong:
        ref.address = &(record.*asLong);
        break;
      case TMemberKind::kByte:
      case TMemberKind::kFlag:
        ref.address = &(record.*asByte);
        break;
      case TMemberKind::kSmall:
        ref.address = &(record.*asSmall);
        break;
      case TMemberKind::kDouble:
        ref.address = &(record.*asDouble);
        break;
      case TMemberKind::kDate:
        ref.address = &(record.*asDate);
        break;
      case TMemberKind::kText:
        ref.address = &(record.*asText);
        break;
    }
    return ref;
  }
};

template <class R>
TMemberSpec<R> LongMember(std::int32_t R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kLong;
  s.asLong = m;
  return s;
}
template <class R>
TMemberSpec<R> ByteMember(std::uint8_t R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kByte;
  s.asByte = m;
  return s;
}
template <class R>
TMemberSpec<R> FlagMember(std::uint8_t R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kFlag;
  s.asByte = m;
  return s;
}
template <class R>
TMemberSpec<R> SmallMember(std::int16_t R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kSmall;
  s.asSmall = m;
  return s;
}
template <class R>
TMemberSpec<R> DoubleMember(double R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kDouble;
  s.asDouble = m;
  return s;
}
template <class R>
TMemberSpec<R> DateMember(base::TDate R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kDate;
  s.asDate = m;
  return s;
}
template <class R>
TMemberSpec<R> TextMember(std::string R::*m) {
  TMemberSpec<R> s;
  s.kind = TMemberKind::kText;
  s.asText = m;
  return s;
}

}  // namespace store

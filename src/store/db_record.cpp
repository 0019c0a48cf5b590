/*
 * Moves field values between a table's record buffers and a record, which is either a class with
 * members (ClassFields, Member) or a generic record whose values lie in an engine buffer opened by
 * AttachTo. GetValue and PutValue choose between the two, and the typed and by-name accessors all
 * end there, converting through TFieldValue. WriteInto and ReadFrom carry a whole record to or
 * from a cursor's buffer, taking a direct path where member and field kinds match. A text that had
 * to be cut is stored and reported as kDbBufferTooSmall without stopping the transfer, while other
 * errors stop it. Blobs stay out of these transfers and are edited as copies between OpenBlob and
 * CloseBlob.
 */
#include "store/db_record.h"

#include <cstring>

#include "base/empty_values.h"
#include "engine/date_number.h"
#include "store/db_cursor.h"

namespace store {

namespace {

using Kind = TFieldValue::Kind;
using RecordHandle = engine::TEngine::RecordHandle;

// What a blank date reads as in a member or through GetDate: day 1, month 1, year 1. In a member
// it cannot be told from that real date.
constexpr base::TDate kBlankDateReading{1, 1, 1};

// Reads one field of an engine buffer into a TFieldValue of the kind that fits the field's type.
// The blank flag is fetched first; kind is set for a blank field too, so the caller still learns
// the type.
TDbStatus BufferGet(engine::TEngine& core, RecordHandle r, const TFieldDef& def, TFieldValue* v) {
  bool blank = false;
  TDbStatus status = core.PXFldBlank(r, def.number, &blank);
  if (status != kDbOk) return status;
  *v = TFieldValue();
  v->blank = blank;
  switch (def.type) {
    case kFieldAlpha:
      v->kind = Kind::kText;
      return blank ? kDbOk : core.PXGetAlpha(r, def.number, &v->text);
    case kFieldShort:
      v->kind = Kind::kShort;
      return core.PXGetShort(r, def.number, &v->shortValue);
    case kFieldNumber:
      v->kind = Kind::kDouble;
      status = core.PXGetDoub(r, def.number, &v->doubleValue);
      // A number counts as blank by its value as well as by the flag, so the value is fetched even
      // when the flag is set.
      if (status == kDbOk && engine::PXIsBlankDouble(v->doubleValue)) v->blank = true;
      return status;
    case kFieldDate: {
      v->kind = Kind::kDate;
      // A blank date has no day number to decode, so v->date keeps its default.
      if (blank) return kDbOk;
      std::int32_t day = 0;
      status = core.PXGetDate(r, def.number, &day);
      if (status != kDbOk) return status;
      int m = 1, d = 1, y = 1;
      status = engine::PXDateDecode(day, &m, &d, &y);
      v->date = base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                            static_cast<std::uint16_t>(y)};
      return status;
    }
    default:
      // Blob fields end here, which is why the loops over whole records skip them beforehand.
      return kDbWrongKind;
  }
}

// Converts a value to the field's type and stores it in the buffer. A value that cannot be
// converted leaves the field as it was.
TDbStatus BufferPut(engine::TEngine& core, RecordHandle r, const TFieldDef& def,
                    const TFieldValue& v) {
  // Blank is settled before the type, so a blank value of one kind can go into a field of another.
  if (v.blank) return core.PXPutBlank(r, def.number);
  switch (def.type) {
    case kFieldAlpha: {
      std::string text;
      TDbStatus status = ToText(v, &text);
      if (status != kDbOk) return status;
      const bool cut = CutText(text, def.length);
      status = core.PXPutAlpha(r, def.number, text);
      // An engine error takes precedence over the cut. kDbBufferTooSmall therefore means that the
      // shortened text is in the buffer.
      return status != kDbOk ? status : (cut ? kDbBufferTooSmall : kDbOk);
    }
    case kFieldShort: {
      std::int16_t s = 0;
      const TDbStatus status = ToShort(v, &s);
      return status != kDbOk ? status : core.PXPutShort(r, def.number, s);
    }
    case kFieldNumber: {
      double d = 0;
      const TDbStatus status = ToDouble(v, &d);
      return status != kDbOk ? status : core.PXPutDoub(r, def.number, d);
    }
    case kFieldDate: {
      base::TDate date{};
      TDbStatus status = ToDate(v, &date);
      if (status != kDbOk) return status;
      std::int32_t day = 0;
      // PXDateEncode takes month before day, unlike the order of TDate. A date it rejects is not
      // put into the buffer.
      status = engine::PXDateEncode(date.month, date.day, date.year, &day);
      return status != kDbOk ? status : core.PXPutDate(r, def.number, day);
    }
    default:
      return kDbWrongKind;
  }
}

// m.address carries no type, so m.kind alone chooses the cast. A Member override that pairs a kind
// with the wrong variable makes this read foreign memory.
TDbStatus MemberGet(const TMemberRef& m, TFieldValue* v) {
  switch (m.kind) {
    case TMemberKind::kLong:
      *v = TFieldValue::Long(*static_cast<std::int32_t*>(m.address));
      break;
    case TMemberKind::kByte:
    case TMemberKind::kFlag:
      *v = TFieldValue::Short(*static_cast<std::uint8_t*>(m.address));
      break;
    case TMemberKind::kSmall:
      *v = TFieldValue::Short(*static_cast<std::int16_t*>(m.address));
      break;
    case TMemberKind::kDouble:
      *v = TFieldValue::Double(*static_cast<double*>(m.address));
      break;
    case TMemberKind::kDate:
      *v = TFieldValue::Date(*static_cast<base::TDate*>(m.address));
      break;
    case TMemberKind::kText:
      *v = TFieldValue::Text(*static_cast<std::string*>(m.address));
      break;
  }
  return kDbOk;
}

// Members have no blank flag, so blank is stored as an agreed empty value per kind. For a byte, a
// flag or a text this is 0 or the empty string, which cannot be told from a real 0 or empty text.
void MemberBlank(const TMemberRef& m) {
  switch (m.kind) {
    case TMemberKind::kLong:
      *static_cast<std::int32_t*>(m.address) = base::EmptyLong;
      break;
    case TMemberKind::kByte:
    case TMemberKind::kFlag:
      *static_cast<std::uint8_t*>(m.address) = 0;
      break;
    case TMemberKind::kSmall:
      *static_cast<std::int16_t*>(m.address) = base::EmptyInt;
      break;
    case TMemberKind::kDouble:
      *static_cast<double*>(m.address) = base::EmptyDouble;
      break;
    case TMemberKind::kDate:
      *static_cast<base::TDate*>(m.address) = kBlankDateReading;
      break;
    case TMemberKind::kText:
      static_cast<std::string*>(m.address)->clear();
      break;
  }
}

TDbStatus MemberPut(const TMemberRef& m, const TFieldValue& v) {
  if (v.blank) {
    MemberBlank(m);
    return kDbOk;
  }
  switch (m.kind) {
    case TMemberKind::kLong:
      return ToLong(v, static_cast<std::int32_t*>(m.address));
    case TMemberKind::kByte:
    case TMemberKind::kFlag: {
      // Converted through a local so that a failed conversion leaves the member unchanged. Only
      // the low 8 bits are kept: 300 becomes 44.
      std::int32_t value = 0;
      const TDbStatus status = ToLong(v, &value);
      if (status == kDbOk)
        *static_cast<std::uint8_t*>(m.address) = static_cast<std::uint8_t>(value & 0xFF);
      return status;
    }
    case TMemberKind::kSmall:
      return ToShort(v, static_cast<std::int16_t*>(m.address));
    case TMemberKind::kDouble:
      return ToDouble(v, static_cast<double*>(m.address));
    case TMemberKind::kDate:
      return ToDate(v, static_cast<base::TDate*>(m.address));
    case TMemberKind::kText: {
      std::string text;
      const TDbStatus status = ToText(v, &text);
      if (status != kDbOk) return status;
      // The limit is the member's own capacity, which can differ from the length of the table
      // field.
      const bool cut = CutText(text, m.capacity);
      *static_cast<std::string*>(m.address) = std::move(text);
      return cut ? kDbBufferTooSmall : kDbOk;
    }
  }
  // Every kind handled above returns, so this is reached only with a kind outside those cases.
  return kDbWrongKind;
}

// Folds only a to z, so other letters, umlauts for example, must match byte for byte.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// ToLong of a number, without building a TFieldValue (which holds a string) for it:
// whole numbers, as every stored key and account number is, are taken as they are; the
// rest rounds half away from zero as ToLong does, 30 when out of range.
TDbStatus LongFromDouble(double v, std::int32_t* out) {
  // The range is tested before the cast because converting a double outside the int32 range is
  // undefined in C++. NaN fails both comparisons and goes to ToLong as well.
  if (v >= -2147483648.0 && v <= 2147483647.0) {
    const auto whole = static_cast<std::int32_t>(v);
    // Converting back shows whether a fraction was lost: 1200.0 gives 1200 and is taken, 2.5 gives
    // 2, which differs, so ToLong rounds it to 3.
    if (static_cast<double>(whole) == v) {
      *out = whole;
      return kDbOk;
    }
  }
  return ToLong(TFieldValue::Double(v), out);
}

// Member and field of matching kinds move without the detour through TFieldValue: the
// ledger reads every booking of an account this way. Answers false when the kinds do
// not match (the general path then converts).
bool FastRead(engine::TEngine& core, RecordHandle r, const TFieldDef& def, const TMemberRef& m,
              TDbStatus* status) {
  switch (m.kind) {
    case TMemberKind::kLong:
    case TMemberKind::kDouble: {
      if (def.type != kFieldNumber) return false;
      double v = 0;
      *status = core.PXGetDoub(r, def.number, &v);
      // True means that the field was dealt with, not that it went well. The caller must not try
      // the general path after an engine error, which is in *status.
      if (*status != kDbOk) return true;
      // Blank is recognised from the value itself, which saves the PXFldBlank call that BufferGet
      // makes.
      if (engine::PXIsBlankDouble(v)) {
        MemberBlank(m);
      } else if (m.kind == TMemberKind::kDouble) {
        *static_cast<double*>(m.address) = v;
      } else {
        *status = LongFromDouble(v, static_cast<std::int32_t*>(m.address));
      }
      return true;
    }
    case TMemberKind::kSmall:
    case TMemberKind::kByte:
    case TMemberKind::kFlag: {
      if (def.type != kFieldShort) return false;
      // A blank short reads as -32768, which is the blank reading of a small member,
      // and its low 8 bits are the 0 of a byte or flag.
      std::int16_t v = 0;
      *status = core.PXGetShort(r, def.number, &v);
      if (*status != kDbOk) return true;
      if (m.kind == TMemberKind::kSmall) {
        *static_cast<std::int16_t*>(m.address) = v;
      } else {
        *static_cast<std::uint8_t*>(m.address) = static_cast<std::uint8_t>(v & 0xFF);
      }
      return true;
    }
    case TMemberKind::kDate: {
      if (def.type != kFieldDate) return false;
      std::int32_t day = 0;
      *status = core.PXGetDate(r, def.number, &day);
      if (*status != kDbOk) return true;
      // The blank day number is caught before decoding, since it stands for no calendar day.
      if (day == engine::kBlankDate) {
        MemberBlank(m);
        return true;
      }
      int mo = 1, d = 1, y = 1;
      *status = engine::PXDateDecode(day, &mo, &d, &y);
      *static_cast<base::TDate*>(m.address) =
          base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(mo),
                      static_cast<std::uint16_t>(y)};
      return true;
    }
    case TMemberKind::kText: {
      if (def.type != kFieldAlpha) return false;
      auto* text = static_cast<std::string*>(m.address);
      *status = core.PXGetAlpha(r, def.number, text);
      // The field can be longer than the member: 25 characters read into a member of capacity 20
      // are cut and reported, and the caller reads on.
      if (*status == kDbOk && CutText(*text, m.capacity)) *status = kDbBufferTooSmall;
      return true;
    }
  }
  return false;
}

// The counterpart of FastRead: true means handled, with the outcome in *status, and false leaves
// the field to the general path. The member's value is passed on as it stands, without a test for
// blank.
bool FastWrite(engine::TEngine& core, RecordHandle r, const TFieldDef& def, const TMemberRef& m,
               TDbStatus* status) {
  switch (m.kind) {
    case TMemberKind::kLong:
      if (def.type != kFieldNumber) return false;
      *status = core.PXPutDoub(r, def.number, *static_cast<std::int32_t*>(m.address));
      return true;
    case TMemberKind::kDouble:
      if (def.type != kFieldNumber) return false;
      *status = core.PXPutDoub(r, def.number, *static_cast<double*>(m.address));
      return true;
    case TMemberKind::kSmall:
      if (def.type != kFieldShort) return false;
      *status = core.PXPutShort(r, def.number, *static_cast<std::int16_t*>(m.address));
      return true;
    case TMemberKind::kByte:
    case TMemberKind::kFlag:
      if (def.type != kFieldShort) return false;
      *status = core.PXPutShort(r, def.number, *static_cast<std::uint8_t*>(m.address));
      return true;
    case TMemberKind::kDate: {
      if (def.type != kFieldDate) return false;
      const auto& date = *static_cast<base::TDate*>(m.address);
      std::int32_t day = 0;
      *status = engine::PXDateEncode(date.month, date.day, date.year, &day);
      // A date that cannot be encoded leaves the field in the buffer untouched.
      if (*status == kDbOk) *status = core.PXPutDate(r, def.number, day);
      return true;
    }
    case TMemberKind::kText: {
      if (def.type != kFieldAlpha) return false;
      const auto& text = *static_cast<std::string*>(m.address);
      // A text that fits goes out without a copy. A longer one is cut in a copy, because writing
      // must not change the member.
      if (text.size() <= static_cast<std::size_t>(def.length)) {
        *status = core.PXPutAlpha(r, def.number, text);
        return true;
      }
      std::string cut = text;
      const bool wasCut = CutText(cut, def.length);
      *status = core.PXPutAlpha(r, def.number, cut);
      if (*status == kDbOk && wasCut) *status = kDbBufferTooSmall;
      return true;
    }
  }
  return false;
}

}  // namespace

// A handle other than 0 means that an engine buffer is open and the cursor still lists this
// record. Detach ends both, so the cursor keeps no pointer to a destroyed record.
TDbRecord::~TDbRecord() {
  if (m_handle != 0) Detach();
}

// Takes over the status but not the attachment. Two records with the same handle would each close
// it in their destructor.
TDbRecord::TDbRecord(const TDbRecord& other) : m_status(other.m_status) {}

// The left side keeps its own buffer and cursor. Values held in an engine buffer are not copied
// here; CopyFrom does that.
TDbRecord& TDbRecord::operator=(const TDbRecord& other) {
  m_status = other.m_status;
  return *this;
}

// Opens an engine buffer for this record on the cursor's table. The members are set after
// PXRecBufOpen succeeded, so a failure leaves the record unattached and it can be attached again.
TDbStatus TDbRecord::AttachTo(TDbCursor& cursor) {
  if (m_handle != 0) return SetStatus(kDbRecordAttached);
  if (!cursor.IsOpen() || cursor.Core() == nullptr) return SetStatus(kDbCursorNotOpen);
  RecordHandle handle = 0;
  const TDbStatus status = cursor.Core()->PXRecBufOpen(cursor.Handle(), &handle);
  if (status != kDbOk) return SetStatus(status);
  m_cursor = &cursor;
  m_handle = handle;
  m_blobs.clear();
  // The cursor keeps a plain pointer and does not own the record; Detach takes it out again.
  cursor.AddRecord(this);
  return SetStatus(kDbOk);
}

TDbStatus TDbRecord::Detach() {
  if (m_handle == 0 || m_cursor == nullptr) return SetStatus(kDbRecordNotAttached);
  TDbStatus status = kDbOk;
  // Without a core there is nothing left to close the buffer with, but the record must still leave
  // the cursor's list.
  if (m_cursor->Core() != nullptr) status = m_cursor->Core()->PXRecBufClose(m_handle);
  m_cursor->RemoveRecord(this);
  // Comes after RemoveRecord, which is called through m_cursor. The record is detached even when
  // closing the buffer failed; the status then tells of it.
  ForgetCursor();
  return SetStatus(status);
}

// Blanks the members if there are any, and the engine buffer if one is attached. A record class
// may do without a buffer, while a generic record without one has nothing to clear and answers
// kDbNoBuffer.
TDbStatus TDbRecord::Clear() {
  if (HasMembers()) SetMembersBlank();
  if (m_handle == 0) return SetStatus(HasMembers() ? kDbOk : kDbNoBuffer);
  m_blobs.clear();
  return SetStatus(m_cursor->Core()->PXRecBufEmpty(m_handle));
}

void TDbRecord::SetMembersBlank() {
  const int count = FieldCount();
  for (int n = 1; n <= count; ++n) MemberBlank(Member(n));
}

// The answer of a record without members: an empty reference. The code here asks HasMembers before
// it uses one.
TMemberRef TDbRecord::Member(int) {
  return {};
}

// A record class's own field list takes precedence over the table's, so the two counts can differ.
// A generic record that is not attached has 0 fields.
int TDbRecord::FieldCount() const {
  if (const auto* fields = ClassFields()) return static_cast<int>(fields->size());
  return m_cursor != nullptr ? m_cursor->FieldCount() : 0;
}

// Once this succeeds for a record without members, m_handle is set, which is why callers then use
// m_cursor without testing it. The missing buffer is reported before a bad number.
TDbStatus TDbRecord::CheckNumber(int number) const {
  if (!HasMembers() && m_handle == 0) return kDbNoBuffer;
  if (number < 1 || number > FieldCount()) return kDbFieldOutOfRange;
  return kDbOk;
}

std::string TDbRecord::FieldName(int number) const {
  TFieldDef def;
  if (FieldDef(number, &def) != kDbOk) return {};
  return def.name;
}

TDbStatus TDbRecord::FieldDef(int number, TFieldDef* def) const {
  const TDbStatus status = CheckNumber(number);
  // The status is recorded even though the method is const, so Status() also tells about failed
  // lookups.
  const_cast<TDbRecord*>(this)->m_status = status;
  if (status != kDbOk) return status;
  const auto* fields = ClassFields();
  *def = fields != nullptr ? (*fields)[static_cast<std::size_t>(number - 1)]
                           : m_cursor->FieldDefs()[static_cast<std::size_t>(number - 1)];
  return kDbOk;
}

// Returns the field's number, or 0 when no field has that name. Names of a record class must match
// exactly, those of a table match without regard to case. If the class has a field list, the
// table's is not searched.
int TDbRecord::FieldNumber(std::string_view name) const {
  auto* self = const_cast<TDbRecord*>(this);
  if (const auto* fields = ClassFields()) {
    for (const TFieldDef& f : *fields) {
      if (f.name == name) {
        self->m_status = kDbOk;
        return f.number;
      }
    }
  } else if (m_cursor != nullptr) {
    for (const TFieldDef& f : m_cursor->FieldDefs()) {
      if (SameIgnoringCase(f.name, name)) {
        self->m_status = kDbOk;
        return f.number;
      }
    }
  }
  self->m_status = kDbNoSuchField;
  return 0;
}

// Members take precedence over the buffer, even when a record with members is attached to a
// cursor.
TDbStatus TDbRecord::GetValue(int number, TFieldValue* value) {
  if (const TDbStatus s = CheckNumber(number); s != kDbOk) return SetStatus(s);
  if (HasMembers()) return SetStatus(MemberGet(Member(number), value));
  return SetStatus(BufferGet(*m_cursor->Core(), m_handle,
                             m_cursor->FieldDefs()[static_cast<std::size_t>(number - 1)], value));
}

TDbStatus TDbRecord::PutValue(int number, const TFieldValue& value) {
  if (const TDbStatus s = CheckNumber(number); s != kDbOk) return SetStatus(s);
  if (HasMembers()) return SetStatus(MemberPut(Member(number), value));
  return SetStatus(BufferPut(*m_cursor->Core(), m_handle,
                             m_cursor->FieldDefs()[static_cast<std::size_t>(number - 1)], value));
}

// The common core of the typed getters: reads the field in its own type, then converts it to the
// wanted kind. *blank is written only when the read succeeded.
TDbStatus TDbRecord::GetAs(int number, Kind kind, TFieldValue* out, bool* blank) {
  TFieldValue v;
  TDbStatus status = GetValue(number, &v);
  if (status != kDbOk) return status;
  if (blank != nullptr) *blank = v.blank;
  *out = TFieldValue();
  out->kind = kind;
  if (v.blank) {
    out->blank = true;
    // Every reading gets its empty value, so each getter finds the right one without asking for
    // blank itself. A blank field counts as success and is not converted.
    out->shortValue = base::EmptyInt;
    out->longValue = base::EmptyLong;
    out->doubleValue = base::EmptyDouble;
    out->date = kBlankDateReading;
    return SetStatus(kDbOk);
  }
  switch (kind) {
    case Kind::kText:
      status = ToText(v, &out->text);
      break;
    case Kind::kShort:
      status = ToShort(v, &out->shortValue);
      break;
    case Kind::kLong:
      status = ToLong(v, &out->longValue);
      break;
    case Kind::kDouble:
      status = ToDouble(v, &out->doubleValue);
      break;
    case Kind::kDate:
      status = ToDate(v, &out->date);
      break;
  }
  return SetStatus(status);
}

TDbStatus TDbRecord::GetText(int number, std::string* value, bool* blank) {
  TFieldValue v;
  const TDbStatus status = GetAs(number, Kind::kText, &v, blank);
  // The caller's variable is written only on success and otherwise keeps its old content.
  if (status == kDbOk) *value = std::move(v.text);
  return status;
}

TDbStatus TDbRecord::GetText(int number, char* buffer, std::size_t size, bool* blank) {
  TFieldDef def;
  TDbStatus status = FieldDef(number, &def);
  if (status != kDbOk) return status;
  std::string text;
  status = GetText(number, &text, blank);
  if (status != kDbOk) return status;
  // Tested before size - 1 below, which would wrap around to a huge number for size 0.
  if (buffer == nullptr || size == 0) return SetStatus(kDbBufferTooSmall);
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  // An alpha field asks for room for its full length, not just for the present text. With a field
  // of length 20, a buffer of 10 and the text "Bank", all 4 characters are copied, but 21 bytes
  // are needed, so the answer is kDbBufferTooSmall.
  const std::size_t needed =
      def.type == kFieldAlpha ? static_cast<std::size_t>(def.length) + 1 : text.size() + 1;
  return SetStatus(size < needed || text.size() + 1 > size ? kDbBufferTooSmall : kDbOk);
}

TDbStatus TDbRecord::GetShort(int number, std::int16_t* value, bool* blank) {
  TFieldValue v;
  const TDbStatus status = GetAs(number, Kind::kShort, &v, blank);
  if (status == kDbOk) *value = v.shortValue;
  return status;
}

TDbStatus TDbRecord::GetLong(int number, std::int32_t* value, bool* blank) {
  TFieldValue v;
  const TDbStatus status = GetAs(number, Kind::kLong, &v, blank);
  if (status == kDbOk) *value = v.longValue;
  return status;
}

TDbStatus TDbRecord::GetDouble(int number, double* value, bool* blank) {
  TFieldValue v;
  const TDbStatus status = GetAs(number, Kind::kDouble, &v, blank);
  if (status == kDbOk) *value = v.doubleValue;
  return status;
}

TDbStatus TDbRecord::GetDate(int number, base::TDate* value, bool* blank) {
  TFieldValue v;
  const TDbStatus status = GetAs(number, Kind::kDate, &v, blank);
  if (status == kDbOk) *value = v.date;
  return status;
}

TDbStatus TDbRecord::PutText(int number, std::string_view value) {
  return PutValue(number, TFieldValue::Text(value));
}
TDbStatus TDbRecord::PutShort(int number, std::int16_t value) {
  return PutValue(number, TFieldValue::Short(value));
}
TDbStatus TDbRecord::PutLong(int number, std::int32_t value) {
  return PutValue(number, TFieldValue::Long(value));
}
TDbStatus TDbRecord::PutDouble(int number, double value) {
  return PutValue(number, TFieldValue::Double(value));
}
TDbStatus TDbRecord::PutDate(int number, const base::TDate& value) {
  return PutValue(number, TFieldValue::Date(value));
}

// By name: the field number first (74 when there is none).
#define KASSIOPA_BY_NAME(call)                       \
  const int number = FieldNumber(name);              \
  if (number == 0) return SetStatus(kDbNoSuchField); \
  return call

// The macro declares the local variable number that its argument uses, so the call inside picks
// the overload by number.
TDbStatus TDbRecord::GetText(std::string_view name, std::string* value, bool* blank) {
  KASSIOPA_BY_NAME(GetText(number, value, blank));
}
TDbStatus TDbRecord::GetShort(std::string_view name, std::int16_t* value, bool* blank) {
  KASSIOPA_BY_NAME(GetShort(number, value, blank));
}
TDbStatus TDbRecord::GetLong(std::string_view name, std::int32_t* value, bool* blank) {
  KASSIOPA_BY_NAME(GetLong(number, value, blank));
}
TDbStatus TDbRecord::GetDouble(std::string_view name, double* value, bool* blank) {
  KASSIOPA_BY_NAME(GetDouble(number, value, blank));
}
TDbStatus TDbRecord::GetDate(std::string_view name, base::TDate* value, bool* blank) {
  KASSIOPA_BY_NAME(GetDate(number, value, blank));
}
TDbStatus TDbRecord::PutText(std::string_view name, std::string_view value) {
  KASSIOPA_BY_NAME(PutText(number, value));
}
TDbStatus TDbRecord::PutShort(std::string_view name, std::int16_t value) {
  KASSIOPA_BY_NAME(PutShort(number, value));
}
TDbStatus TDbRecord::PutLong(std::string_view name, std::int32_t value) {
  KASSIOPA_BY_NAME(PutLong(number, value));
}
TDbStatus TDbRecord::PutDouble(std::string_view name, double value) {
  KASSIOPA_BY_NAME(PutDouble(number, value));
}
TDbStatus TDbRecord::PutDate(std::string_view name, const base::TDate& value) {
  KASSIOPA_BY_NAME(PutDate(number, value));
}

#undef KASSIOPA_BY_NAME

bool TDbRecord::IsBlank(int number) {
  if (SetStatus(CheckNumber(number)) != kDbOk) return false;
  // A member holds an empty value instead of a blank mark, so the answer for a record class is
  // false even after PutBlank.
  if (HasMembers()) return false;
  TFieldValue v;
  if (GetValue(number, &v) != kDbOk) return false;
  return v.blank;
}

TDbStatus TDbRecord::PutBlank(int number) {
  if (const TDbStatus s = CheckNumber(number); s != kDbOk) return SetStatus(s);
  if (HasMembers()) {
    MemberBlank(Member(number));
    return SetStatus(kDbOk);
  }
  return SetStatus(m_cursor->Core()->PXPutBlank(m_handle, number));
}

// Copies by position, not by name: field 3 goes to field 3 whatever the two are called. With 12
// fields here and 9 in the source, fields 1 to 9 are copied and 10 to 12 keep their values.
TDbStatus TDbRecord::CopyFrom(const TDbRecord& other) {
  if (!HasMembers() && m_handle == 0) return SetStatus(kDbNoBuffer);
  // Reading sets the source's status, hence the cast; its field values stay as they are.
  auto& source = const_cast<TDbRecord&>(other);
  const int count = std::min(FieldCount(), source.FieldCount());
  TDbStatus result = kDbOk;
  for (int n = 1; n <= count; ++n) {
    TFieldDef def;
    // GetValue answers kDbWrongKind for a blob in a buffer, which would end the copy, so blobs are
    // passed over.
    if (source.FieldDef(n, &def) == kDbOk && def.type == kFieldBlob) continue;
    TFieldValue v;
    TDbStatus status = source.GetValue(n, &v);
    if (status == kDbOk) status = PutValue(n, v);
    if (status == kDbBufferTooSmall) {
      result = status;
    } else if (status != kDbOk) {
      // The fields before the failing one have already been copied and are not put back.
      return SetStatus(status);
    }
  }
  return SetStatus(result);
}

// Fills an engine buffer of the cursor from this record, field by field in table order. Fields
// beyond the shorter of the two lists are not touched, so the buffer keeps what it held there.
TDbStatus TDbRecord::WriteInto(TDbCursor& cursor, RecordHandle buffer) {
  engine::TEngine* core = cursor.Core();
  if (core == nullptr) return SetStatus(kDbCursorNotOpen);
  const int count = std::min(FieldCount(), cursor.FieldCount());
  const bool members = HasMembers();
  const std::vector<TFieldDef>& defs = cursor.FieldDefs();
  TDbStatus result = kDbOk;
  for (int n = 1; n <= count; ++n) {
    const TFieldDef& def = defs[static_cast<std::size_t>(n - 1)];
    if (def.type == kFieldBlob) continue;
    TDbStatus status = kDbOk;
    // Member is asked for only when the record has members. When FastWrite declines, for example
    // for a long member on a short field, the value goes through GetValue and BufferPut, which
    // convert it; a generic record takes that way for every field.
    if (!members || !FastWrite(*core, buffer, def, Member(n), &status)) {
      TFieldValue v;
      status = GetValue(n, &v);
      if (status == kDbOk) status = BufferPut(*core, buffer, def, v);
    }
    if (status == kDbBufferTooSmall) {
      result = status;  // the cut text is written; the record still goes out
    } else if (status != kDbOk) {
      return SetStatus(status);
    }
  }
  return SetStatus(result);
}

// The reverse of WriteInto: takes the values out of the cursor's buffer into the members, or into
// the record's own buffer if it is generic.
TDbStatus TDbRecord::ReadFrom(TDbCursor& cursor, RecordHandle buffer) {
  engine::TEngine* core = cursor.Core();
  if (core == nullptr) return SetStatus(kDbCursorNotOpen);
  // Open blob copies belong to the previous contents of the record, so they are dropped, along
  // with changes not yet put back by CloseBlob.
  m_blobs.clear();
  const int count = std::min(FieldCount(), cursor.FieldCount());
  const bool members = HasMembers();
  const std::vector<TFieldDef>& defs = cursor.FieldDefs();
  TDbStatus result = kDbOk;
  for (int n = 1; n <= count; ++n) {
    const TFieldDef& def = defs[static_cast<std::size_t>(n - 1)];
    if (def.type == kFieldBlob) continue;
    TDbStatus status = kDbOk;
    if (!members || !FastRead(*core, buffer, def, Member(n), &status)) {
      TFieldValue v;
      status = BufferGet(*core, buffer, def, &v);
      // PutValue also sets m_status for its one field; the SetStatus at the end replaces that with
      // the result of the whole record.
      if (status == kDbOk) status = PutValue(n, v);
    }
    if (status == kDbBufferTooSmall) {
      result = status;
    } else if (status != kDbOk) {
      return SetStatus(status);
    }
  }
  return SetStatus(result);
}

// The pointer leads into m_blobs, so it is invalid after an element has been added or erased.
TDbRecord::OpenBlobField* TDbRecord::FindBlob(int number) {
  for (OpenBlobField& b : m_blobs) {
    if (b.number == number) return &b;
  }
  return nullptr;
}

// Fetches the whole blob into a copy held in m_blobs. ReadBlob and WriteBlob work on that copy,
// and the engine sees changes when CloseBlob puts it back. This needs the generic record's buffer;
// a record with members is refused.
TDbStatus TDbRecord::OpenBlob(int number, bool forWriting) {
  TFieldDef def;
  TDbStatus status = FieldDef(number, &def);
  if (status != kDbOk) return status;
  if (def.type != kFieldBlob || HasMembers()) return SetStatus(kDbWrongKind);
  OpenBlobField field;
  field.number = number;
  field.forWriting = forWriting;
  status = m_cursor->Core()->PXGetBlob(m_handle, number, &field.bytes);
  if (status != kDbOk) return SetStatus(status);
  // Opening a blob again replaces its copy, so there is one entry per field, and changes not yet
  // closed are lost.
  if (OpenBlobField* open = FindBlob(number)) {
    *open = std::move(field);
  } else {
    m_blobs.push_back(std::move(field));
  }
  return SetStatus(kDbOk);
}

// Gives the size of the copy, so it includes what WriteBlob has added so far.
TDbStatus TDbRecord::BlobSize(int number, std::size_t* size) {
  const OpenBlobField* b = FindBlob(number);
  if (b == nullptr) return SetStatus(kDbBlobNotOpen);
  *size = b->bytes.size();
  return SetStatus(kDbOk);
}

TDbStatus TDbRecord::ReadBlob(int number, std::size_t offset, std::size_t size, std::string* out) {
  const OpenBlobField* b = FindBlob(number);
  if (b == nullptr) return SetStatus(kDbBlobNotOpen);
  // substr throws for an offset behind the end, so that is refused first. An offset exactly at the
  // end gives an empty string, and a size reaching too far is clipped: 10 bytes, offset 8 and size
  // 5 give 2 bytes.
  if (offset > b->bytes.size()) return SetStatus(engine::kInvalidParameter);
  *out = b->bytes.substr(offset, size);
  return SetStatus(kDbOk);
}

TDbStatus TDbRecord::WriteBlob(int number, std::size_t offset, std::string_view bytes) {
  OpenBlobField* b = FindBlob(number);
  if (b == nullptr) return SetStatus(kDbBlobNotOpen);
  if (!b->forWriting) return SetStatus(kDbWrongKind);
  // The copy grows first, because replace throws for an offset behind the end. Writing 3 bytes at
  // offset 6 into a 4-byte blob makes it 9 bytes long, with bytes 4 and 5 set to zero.
  if (b->bytes.size() < offset + bytes.size()) b->bytes.resize(offset + bytes.size(), '\0');
  b->bytes.replace(offset, bytes.size(), bytes);
  return SetStatus(kDbOk);
}

TDbStatus TDbRecord::CloseBlob(int number) {
  OpenBlobField* b = FindBlob(number);
  if (b == nullptr) return SetStatus(kDbBlobNotOpen);
  TDbStatus status = kDbOk;
  // A blob opened for reading is not written back.
  if (b->forWriting) status = m_cursor->Core()->PXPutBlob(m_handle, number, b->bytes);
  // Invalidates b, so it comes after the last use of b->bytes. The copy goes even when PXPutBlob
  // failed, and its changes with it.
  std::erase_if(m_blobs, [&](const OpenBlobField& f) { return f.number == number; });
  return SetStatus(status);
}

// Throws the copy away and blanks the field in the record's buffer. The blob must have been
// opened, but opening it for reading is enough.
TDbStatus TDbRecord::DropBlob(int number) {
  if (FindBlob(number) == nullptr) return SetStatus(kDbBlobNotOpen);
  std::erase_if(m_blobs, [&](const OpenBlobField& f) { return f.number == number; });
  return SetStatus(m_cursor->Core()->PXPutBlank(m_handle, number));
}

}  // namespace store

#include "tools/stream_layout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "base/cp1252.h"
#include "base/date.h"
#include "base/empty_values.h"
#include "base/object_stream.h"
#include "tools/secret_mask.h"

namespace tools {

namespace {

constexpr const char* kTypeMember = "Type";
constexpr const char* kLimitMember = "Limit";
constexpr const char* kDeltaMember = "Delta";
constexpr const char* kItemsMember = "Items";
constexpr const char* kTrailingMember = "TrailingBytes";
constexpr const char* kRestSuffix = "_rest";
constexpr const char* kBitsPrefix = "bits:";
// Objects inside objects (collections of collections) are followed this deep at most, so
// a damaged file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

std::string Child(const std::string& path, std::string_view name) {
  if (path.empty()) return std::string(name);
  return path + "." + std::string(name);
}

std::string Element(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string DateText(const base::TDate& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", unsigned{date.day}, unsigned{date.month},
                unsigned{date.year});
  return buffer;
}

std::optional<base::TDate> ParseDateText(std::string_view text) {
  unsigned parts[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    const auto result = std::from_chars(p, end, parts[i]);
    if (result.ec != std::errc() || result.ptr == p) return std::nullopt;
    p = result.ptr;
    if (i < 2) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != end || parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return std::nullopt;
  return base::TDate{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                     static_cast<std::uint16_t>(parts[2])};
}

// Exactly the empty double: a value that only comes close is a number of its own.
bool IsEmptyDoubleBits(double value) {
  return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(base::EmptyDouble);
}

Json DoubleToJson(double value) {
  if (std::isfinite(value)) return Json(value);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%016llx", kBitsPrefix,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return Json(std::string(buffer));
}

// ---------------------------------------------------------------------------------------

class Dumper {
public:
  Dumper(const TypeTable& types, std::span<const std::uint8_t> bytes)
      : m_types(types), m_in(bytes), m_size(bytes.size()) {}

  std::optional<Json> DumpFile(std::string& error) {
    Json root;
    if (ReadObject(root, "", 0)) {
      const std::uint64_t rest = m_size - m_in.Position();
      if (rest > 0) {
        const base::ByteBuffer trailing = m_in.ReadBytes(static_cast<std::size_t>(rest));
        root.Set(kTrailingMember, ToHex(trailing));
      }
      return root;
    }
    error = m_error;
    return std::nullopt;
  }

private:
  bool Fail(std::uint64_t offset, const std::string& path, const std::string& what) {
    if (m_error.empty()) {
      m_error = "Offset " + std::to_string(offset) + (path.empty() ? "" : " (" + path + ")") +
                ": " + what;
    }
    return false;
  }

  bool Checked(std::uint64_t offset, const std::string& path) {
    return m_in.Ok() || Fail(offset, path, base::StreamStatusName(m_in.Status()));
  }

  // A fixed text as ReadRawText keeps it; nullopt (with the error set) when it cannot be read.
  std::optional<base::ByteBuffer> ReadTextField(const Field& field, const std::string& here,
                                                std::uint64_t offset) {
    base::ByteBuffer raw = m_in.ReadRawText(field.size);
    if (m_in.Ok()) return raw;
    if (m_in.Status() == base::StreamStatus::kBadData) {
      Fail(offset, here, "Längenbyte über der Kapazität " + std::to_string(field.size));
    } else {
      Checked(offset, here);
    }
    return std::nullopt;
  }

  // Shown as stored only when it cannot hold a secret in clear: empty or a digest, and
  // zeros behind it (the bytes behind a text may be those of an older, longer password).
  bool ReadSecretText(const Field& field, Json& out, const std::string& here,
                      std::uint64_t offset) {
    const std::optional<base::ByteBuffer> raw = ReadTextField(field, here, offset);
    if (!raw) return false;
    const std::span<const std::uint8_t> bytes(*raw);
    const std::size_t length = bytes[0];
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + 1), length);
    const std::span<const std::uint8_t> rest = bytes.subspan(1 + length);
    const bool restIsZero =
        std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0; });
    if (restIsZero && (text.empty() || IsDigestText(text))) {
      out.Set(field.name, Json(std::string(text)));  // a digest is ASCII: cp1252 and UTF-8 agree
    } else {
      out.Set(field.name + std::string(kMaskedSuffix), ToHex(MaskSecret(bytes)));
    }
    return true;
  }

  bool ReadObject(Json& out, const std::string& path, int depth) {
    const std::uint64_t offset = m_in.Position();
    if (depth > kMaxDepth) return Fail(offset, path, "Objekte zu tief verschachtelt");
    const std::uint16_t type = m_in.ReadU16();
    if (!Checked(offset, path)) return false;
    out = Json::MakeObject();
    out.Set(kTypeMember, Json(unsigned{type}));
    if (type == base::kMissingObject) return true;
    const auto it = m_types.find(type);
    if (it == m_types.end()) {
      return Fail(offset, path, "unbekannte Typnummer " + std::to_string(type));
    }
    return ReadFields(it->second, out, path, depth);
  }

  bool ReadFields(const Layout& layout, Json& out, const std::string& path, int depth) {
    for (const Field& field : layout) {
      if (!ReadField(field, out, path, depth)) return false;
    }
    return true;
  }

  bool ReadField(const Field& field, Json& out, const std::string& path, int depth) {
    const std::string here = Child(path, field.name);
    const std::uint64_t offset = m_in.Position();
    if (field.type == FieldType::kDerived) {
      if (std::optional<std::string> text = field.derive(out)) out.Set(field.name, Json(*text));
      return true;
    }
    switch (field.type) {
      case FieldType::kU8:
        out.Set(field.name, Json(unsigned{m_in.ReadU8()}));
        break;
      case FieldType::kBool: {
        const std::uint8_t v = m_in.ReadU8();
        out.Set(field.name, v <= 1 ? Json(v == 1) : Json(unsigned{v}));
        break;
      }
      case FieldType::kI16: {
        const std::int16_t v = m_in.ReadI16();
        out.Set(field.name, v == base::EmptyInt ? Json(nullptr) : Json(int{v}));
        break;
      }
      case FieldType::kU16:
        out.Set(field.name, Json(unsigned{m_in.ReadU16()}));
        break;
      case FieldType::kI32: {
        const std::int32_t v = m_in.ReadI32();
        out.Set(field.name, v == base::EmptyLong ? Json(nullptr) : Json(long{v}));
        break;
      }
      case FieldType::kU32:
        out.Set(field.name, Json(static_cast<unsigned long>(m_in.ReadU32())));
        break;
      case FieldType::kDouble: {
        const double v = m_in.ReadDouble();
        out.Set(field.name, IsEmptyDoubleBits(v) ? Json(nullptr) : DoubleToJson(v));
        break;
      }
      case FieldType::kDate: {
        const base::TDate v = m_in.ReadDate();
        out.Set(field.name, v == base::EmptyDate ? Json(nullptr) : Json(DateText(v)));
        break;
      }
      case FieldType::kText: {
        const std::optional<base::ByteBuffer> text = ReadTextField(field, here, offset);
        if (!text) return false;
        const base::ByteBuffer& raw = *text;
        out.Set(field.name, Json(base::DecodeRawText(raw)));
        const std::size_t used = std::size_t{1} + raw[0];
        bool restIsZero = true;
        for (std::size_t i = used; i < raw.size(); ++i) restIsZero = restIsZero && raw[i] == 0;
        if (!restIsZero) {
          out.Set(field.name + kRestSuffix,
                  ToHex(std::span<const std::uint8_t>(raw).subspan(used)));
        }
        break;
      }
      case FieldType::kSecretText:
        return ReadSecretText(field, out, here, offset);
      case FieldType::kVarText: {
        std::string text = m_in.ReadVarText(field.size);
        if (!Checked(offset, here)) return false;
        out.Set(field.name, Json(std::move(text)));
        break;
      }
      case FieldType::kBytes: {
        const base::ByteBuffer bytes = m_in.ReadBytes(field.size);
        if (!Checked(offset, here)) return false;
        out.Set(field.name, ToHex(bytes));
        break;
      }
      case FieldType::kArray: {
        Json elements = Json::MakeArray();
        for (std::size_t i = 0; i < field.size; ++i) {
          Json element = Json::MakeObject();
          if (!ReadFields(*field.element, element, Element(here, i), depth)) return false;
          elements.Append(std::move(element));
        }
        out.Set(field.name, std::move(elements));
        break;
      }
      case FieldType::kObject: {
        Json object;
        if (!ReadObject(object, here, depth + 1)) return false;
        out.Set(field.name, std::move(object));
        break;
      }
      case FieldType::kCollection: {
        const std::int16_t count = m_in.ReadI16();
        const std::int16_t limit = m_in.ReadI16();
        const std::int16_t delta = m_in.ReadI16();
        if (!Checked(offset, path)) return false;
        if (count < 0) return Fail(offset, path, "negative Anzahl " + std::to_string(count));
        // Every object takes at least its type number: a count beyond that cannot be right
        // and is refused before anything is read.
        if (std::uint64_t{static_cast<std::uint16_t>(count)} * 2 > m_in.Remaining()) {
          return Fail(offset, path,
                      "Anzahl " + std::to_string(count) + " passt nicht in den Rest der Datei");
        }
        out.Set(kLimitMember, Json(int{limit}));
        out.Set(kDeltaMember, Json(int{delta}));
        Json items = Json::MakeArray();
        for (int i = 0; i < count; ++i) {
          Json item;
          if (!ReadObject(item, Element(Child(path, kItemsMember), static_cast<std::size_t>(i)),
                          depth + 1)) {
            return false;
          }
          items.Append(std::move(item));
        }
        out.Set(kItemsMember, std::move(items));
        return true;
      }
      case FieldType::kDerived:
        break;
    }
    return Checked(offset, here);
  }

  const TypeTable& m_types;
  base::TMemoryReader m_in;
  std::uint64_t m_size;
  std::string m_error;
};

// ---------------------------------------------------------------------------------------

class Writer {
public:
  explicit Writer(const TypeTable& types) : m_types(types) {}

  std::optional<std::vector<std::uint8_t>> WriteFile(const Json& root, std::string& error) {
    bool ok = WriteObject(root, "", 0, /*root=*/true);
    if (ok) {
      if (const Json* trailing = root.Find(kTrailingMember)) {
        std::optional<std::vector<std::uint8_t>> bytes = HexMember(*trailing, kTrailingMember);
        ok = bytes.has_value();
        if (ok) m_out.WriteBytes(*bytes);
      }
    }
    if (ok && !m_out.Ok()) ok = Fail("", "Fehler beim Zusammensetzen der Bytes");
    if (!ok) {
      error = m_error;
      return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = m_out.Bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

private:
  bool Fail(const std::string& path, const std::string& what) {
    if (m_error.empty()) m_error = (path.empty() ? std::string() : path + ": ") + what;
    return false;
  }

  const Json* Member(const Json& object, const std::string& name, const std::string& path) {
    const Json* value = object.Find(name);
    if (value == nullptr) Fail(path, "Feld \"" + name + "\" fehlt");
    return value;
  }

  std::optional<long long> Integer(const Json& value, long long min, long long max,
                                   const std::string& path) {
    if (!value.IsNumber()) {
      Fail(path, "Zahl erwartet");
      return std::nullopt;
    }
    const double v = value.AsNumber();
    if (v != std::trunc(v) || v < static_cast<double>(min) || v > static_cast<double>(max)) {
      Fail(path,
           "ganze Zahl von " + std::to_string(min) + " bis " + std::to_string(max) + " erwartet");
      return std::nullopt;
    }
    return static_cast<long long>(v);
  }

  std::optional<std::vector<std::uint8_t>> HexMember(const Json& value, const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (value.IsString()) bytes = FromHex(value.AsString());
    if (!bytes) Fail(path, "Hexadezimalziffern erwartet");
    return bytes;
  }

  // The code page 1252 bytes of a text, refusing what the code page cannot hold (the
  // stream writer would put '?' there).
  std::optional<std::string> Cp1252Of(const Json& value, std::size_t capacity,
                                      const std::string& path) {
    if (!value.IsString()) {
      Fail(path, "Text erwartet");
      return std::nullopt;
    }
    const std::string& text = value.AsString();
    std::string bytes = base::Utf8ToCp1252(text);
    if (base::Cp1252ToUtf8(bytes) != text) {
      Fail(path, "Zeichen, die Codepage 1252 nicht kennt");
      return std::nullopt;
    }
    if (bytes.size() > capacity) {
      Fail(path, "Text länger als " + std::to_string(capacity) + " Zeichen");
      return std::nullopt;
    }
    return bytes;
  }

  // Every member of `object` must be one the layout knows: a misspelt name would be lost.
  bool OnlyKnownMembers(const Json& object, const std::set<std::string>& known,
                        const std::string& path) {
    for (const Json::Member& member : object.AsObject()) {
      if (known.count(member.first) == 0) {
        return Fail(path, "unbekanntes Feld \"" + member.first + "\"");
      }
    }
    return true;
  }

  bool WriteObject(const Json& object, const std::string& path, int depth, bool root = false) {
    if (depth > kMaxDepth) return Fail(path, "Objekte zu tief verschachtelt");
    if (!object.IsObject()) return Fail(path, "Objekt erwartet");
    const Json* typeValue = Member(object, kTypeMember, path);
    if (typeValue == nullptr) return false;
    const std::optional<long long> type = Integer(*typeValue, 0, 0xFFFF, Child(path, kTypeMember));
    if (!type) return false;
    m_out.WriteU16(static_cast<std::uint16_t>(*type));
    std::set<std::string> known = {kTypeMember};
    if (root) known.insert(kTrailingMember);
    if (*type != base::kMissingObject) {
      const auto it = m_types.find(static_cast<std::uint16_t>(*type));
      if (it == m_types.end()) {
        return Fail(Child(path, kTypeMember), "unbekannte Typnummer " + std::to_string(*type));
      }
      if (!WriteFields(it->second, object, path, depth, known)) return false;
    }
    return OnlyKnownMembers(object, known, path);
  }

  // A derived member writes nothing; given, it must be what the stored fields give.
  bool CheckDerived(const Field& field, const Json& object, const std::string& here) {
    const Json* value = object.Find(field.name);
    if (value == nullptr || value->IsNull()) return true;
    const std::optional<std::string> expected = field.derive(object);
    if (value->IsString() && expected && value->AsString() == *expected) return true;
    return Fail(here, "wird aus den gespeicherten Feldern abgeleitet (" +
                          (expected ? "\"" + *expected + "\"" : std::string("hier keiner")) +
                          ") und kann nicht geändert werden; ändern Sie die Felder, aus "
                          "denen er folgt, oder lassen Sie ihn weg");
  }

  // null stands for the field's empty value (empty_values.h), and for an empty text.
  bool WriteEmptyValue(const Field& field) {
    switch (field.type) {
      case FieldType::kI16:
        m_out.WriteI16(base::EmptyInt);
        return true;
      case FieldType::kI32:
        m_out.WriteI32(base::EmptyLong);
        return true;
      case FieldType::kDouble:
        m_out.WriteDouble(base::EmptyDouble);
        return true;
      case FieldType::kDate:
        m_out.WriteDate(base::EmptyDate);
        return true;
      case FieldType::kText:
      case FieldType::kVarText:
        m_out.WriteU8(0);
        for (std::size_t i = 0; field.type == FieldType::kText && i < field.size; ++i) {
          m_out.WriteU8(0);
        }
        return true;
      default:
        return false;
    }
  }

  bool WriteFields(const Layout& layout, const Json& object, const std::string& path, int depth,
                   std::set<std::string>& known) {
    for (const Field& field : layout) {
      if (!WriteField(field, object, path, depth, known)) return false;
    }
    return true;
  }

  bool WriteRecord(const Layout& layout, const Json& record, const std::string& path, int depth) {
    if (!record.IsObject()) return Fail(path, "Objekt erwartet");
    std::set<std::string> known;
    return WriteFields(layout, record, path, depth, known) && OnlyKnownMembers(record, known, path);
  }

  bool WriteField(const Field& field, const Json& object, const std::string& path, int depth,
                  std::set<std::string>& known) {
    const std::string here = Child(path, field.name);
    if (field.type == FieldType::kCollection) return WriteCollection(object, path, depth, known);
    if (field.type == FieldType::kSecretText) return WriteSecretText(field, object, path, known);
    known.insert(field.name);
    if (field.type == FieldType::kDerived) return CheckDerived(field, object, here);
    const Json* value = Member(object, field.name, path);
    if (value == nullptr) return false;
    if (value->IsNull() && WriteEmptyValue(field)) return true;
    switch (field.type) {
      case FieldType::kU8: {
        const auto v = Integer(*value, 0, 0xFF, here);
        if (!v) return false;
        m_out.WriteU8(static_cast<std::uint8_t>(*v));
        return true;
      }
      case FieldType::kBool: {
        if (value->IsBool()) {
          m_out.WriteU8(value->AsBool() ? 1 : 0);
          return true;
        }
        const auto v = Integer(*value, 0, 0xFF, here);
        if (!v) return false;
        m_out.WriteU8(static_cast<std::uint8_t>(*v));
        return true;
      }
      case FieldType::kI16: {
        const auto v = Integer(*value, -32768, 32767, here);
        if (!v) return false;
        m_out.WriteI16(static_cast<std::int16_t>(*v));
        return true;
      }
      case FieldType::kU16: {
        const auto v = Integer(*value, 0, 0xFFFF, here);
        if (!v) return false;
        m_out.WriteU16(static_cast<std::uint16_t>(*v));
        return true;
      }
      case FieldType::kI32: {
        const auto v = Integer(*value, -2147483648LL, 2147483647LL, here);
        if (!v) return false;
        m_out.WriteI32(static_cast<std::int32_t>(*v));
        return true;
      }
      case FieldType::kU32: {
        const auto v = Integer(*value, 0, 0xFFFFFFFFLL, here);
        if (!v) return false;
        m_out.WriteU32(static_cast<std::uint32_t>(*v));
        return true;
      }
      case FieldType::kDouble:
        return WriteDoubleField(*value, here);
      case FieldType::kDate: {
        std::optional<base::TDate> date;
        if (value->IsString()) date = ParseDateText(value->AsString());
        if (!date) return Fail(here, "Datum in der Form TT.MM.JJJJ erwartet");
        m_out.WriteDate(*date);
        return true;
      }
      case FieldType::kText:
        return WriteTextField(field, object, *value, path, known);
      case FieldType::kSecretText:
        break;
      case FieldType::kVarText: {
        const std::optional<std::string> bytes = Cp1252Of(*value, field.size, here);
        if (!bytes) return false;
        m_out.WriteU8(static_cast<std::uint8_t>(bytes->size()));
        m_out.WriteBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        return true;
      }
      case FieldType::kBytes: {
        const auto bytes = HexMember(*value, here);
        if (!bytes) return false;
        if (bytes->size() != field.size) {
          return Fail(here, "genau " + std::to_string(field.size) + " Bytes erwartet");
        }
        m_out.WriteBytes(*bytes);
        return true;
      }
      case FieldType::kArray: {
        if (!value->IsArray() || value->AsArray().size() != field.size) {
          return Fail(here,
                      "Liste von genau " + std::to_string(field.size) + " Einträgen erwartet");
        }
        for (std::size_t i = 0; i < field.size; ++i) {
          if (!WriteRecord(*field.element, value->AsArray()[i], Element(here, i), depth)) {
            return false;
          }
        }
        return true;
      }
      case FieldType::kObject:
        return WriteObject(*value, here, depth + 1);
      case FieldType::kCollection:
      case FieldType::kDerived:
        break;
    }
    return true;
  }

  bool WriteDoubleField(const Json& value, const std::string& path) {
    if (value.IsNumber()) {
      m_out.WriteDouble(value.AsNumber());
      return true;
    }
    if (value.IsString()) {
      const std::string_view text = value.AsString();
      const std::string_view prefix = kBitsPrefix;
      std::uint64_t bits = 0;
      if (text.substr(0, prefix.size()) == prefix && text.size() == prefix.size() + 16) {
        const auto result =
            std::from_chars(text.data() + prefix.size(), text.data() + text.size(), bits, 16);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
          m_out.WriteDouble(std::bit_cast<double>(bits));
          return true;
        }
      }
    }
    return Fail(path, "Zahl oder \"bits:\" mit 16 Hexadezimalziffern erwartet");
  }

  bool WriteTextField(const Field& field, const Json& object, const Json& value,
                      const std::string& path, std::set<std::string>& known) {
    const std::string here = Child(path, field.name);
    const std::optional<std::string> chars = Cp1252Of(value, field.size, here);
    if (!chars) return false;
    std::vector<std::uint8_t> raw(field.size + 1, 0);
    raw[0] = static_cast<std::uint8_t>(chars->size());
    std::copy(chars->begin(), chars->end(), raw.begin() + 1);
    const std::string restName = field.name + kRestSuffix;
    known.insert(restName);
    if (const Json* restValue = object.Find(restName)) {
      const auto rest = HexMember(*restValue, Child(path, restName));
      if (!rest) return false;
      if (rest->size() != field.size - chars->size()) {
        return Fail(Child(path, restName), "genau " + std::to_string(field.size - chars->size()) +
                                               " Bytes hinter dem Text erwartet");
      }
      std::copy(rest->begin(), rest->end(), raw.begin() + 1 + static_cast<long>(chars->size()));
    }
    m_out.WriteRawText(raw, field.size);
    return true;
  }

  // Either the text as the dump shows it (empty or a digest: a clear password is refused,
  // so none gets into a file this way), or the masked field.
  bool WriteSecretText(const Field& field, const Json& object, const std::string& path,
                       std::set<std::string>& known) {
    const std::string maskedName = field.name + std::string(kMaskedSuffix);
    known.insert({field.name, maskedName});
    const Json* clear = object.Find(field.name);
    const Json* masked = object.Find(maskedName);
    if (clear != nullptr && masked != nullptr) {
      return Fail(
          path, "nur eines der Felder \"" + field.name + "\" und \"" + maskedName + "\" erwartet");
    }
    if (masked != nullptr) {
      const std::string here = Child(path, maskedName);
      const auto bytes = HexMember(*masked, here);
      if (!bytes) return false;
      if (bytes->size() != field.size + 1) {
        return Fail(here, "genau " + std::to_string(field.size + 1) + " Bytes erwartet");
      }
      const std::vector<std::uint8_t> raw = MaskSecret(*bytes);
      if (raw[0] > field.size) {
        return Fail(here, "Längenbyte über der Kapazität " + std::to_string(field.size));
      }
      m_out.WriteRawText(raw, field.size);
      return true;
    }
    if (clear == nullptr) return Fail(path, "Feld \"" + field.name + "\" fehlt");
    const std::string here = Child(path, field.name);
    if (!clear->IsString() || !(clear->AsString().empty() || IsDigestText(clear->AsString()))) {
      return Fail(here,
                  "leerer Text oder Digest (\"$argon2id$...\") erwartet; ein anderer Wert "
                  "nur maskiert als \"" +
                      maskedName + "\"");
    }
    const std::optional<std::string> chars = Cp1252Of(*clear, field.size, here);
    if (!chars) return false;
    std::vector<std::uint8_t> raw(field.size + 1, 0);
    raw[0] = static_cast<std::uint8_t>(chars->size());
    std::copy(chars->begin(), chars->end(), raw.begin() + 1);
    m_out.WriteRawText(raw, field.size);
    return true;
  }

  bool WriteCollection(const Json& object, const std::string& path, int depth,
                       std::set<std::string>& known) {
    known.insert({kLimitMember, kDeltaMember, kItemsMember});
    const Json* limit = Member(object, kLimitMember, path);
    const Json* delta = Member(object, kDeltaMember, path);
    const Json* items = Member(object, kItemsMember, path);
    if (limit == nullptr || delta == nullptr || items == nullptr) return false;
    const auto limitValue = Integer(*limit, -32768, 32767, Child(path, kLimitMember));
    const auto deltaValue = Integer(*delta, -32768, 32767, Child(path, kDeltaMember));
    if (!limitValue || !deltaValue) return false;
    const std::string itemsPath = Child(path, kItemsMember);
    if (!items->IsArray()) return Fail(itemsPath, "Liste erwartet");
    if (items->AsArray().size() > 32767) return Fail(itemsPath, "mehr als 32767 Einträge");
    m_out.WriteI16(static_cast<std::int16_t>(items->AsArray().size()));
    m_out.WriteI16(static_cast<std::int16_t>(*limitValue));
    m_out.WriteI16(static_cast<std::int16_t>(*deltaValue));
    for (std::size_t i = 0; i < items->AsArray().size(); ++i) {
      if (!WriteObject(items->AsArray()[i], Element(itemsPath, i), depth + 1)) return false;
    }
    return true;
  }

  const TypeTable& m_types;
  base::TMemoryWriter m_out;
  std::string m_error;
};

}  // namespace

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    std::uint8_t b = 0;
    const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, b, 16);
    if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(b);
  }
  return bytes;
}

std::optional<Json> DumpObjectFile(const TypeTable& types, std::span<const std::uint8_t> bytes,
                                   std::string& error) {
  return Dumper(types, bytes).DumpFile(error);
}

std::optional<std::vector<std::uint8_t>> WriteObjectFile(const TypeTable& types, const Json& json,
                                                         std::string& error) {
  return Writer(types).WriteFile(json, error);
}

CliKind MakeLayoutKind(std::string pattern, TypeTable types) {
  auto shared = std::make_shared<const TypeTable>(std::move(types));
  CliKind kind;
  kind.pattern = std::move(pattern);
  kind.dump = [shared](std::span<const std::uint8_t> bytes, std::string& error) {
    return DumpObjectFile(*shared, bytes, error);
  };
  kind.write = [shared](const Json& json, std::string& error) {
    return WriteObjectFile(*shared, json, error);
  };
  return kind;
}

}  // namespace tools

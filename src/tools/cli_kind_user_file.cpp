// Kassiopa.grp: the user record (1000). docs/formats/kassiopa_grp.md gives the bytes.
//
// The file holds secrets, and the dump never prints one:
//  - the login name and password in digest form are shown as stored ("LoginName"); a
//    legacy stored form, which anybody can turn back into the clear text, is shown only
//    masked ("LoginName_masked");
//  - the four Datex-J access data (ConnectionId, SubscriberNo, CoUserNo, Password) are
//    shown only masked, whatever form the block has: CoUserNo lies plain in every form,
//    and the older forms hold all of them plain.
// Masked means what secret_mask.h says, over the field's bytes exactly as they lie in the
// file (length byte included).

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "tools/cli_kind.h"
#include "tools/json.h"
#include "tools/secret_mask.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

constexpr std::uint16_t kUserRecordType = 1000;
constexpr std::size_t kOwnerCapacity = 255;
constexpr std::size_t kAccountEntries = 50;
constexpr std::size_t kEntryNameBytes = 31;
constexpr std::size_t kReservedBlock = 1750;
constexpr std::size_t kDatexJText = 40;
constexpr const char* kModemTexts[] = {"ModemInit",   "CommandEnd", "DialCommand",
                                       "PhoneNumber", "UnusedText", "HangupCommand"};

using Bytes = std::vector<std::uint8_t>;

// The raw length byte of a text whose length byte exceeds its capacity.
constexpr const char* kLengthSuffix = "_length";

std::string MaskedName(const std::string& name) {
  return name + std::string(kMaskedSuffix);
}

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string Utf8(std::span<const std::uint8_t> bytes) {
  return base::Cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---------------------------------------------------------------------------------------
// bytes -> JSON

class Cursor {
public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool Failed() const { return !m_error.empty(); }
  const std::string& Error() const { return m_error; }
  std::size_t Left() const { return m_bytes.size() - m_pos; }

  std::span<const std::uint8_t> Take(std::size_t count, std::string_view what) {
    if (Failed()) return {};
    if (count > Left()) {
      m_error = "die Datei endet vorzeitig (" + std::string(what) + ")";
      return {};
    }
    auto part = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return part;
  }
  std::uint64_t Number(std::size_t size, std::string_view what) {
    auto part = Take(size, what);
    std::uint64_t value = 0;
    for (std::size_t i = part.size(); i > 0; --i) value = (value << 8) | part[i - 1];
    return value;
  }
  // A length byte and that many bytes; answers the bytes behind the length.
  std::span<const std::uint8_t> Counted(std::string_view what) {
    const std::size_t length = static_cast<std::size_t>(Number(1, what));
    return Take(length, what);
  }
  void Fail(std::string error) {
    if (!Failed()) m_error = std::move(error);
  }

private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
  std::string m_error;
};

Json FlagJson(std::uint64_t value) {
  if (value <= 1) return Json(value == 1);
  return Json(static_cast<unsigned>(value));
}

// A text of `capacity` characters (capacity + 1 bytes) as "<name>" and, when the bytes
// behind the text are not zero, "<name>_rest". A length byte above the capacity reads as
// the capacity, as the program reads it; the byte itself is kept as "<name>_length" so
// that the file is written back as it was.
void DumpText(Cursor& in, Json& out, const std::string& name, std::size_t capacity) {
  auto field = in.Take(capacity + 1, name);
  if (in.Failed()) return;
  if (field[0] > capacity) {
    out.Set(name, Utf8(field.subspan(1, capacity)));
    out.Set(name + kLengthSuffix, Json(static_cast<unsigned>(field[0])));
    return;
  }
  out.Set(name, Utf8(field.subspan(1, field[0])));
  auto rest = field.subspan(1 + field[0]);
  if (!AllZero(rest)) out.Set(name + "_rest", ToHex(rest));
}

void DumpMasked(Cursor& in, Json& out, const std::string& name, std::size_t size) {
  auto field = in.Take(size, name);
  if (!in.Failed()) out.Set(MaskedName(name), ToHex(MaskSecret(field)));
}

// A stored login credential: a digest as it is, anything else masked.
void DumpCredential(Cursor& in, Json& out, const std::string& name) {
  auto bytes = in.Counted(name);
  if (in.Failed()) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (IsDigestText(text)) {
    out.Set(name, std::string(text));
    return;
  }
  Bytes field;
  field.push_back(static_cast<std::uint8_t>(bytes.size()));
  field.insert(field.end(), bytes.begin(), bytes.end());
  out.Set(MaskedName(name), ToHex(MaskSecret(field)));
}

Json DumpEntry(Cursor& in) {
  Json entry = Json::MakeObject();
  auto name = in.Take(kEntryNameBytes, "AccountList.Name");
  if (in.Failed()) return entry;
  const std::size_t end =
      static_cast<std::size_t>(std::find(name.begin(), name.end(), 0) - name.begin());
  entry.Set("Name", Utf8(name.subspan(0, end)));
  if (end < name.size() && !AllZero(name.subspan(end + 1))) {
    entry.Set("Name_rest", ToHex(name.subspan(end + 1)));
  }
  entry.Set(
      "Number",
      Json(static_cast<double>(static_cast<std::int32_t>(in.Number(4, "AccountList.Number")))));
  entry.Set("Colour", Json(static_cast<unsigned>(in.Number(1, "AccountList.Colour"))));
  entry.Set("Secret", FlagJson(in.Number(1, "AccountList.Secret")));
  return entry;
}

Json DumpDatexJ(Cursor& in) {
  Json block = Json::MakeObject();
  const std::uint64_t first = in.Number(2, "DatexJ");
  const bool unversioned = first < 100;
  if (!unversioned && first > 102) {
    in.Fail("DatexJ: unbekannte Form " + std::to_string(first));
    return block;
  }
  if (unversioned) {
    block.Set("Form", "ohne Version");
    block.Set("ComPort", Json(static_cast<double>(static_cast<std::int16_t>(first))));
  } else {
    block.Set("Form", Json(static_cast<unsigned>(first)));
    block.Set("ComPort",
              Json(static_cast<double>(static_cast<std::int16_t>(in.Number(2, "DatexJ.ComPort")))));
  }
  block.Set("BaudRate",
            Json(static_cast<double>(static_cast<std::int16_t>(in.Number(2, "DatexJ.BaudRate")))));
  for (const char* text : kModemTexts) DumpText(in, block, text, kDatexJText);
  DumpMasked(in, block, "ConnectionId", kDatexJText + 1);
  if (!unversioned) DumpMasked(in, block, "SubscriberNo", kDatexJText + 1);
  DumpMasked(in, block, "CoUserNo", kDatexJText + 1);
  DumpMasked(in, block, "Password", kDatexJText + 1);
  DumpText(in, block, "StartPage", kDatexJText);
  block.Set("AutoLogin", FlagJson(in.Number(1, "DatexJ.AutoLogin")));
  block.Set("AutoDial", FlagJson(in.Number(1, "DatexJ.AutoDial")));
  if (!unversioned) block.Set("Mobile", FlagJson(in.Number(1, "DatexJ.Mobile")));
  if (first >= 101) {
    block.Set("DisplayFlags", Json(static_cast<unsigned>(in.Number(2, "DatexJ.DisplayFlags"))));
  }
  return block;
}

std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::string& error) {
  Cursor in(bytes);
  Json out = Json::MakeObject();
  const std::uint64_t type = in.Number(2, "Type");
  if (!in.Failed() && type != kUserRecordType) {
    in.Fail("Typnummer " + std::to_string(type) + " statt 1000");
  }
  out.Set("Type", Json(static_cast<unsigned>(type)));
  DumpText(in, out, "OwnerName", kOwnerCapacity);
  out.Set("LeadDays",
          Json(static_cast<double>(static_cast<std::int32_t>(in.Number(4, "LeadDays")))));
  DumpText(in, out, "OwnerAddress", kOwnerCapacity);
  DumpCredential(in, out, "LoginName");
  Json list = Json::MakeArray();
  for (std::size_t i = 0; i < kAccountEntries && !in.Failed(); ++i) list.Append(DumpEntry(in));
  out.Set("AccountList", std::move(list));
  out.Set("ReservedText", ToHex(in.Counted("ReservedText")));
  out.Set("AccountCount", Json(static_cast<unsigned>(in.Number(1, "AccountCount"))));
  DumpCredential(in, out, "LoginPassword");
  out.Set("ReservedByte", Json(static_cast<unsigned>(in.Number(1, "ReservedByte"))));
  out.Set("ModemIndex",
          Json(static_cast<double>(static_cast<std::int32_t>(in.Number(4, "ModemIndex")))));
  out.Set("DatexJ", DumpDatexJ(in));
  out.Set("ReservedBlock", ToHex(in.Take(kReservedBlock, "ReservedBlock")));
  out.Set("KeepCategoryTree", FlagJson(in.Number(1, "KeepCategoryTree")));
  if (in.Failed()) {
    error = in.Error();
    return std::nullopt;
  }
  if (in.Left() > 0) out.Set("TrailingBytes", ToHex(in.Take(in.Left(), "TrailingBytes")));
  return out;
}

// ---------------------------------------------------------------------------------------
// JSON -> bytes

class Builder {
public:
  bool Failed() const { return !m_error.empty(); }
  const std::string& Error() const { return m_error; }
  Bytes Take() { return std::move(m_bytes); }

  void Fail(std::string error) {
    if (!Failed()) m_error = std::move(error);
  }
  // Every member is looked up through here, so that OnlyKnownMembers can tell the ones
  // no field took.
  const Json* Find(const Json& object, const std::string& name) {
    m_taken[&object].insert(name);
    return object.Find(name);
  }
  const Json* Member(const Json& object, const std::string& path, const std::string& name) {
    const Json* member = Find(object, name);
    if (member == nullptr) Fail(path + name + ": fehlt");
    return member;
  }
  // Every member of `object` must be one a field took: a misspelt name would be lost.
  void OnlyKnownMembers(const Json& object, const std::string& path) {
    if (!object.IsObject()) return;
    const std::set<std::string>& taken = m_taken[&object];
    for (const Json::Member& member : object.AsObject()) {
      if (taken.count(member.first) == 0) Fail(path + member.first + ": unbekanntes Feld");
    }
  }
  void Number(const Json& object, const std::string& path, const std::string& name,
              std::size_t size, double low, double high) {
    const Json* member = Member(object, path, name);
    if (member == nullptr) return;
    const bool fits =
        member->IsNumber() && member->AsNumber() >= low && member->AsNumber() <= high &&
        member->AsNumber() == static_cast<double>(static_cast<long long>(member->AsNumber()));
    if (!fits) {
      Fail(path + name + ": ganze Zahl von " + std::to_string(static_cast<long long>(low)) +
           " bis " + std::to_string(static_cast<long long>(high)) + " erwartet");
      return;
    }
    PutNumber(static_cast<std::uint64_t>(static_cast<long long>(member->AsNumber())), size);
  }
  void Signed(const Json& o, const std::string& path, const std::string& name, std::size_t size) {
    const double half = static_cast<double>(std::uint64_t{1} << (8 * size - 1));
    Number(o, path, name, size, -half, half - 1);
  }
  void Unsigned(const Json& o, const std::string& path, const std::string& name, std::size_t size) {
    Number(o, path, name, size, 0, static_cast<double>((std::uint64_t{1} << (8 * size)) - 1));
  }
  void Flag(const Json& o, const std::string& path, const std::string& name) {
    const Json* member = Member(o, path, name);
    if (member == nullptr) return;
    if (member->IsBool()) {
      PutNumber(member->AsBool() ? 1 : 0, 1);
      return;
    }
    Unsigned(o, path, name, 1);
  }
  void PutNumber(std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void PutBytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  }
  std::optional<Bytes> Hex(const Json& o, const std::string& path, const std::string& name,
                           bool required = true) {
    const Json* member = Find(o, name);
    if (member == nullptr) {
      if (required) Fail(path + name + ": fehlt");
      return required ? std::nullopt : std::optional<Bytes>(Bytes{});
    }
    std::optional<Bytes> bytes;
    if (member->IsString()) bytes = FromHex(member->AsString());
    if (!bytes) Fail(path + name + ": Hexadezimalzahlen erwartet");
    return bytes;
  }
  // Code page 1252 bytes of a text member, at most `maxBytes`.
  std::optional<std::string> Cp1252(const Json& o, const std::string& path, const std::string& name,
                                    std::size_t maxBytes) {
    const Json* member = Member(o, path, name);
    if (member == nullptr) return std::nullopt;
    if (!member->IsString()) {
      Fail(path + name + ": Text erwartet");
      return std::nullopt;
    }
    const std::string bytes = base::Utf8ToCp1252(member->AsString());
    if (base::Cp1252ToUtf8(bytes) != member->AsString()) {
      Fail(path + name + ": Zeichen, die die Codeseite 1252 nicht kennt");
      return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
      Fail(path + name + ": länger als " + std::to_string(maxBytes) + " Zeichen");
      return std::nullopt;
    }
    return bytes;
  }
  void Text(const Json& o, const std::string& path, const std::string& name, std::size_t capacity) {
    const std::optional<std::string> text = Cp1252(o, path, name, capacity);
    const std::optional<Bytes> rest = Hex(o, path, name + "_rest", false);
    if (!text || !rest) return;
    if (const Json* length = Find(o, name + std::string(kLengthSuffix))) {
      // A length byte above the capacity, as the file had it: the text fills the field.
      const std::string lengthName = path + name + std::string(kLengthSuffix);
      const bool fits =
          length->IsNumber() && length->AsNumber() > capacity && length->AsNumber() <= 255 &&
          length->AsNumber() == static_cast<double>(static_cast<int>(length->AsNumber()));
      if (!fits) {
        Fail(lengthName + ": ganze Zahl von " + std::to_string(capacity + 1) + " bis 255 erwartet");
        return;
      }
      if (text->size() != capacity || !rest->empty()) {
        Fail(lengthName + ": nur bei einem Text von genau " + std::to_string(capacity) +
             " Zeichen");
        return;
      }
      m_bytes.push_back(static_cast<std::uint8_t>(length->AsNumber()));
      m_bytes.insert(m_bytes.end(), text->begin(), text->end());
      return;
    }
    if (text->size() + rest->size() > capacity) {
      Fail(path + name + "_rest: zu lang für das Feld");
      return;
    }
    m_bytes.push_back(static_cast<std::uint8_t>(text->size()));
    m_bytes.insert(m_bytes.end(), text->begin(), text->end());
    m_bytes.insert(m_bytes.end(), rest->begin(), rest->end());
    m_bytes.insert(m_bytes.end(), capacity - text->size() - rest->size(), 0);
  }
  void Masked(const Json& o, const std::string& path, const std::string& name, std::size_t size) {
    const std::optional<Bytes> masked = Hex(o, path, MaskedName(name));
    if (!masked) return;
    if (masked->size() != size) {
      Fail(path + MaskedName(name) + ": " + std::to_string(size) + " Bytes erwartet");
      return;
    }
    PutBytes(MaskSecret(*masked));
  }
  void Credential(const Json& o, const std::string& name) {
    if (const Json* digest = Find(o, name)) {
      if (!digest->IsString() || !IsDigestText(digest->AsString()) ||
          digest->AsString().size() > 255) {
        Fail(name + ": Digest erwartet (\"$argon2id$...\", höchstens 255 Zeichen)");
        return;
      }
      m_bytes.push_back(static_cast<std::uint8_t>(digest->AsString().size()));
      m_bytes.insert(m_bytes.end(), digest->AsString().begin(), digest->AsString().end());
      return;
    }
    const std::optional<Bytes> masked = Hex(o, "", MaskedName(name));
    if (!masked) return;
    const Bytes field = MaskSecret(*masked);
    if (field.empty() || field[0] != field.size() - 1) {
      Fail(MaskedName(name) + ": Längenbyte passt nicht");
      return;
    }
    PutBytes(field);
  }
  void Counted(const Json& o, const std::string& name) {
    const std::optional<Bytes> bytes = Hex(o, "", name);
    if (!bytes) return;
    if (bytes->size() > 255) {
      Fail(name + ": höchstens 255 Bytes");
      return;
    }
    m_bytes.push_back(static_cast<std::uint8_t>(bytes->size()));
    PutBytes(*bytes);
  }

private:
  Bytes m_bytes;
  std::string m_error;
  std::map<const Json*, std::set<std::string>> m_taken;
};

void WriteEntry(Builder& out, const Json& entry, const std::string& path) {
  if (!entry.IsObject()) {
    out.Fail(path + ": Objekt erwartet");
    return;
  }
  const std::optional<std::string> name = out.Cp1252(entry, path, "Name", kEntryNameBytes);
  const std::optional<Bytes> rest = out.Hex(entry, path, "Name_rest", false);
  if (!name || !rest) return;
  if (name->find('\0') != std::string::npos ||
      (!rest->empty() && name->size() + 1 + rest->size() > kEntryNameBytes)) {
    out.Fail(path + "Name_rest: zu lang für das Feld");
    return;
  }
  Bytes field(name->begin(), name->end());
  if (field.size() < kEntryNameBytes) field.push_back(0);
  field.insert(field.end(), rest->begin(), rest->end());
  field.resize(kEntryNameBytes, 0);
  out.PutBytes(field);
  out.Signed(entry, path, "Number", 4);
  out.Unsigned(entry, path, "Colour", 1);
  out.Flag(entry, path, "Secret");
}

void WriteDatexJ(Builder& out, const Json& block) {
  const std::string path = "DatexJ.";
  if (!block.IsObject()) {
    out.Fail("DatexJ: Objekt erwartet");
    return;
  }
  const Json* form = out.Member(block, path, "Form");
  if (form == nullptr) return;
  const bool unversioned = form->IsString() && form->AsString() == "ohne Version";
  const int version = form->IsNumber() ? static_cast<int>(form->AsNumber()) : -1;
  if (!unversioned && (version < 100 || version > 102 || form->AsNumber() != version)) {
    out.Fail("DatexJ.Form: 100, 101, 102 oder \"ohne Version\" erwartet");
    return;
  }
  if (unversioned) {
    out.Number(block, path, "ComPort", 2, 0, 99);  // the first value tells the form
  } else {
    out.PutNumber(static_cast<std::uint64_t>(version), 2);
    out.Signed(block, path, "ComPort", 2);
  }
  out.Signed(block, path, "BaudRate", 2);
  for (const char* text : kModemTexts) out.Text(block, path, text, kDatexJText);
  out.Masked(block, path, "ConnectionId", kDatexJText + 1);
  if (!unversioned) out.Masked(block, path, "SubscriberNo", kDatexJText + 1);
  out.Masked(block, path, "CoUserNo", kDatexJText + 1);
  out.Masked(block, path, "Password", kDatexJText + 1);
  out.Text(block, path, "StartPage", kDatexJText);
  out.Flag(block, path, "AutoLogin");
  out.Flag(block, path, "AutoDial");
  if (!unversioned) out.Flag(block, path, "Mobile");
  if (version >= 101) out.Unsigned(block, path, "DisplayFlags", 2);
}

std::optional<Bytes> Write(const Json& json, std::string& error) {
  Builder out;
  if (!json.IsObject()) {
    error = "ein JSON-Objekt erwartet";
    return std::nullopt;
  }
  out.Number(json, "", "Type", 2, kUserRecordType, kUserRecordType);
  out.Text(json, "", "OwnerName", kOwnerCapacity);
  out.Signed(json, "", "LeadDays", 4);
  out.Text(json, "", "OwnerAddress", kOwnerCapacity);
  out.Credential(json, "LoginName");
  const Json* list = out.Member(json, "", "AccountList");
  if (list != nullptr && (!list->IsArray() || list->AsArray().size() != kAccountEntries)) {
    out.Fail("AccountList: genau 50 Einträge erwartet");
  } else if (list != nullptr) {
    for (std::size_t i = 0; i < kAccountEntries; ++i) {
      WriteEntry(out, list->AsArray()[i], "AccountList[" + std::to_string(i) + "].");
    }
  }
  out.Counted(json, "ReservedText");
  out.Unsigned(json, "", "AccountCount", 1);
  out.Credential(json, "LoginPassword");
  out.Unsigned(json, "", "ReservedByte", 1);
  out.Signed(json, "", "ModemIndex", 4);
  if (const Json* block = out.Member(json, "", "DatexJ")) WriteDatexJ(out, *block);
  if (const std::optional<Bytes> reserved = out.Hex(json, "", "ReservedBlock")) {
    if (reserved->size() != kReservedBlock) {
      out.Fail("ReservedBlock: 1750 Bytes erwartet");
    } else {
      out.PutBytes(*reserved);
    }
  }
  out.Flag(json, "", "KeepCategoryTree");
  if (const std::optional<Bytes> trailing = out.Hex(json, "", "TrailingBytes", false)) {
    out.PutBytes(*trailing);
  }
  out.OnlyKnownMembers(json, "");
  if (list != nullptr && list->IsArray() && list->AsArray().size() == kAccountEntries) {
    for (std::size_t i = 0; i < kAccountEntries; ++i) {
      out.OnlyKnownMembers(list->AsArray()[i], "AccountList[" + std::to_string(i) + "].");
    }
  }
  if (const Json* block = json.Find("DatexJ")) out.OnlyKnownMembers(*block, "DatexJ.");
  if (out.Failed()) {
    error = out.Error();
    return std::nullopt;
  }
  return out.Take();
}

const CliKindRegistration kUserFile(CliKind{"Kassiopa.grp", &Dump, &Write});

}  // namespace
}  // namespace tools

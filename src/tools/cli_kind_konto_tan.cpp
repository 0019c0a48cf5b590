// KTO_TAN/KontoTan.<nnn>: an account's TAN list (2001 with its TANs 2000).
// docs/formats/konto_tan.md gives the bytes.
//
// The identity texts are shown in clear (they are the account number and bank code);
// the TANs never are: each is "Tan_masked", its six digits in clear masked as
// secret_mask.h says. Write scrambles them again under the list key of the identity
// given, so a dump written back gives the file byte for byte, and a TAN taken out of
// "Items" gives a valid file without it.
//
// Written files are stored as the program stores TAN files (0600, in KTO_TAN, as a
// data-set step).

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "datexj/tan_file.h"
#include "tools/cli_kind.h"
#include "tools/json.h"
#include "tools/secret_mask.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::string& error) {
  datexj::TanFileContent content;
  if (datexj::DecodeTanFile(bytes, content, error) != datexj::TanDecode::kOk) return std::nullopt;
  Json out = Json::MakeObject();
  out.Set("Type", Json(static_cast<unsigned>(datexj::kTanListType)));
  out.Set("AccountText", content.accountText);
  if (!content.accountRest.empty()) out.Set("AccountText_rest", ToHex(content.accountRest));
  out.Set("BankCodeText", content.bankCodeText);
  if (!content.bankCodeRest.empty()) out.Set("BankCodeText_rest", ToHex(content.bankCodeRest));
  out.Set("Limit", Json(static_cast<int>(content.limit)));
  out.Set("Delta", Json(static_cast<int>(content.delta)));
  Json items = Json::MakeArray();
  for (const std::string& tan : content.tans) {
    Json item = Json::MakeObject();
    item.Set("Type", Json(static_cast<unsigned>(datexj::kTanType)));
    item.Set("Tan_masked", ToHex(MaskSecret(ToBytes(tan))));
    items.Append(std::move(item));
  }
  out.Set("Items", std::move(items));
  if (!content.trailing.empty()) out.Set("TrailingBytes", ToHex(content.trailing));
  return out;
}

// Reads the members of one object and remembers which were taken, so that a misspelt
// one is an error rather than lost.
class Members {
public:
  Members(const Json& object, std::string path, std::string& error)
      : m_object(object), m_path(std::move(path)), m_error(error) {}

  bool Failed() const { return !m_error.empty(); }
  void Fail(const std::string& name, const std::string& what) {
    if (!Failed()) m_error = m_path + name + ": " + what;
  }
  const Json* Find(const std::string& name, bool required = true) {
    m_taken.insert(name);
    const Json* member = m_object.Find(name);
    if (member == nullptr && required) Fail(name, "fehlt");
    return member;
  }
  std::optional<long> Whole(const std::string& name, long low, long high) {
    const Json* member = Find(name);
    if (member == nullptr) return std::nullopt;
    if (!member->IsNumber() || member->AsNumber() < low || member->AsNumber() > high ||
        member->AsNumber() != static_cast<double>(static_cast<long>(member->AsNumber()))) {
      Fail(name,
           "ganze Zahl von " + std::to_string(low) + " bis " + std::to_string(high) + " erwartet");
      return std::nullopt;
    }
    return static_cast<long>(member->AsNumber());
  }
  // An identity text: digits and blanks only, at most `capacity` characters.
  std::optional<std::string> Identity(const std::string& name, std::size_t capacity) {
    const Json* member = Find(name);
    if (member == nullptr) return std::nullopt;
    if (!member->IsString() || member->AsString().size() > capacity ||
        member->AsString().find_first_not_of("0123456789 ") != std::string::npos) {
      Fail(name,
           "Ziffern und Leerzeichen, höchstens " + std::to_string(capacity) + " Zeichen, erwartet");
      return std::nullopt;
    }
    return member->AsString();
  }
  std::optional<Bytes> Hex(const std::string& name, bool required) {
    const Json* member = Find(name, required);
    if (member == nullptr) return required ? std::nullopt : std::optional<Bytes>(Bytes{});
    std::optional<Bytes> bytes;
    if (member->IsString()) bytes = FromHex(member->AsString());
    if (!bytes) Fail(name, "Hexadezimalzahlen erwartet");
    return bytes;
  }
  void OnlyKnown() {
    if (!m_object.IsObject()) return;
    for (const Json::Member& member : m_object.AsObject()) {
      if (m_taken.count(member.first) == 0) Fail(member.first, "unbekanntes Feld");
    }
  }

private:
  const Json& m_object;
  std::string m_path;
  std::string& m_error;
  std::set<std::string> m_taken;
};

std::optional<Bytes> Write(const Json& json, std::string& error) {
  if (!json.IsObject()) {
    error = "ein JSON-Objekt erwartet";
    return std::nullopt;
  }
  Members top(json, "", error);
  datexj::TanFileContent content;
  top.Whole("Type", datexj::kTanListType, datexj::kTanListType);
  const std::optional<std::string> account =
      top.Identity("AccountText", datexj::kAccountTextCapacity);
  const std::optional<Bytes> accountRest = top.Hex("AccountText_rest", false);
  const std::optional<std::string> bank =
      top.Identity("BankCodeText", datexj::kBankCodeTextCapacity);
  const std::optional<Bytes> bankRest = top.Hex("BankCodeText_rest", false);
  const std::optional<long> limit = top.Whole("Limit", 0, 32767);
  const std::optional<long> delta = top.Whole("Delta", -32768, 32767);
  const std::optional<Bytes> trailing = top.Hex("TrailingBytes", false);
  const Json* items = top.Find("Items");
  if (top.Failed()) return std::nullopt;
  if (!accountRest->empty() &&
      accountRest->size() != datexj::kAccountTextCapacity - account->size()) {
    top.Fail("AccountText_rest", "die Bytes hinter dem Text passen nicht ins Feld");
  }
  if (!bankRest->empty() && bankRest->size() != datexj::kBankCodeTextCapacity - bank->size()) {
    top.Fail("BankCodeText_rest", "die Bytes hinter dem Text passen nicht ins Feld");
  }
  if (!items->IsArray()) top.Fail("Items", "eine Liste erwartet");
  if (top.Failed()) return std::nullopt;
  content.accountText = *account;
  content.accountRest = *accountRest;
  content.bankCodeText = *bank;
  content.bankCodeRest = *bankRest;
  content.limit = static_cast<std::int16_t>(*limit);
  content.delta = static_cast<std::int16_t>(*delta);
  content.trailing = *trailing;
  const Json::Array& list = items->AsArray();
  if (static_cast<long>(list.size()) > *limit) {
    top.Fail("Items", "mehr Transaktionsnummern als Limit");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = "Items[" + std::to_string(i) + "].";
    if (!list[i].IsObject()) {
      error = path + ": Objekt erwartet";
      return std::nullopt;
    }
    Members item(list[i], path, error);
    item.Whole("Type", datexj::kTanType, datexj::kTanType);
    const std::optional<Bytes> masked = item.Hex("Tan_masked", true);
    item.OnlyKnown();
    if (item.Failed()) return std::nullopt;
    const Bytes clear = MaskSecret(*masked);
    const std::string tan(clear.begin(), clear.end());
    if (!datexj::IsTanText(tan)) {
      item.Fail("Tan_masked", "keine sechsstellige Transaktionsnummer");
      return std::nullopt;
    }
    content.tans.push_back(tan);
  }
  top.OnlyKnown();
  if (top.Failed()) return std::nullopt;
  return datexj::EncodeTanFile(content);
}

bool Store(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
           std::string& error) {
  return datexj::WriteTanFileBytes(path, bytes, error);
}

const CliKindRegistration kKontoTan(CliKind{"KTO_TAN/KontoTan.*", &Dump, &Write, &Store});

}  // namespace
}  // namespace tools

// The Datex-J list files: "modem.lst" and its copy "btx_konf.DAT" (modem entries 7056 of
// seven texts), "RaloDxJ.kzw" (short-dial entries 28758 of two texts) and "BB.DAT" (learned
// procedures 1500 of five texts), each a list object 50 (datexj/text_list_file.h gives
// the bytes).
//
// JSON form: {"Type": 50, "Limit": n, "Delta": n, "Items": [{"Type": 7056, "Name": ...}]}
// with the texts under the names below in file order; a dump written back gives the
// file byte for byte.

#include <vector>

#include "base/cp1252.h"
#include "datexj/learned_procedures.h"
#include "datexj/modem_list.h"
#include "datexj/short_dial_list.h"
#include "datexj/text_list_file.h"
#include "tools/cli_kind.h"

namespace tools {
namespace {

const std::vector<std::string> kModemTexts = {"Name", "BaudRate", "Dial", "Reset",
                                              "Init", "Hangup",   "Extra"};
const std::vector<std::string> kShortDialTexts = {"Target", "Code"};
const std::vector<std::string> kProcedureTexts = {"BankAccess", "AccountAccess", "AccountAccess2",
                                                  "Transfer", "Transfer2"};

std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::uint16_t entryType,
                         const std::vector<std::string>& names, std::string& error) {
  const auto list = datexj::ReadTextList(bytes, entryType, names.size(), error);
  if (!list) return std::nullopt;
  Json out = Json::MakeObject();
  out.Set("Type", static_cast<int>(datexj::kTextListType));
  out.Set("Limit", static_cast<int>(list->limit));
  out.Set("Delta", static_cast<int>(list->delta));
  Json items = Json::MakeArray();
  for (const datexj::TextListEntry& entry : list->entries) {
    Json item = Json::MakeObject();
    item.Set("Type", static_cast<int>(entry.type));
    for (std::size_t i = 0; i < names.size(); ++i) item.Set(names[i], entry.texts[i]);
    items.Append(std::move(item));
  }
  out.Set("Items", std::move(items));
  return out;
}

std::optional<int> Number(const Json& object, const char* name, int low, int high,
                          std::string& error) {
  const Json* value = object.Find(name);
  if (value == nullptr || !value->IsNumber() || value->AsNumber() < low ||
      value->AsNumber() > high || value->AsNumber() != static_cast<int>(value->AsNumber())) {
    error = std::string("\"") + name + "\" fehlt oder ist keine ganze Zahl von " +
            std::to_string(low) + " bis " + std::to_string(high);
    return std::nullopt;
  }
  return static_cast<int>(value->AsNumber());
}

std::optional<std::vector<std::uint8_t>> Write(const Json& json, std::uint16_t entryType,
                                               const std::vector<std::string>& names,
                                               std::string& error) {
  if (!json.IsObject()) {
    error = "erwartet wird ein JSON-Objekt";
    return std::nullopt;
  }
  const auto type = Number(json, "Type", 0, 65535, error);
  if (!type) return std::nullopt;
  if (*type != datexj::kTextListType) {
    error = "\"Type\" muss 50 sein";
    return std::nullopt;
  }
  const auto limit = Number(json, "Limit", 0, 32767, error);
  const auto delta = limit ? Number(json, "Delta", 0, 32767, error) : std::nullopt;
  if (!limit || !delta) return std::nullopt;
  const Json* items = json.Find("Items");
  if (items == nullptr || !items->IsArray()) {
    error = "\"Items\" fehlt oder ist keine Liste";
    return std::nullopt;
  }
  if (items->AsArray().size() > static_cast<std::size_t>(*limit)) {
    error = "mehr Einträge als \"Limit\" fasst";
    return std::nullopt;
  }
  datexj::TextList list;
  list.limit = static_cast<std::uint16_t>(*limit);
  list.delta = static_cast<std::uint16_t>(*delta);
  int index = 0;
  for (const Json& item : items->AsArray()) {
    ++index;
    const std::string place = "Eintrag " + std::to_string(index) + ": ";
    if (!item.IsObject()) {
      error = place + "kein JSON-Objekt";
      return std::nullopt;
    }
    const auto itemType = Number(item, "Type", 0, 65535, error);
    if (!itemType || *itemType != entryType) {
      error = place + "\"Type\" muss " + std::to_string(entryType) + " sein";
      return std::nullopt;
    }
    if (item.AsObject().size() != names.size() + 1) {
      error = place + "erwartet werden genau \"Type\" und die Texte";
      return std::nullopt;
    }
    datexj::TextListEntry entry;
    entry.type = entryType;
    for (const std::string& name : names) {
      const Json* text = item.Find(name);
      if (text == nullptr || !text->IsString()) {
        error = place + "der Text \"" + name + "\" fehlt";
        return std::nullopt;
      }
      const std::string bytes = base::Utf8ToCp1252(text->AsString());
      if (base::Cp1252ToUtf8(bytes) != text->AsString() ||
          bytes.size() > datexj::kListTextCapacity) {
        error = place + "der Text \"" + name +
                "\" ist zu lang oder enthält Zeichen außerhalb von Codepage 1252";
        return std::nullopt;
      }
      entry.texts.push_back(text->AsString());
    }
    list.entries.push_back(std::move(entry));
  }
  return datexj::WriteTextList(list);
}

CliKind ListKind(std::string pattern, std::uint16_t entryType,
                 const std::vector<std::string>& names) {
  CliKind kind;
  kind.pattern = std::move(pattern);
  kind.dump = [entryType, &names](std::span<const std::uint8_t> bytes, std::string& error) {
    return Dump(bytes, entryType, names, error);
  };
  kind.write = [entryType, &names](const Json& json, std::string& error) {
    return Write(json, entryType, names, error);
  };
  return kind;
}

const CliKindRegistration kModemList(ListKind(datexj::kModemListFileName, datexj::kModemEntryType,
                                              kModemTexts));
const CliKindRegistration kModemListCopy(ListKind(datexj::kModemListCopyFileName,
                                                  datexj::kModemEntryType, kModemTexts));
const CliKindRegistration kShortDial(ListKind(datexj::kShortDialFileName,
                                              datexj::kShortDialEntryType, kShortDialTexts));
const CliKindRegistration kLearnedProcedures(ListKind(datexj::kLearnedProceduresFileName,
                                                      datexj::kLearnedProcedureEntryType,
                                                      kProcedureTexts));

}  // namespace
}  // namespace tools

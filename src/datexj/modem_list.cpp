#include "datexj/modem_list.h"

#include "datexj/list_file_io.h"

namespace datexj {

std::optional<ModemList> ParseModemList(std::span<const std::uint8_t> bytes, std::string& error) {
  const auto list = ReadTextList(bytes, kModemEntryType, kModemEntryTexts, error);
  if (!list) return std::nullopt;
  ModemList modems;
  modems.limit = list->limit;
  modems.delta = list->delta;
  for (const TextListEntry& e : list->entries) {
    modems.entries.push_back(
        {e.texts[0], e.texts[1], e.texts[2], e.texts[3], e.texts[4], e.texts[5]});
  }
  return modems;
}

std::vector<std::uint8_t> SerializeModemList(const ModemList& list) {
  TextList texts;
  texts.limit = list.limit;
  texts.delta = list.delta;
  for (const ModemEntry& m : list.entries) {
    texts.entries.push_back(
        {kModemEntryType, {m.Name, m.BaudRate, m.Dial, m.Reset, m.Init, m.Hangup, ""}});
  }
  return WriteTextList(texts);
}

ModemList LoadModemList(const std::filesystem::path& directory) {
  for (const char* name : {kModemListFileName, kModemListCopyFileName}) {
    const auto bytes = ReadWholeFile(directory / name);
    if (!bytes) continue;
    std::string error;
    if (auto list = ParseModemList(*bytes, error)) return *list;
    // "modem.lst" opened but damaged: the copy is only for a missing file, so the
    // dialog starts with an empty list and "beenden" writes both anew.
    return ModemList{};
  }
  return ModemList{};
}

bool SaveModemList(const std::filesystem::path& directory, const ModemList& list) {
  const auto bytes = SerializeModemList(list);
  const bool first = ReplaceFile(directory / kModemListFileName, bytes);
  const bool second = ReplaceFile(directory / kModemListCopyFileName, bytes);
  return first && second;
}

ModemList DeliveredModemList() {
  // Hayes-compatible command sets of the modems commonly used on the Datex-J line.
  ModemList list;
  list.entries = {
      {"Standard Hayes 2400", "2400", "ATDT", "ATZ", "AT&F E0 V1 Q0 X4", "ATH0"},
      {"Standard Hayes 1200", "1200", "ATDT", "ATZ", "AT&F E0 V1 Q0", "ATH0"},
      {"Hayes 1200 / 75 (Btx-Modem)", "1200 / 75", "ATDT", "ATZ", "AT&F E0 V1 Q0 B2", "ATH0"},
      {"Hayes Pulswahl 2400", "2400", "ATDP", "ATZ", "AT&F E0 V1 Q0 X3", "ATH0"},
      {"Hayes an Nebenstelle 2400", "2400", "ATX3DT0W", "ATZ", "AT&F E0 V1 Q0", "ATH0"},
  };
  return list;
}

}  // namespace datexj

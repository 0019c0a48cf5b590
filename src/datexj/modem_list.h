#pragma once

// The modem list: the modems the user can choose from, in "modem.lst" of the working
// directory and a second copy "btx_konf.DAT" (read only when "modem.lst" cannot be
// opened). Entries have type 7056 and seven texts: the six fields below and an empty
// seventh one (ignored when read, written empty).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datexj/text_list_file.h"

namespace datexj {

inline constexpr const char* kModemListFileName = "modem.lst";
inline constexpr const char* kModemListCopyFileName = "btx_konf.DAT";
inline constexpr std::uint16_t kModemEntryType = 7056;
inline constexpr std::size_t kModemEntryTexts = 7;

struct ModemEntry {
  std::string Name;      // "Modembezeichnung"
  std::string BaudRate;  // "Baudrate": "2400", "1200", "1200 / 75" or "1200/75"
  std::string Dial;      // "Anwahl"
  std::string Reset;     // "Rücksetzen (Reset)"
  std::string Init;      // "Initialisierung (Init)"
  std::string Hangup;    // "Abwahl (Hangup)"
  friend bool operator==(const ModemEntry&, const ModemEntry&) = default;
};

struct ModemList {
  std::uint16_t limit = 10;
  std::uint16_t delta = 5;
  std::vector<ModemEntry> entries;
  friend bool operator==(const ModemList&, const ModemList&) = default;
};

std::optional<ModemList> ParseModemList(std::span<const std::uint8_t> bytes, std::string& error);
std::vector<std::uint8_t> SerializeModemList(const ModemList& list);

// The list of `directory`: "modem.lst", else "btx_konf.DAT"; an empty list when
// neither can be opened or read.
ModemList LoadModemList(const std::filesystem::path& directory);
// Writes both files; false when either could not be written.
bool SaveModemList(const std::filesystem::path& directory, const ModemList& list);

// The list delivered with the program.
ModemList DeliveredModemList();

}  // namespace datexj

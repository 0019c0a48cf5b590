#include "datexj/learned_procedures.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "datexj/list_file_io.h"
#include "datexj/text_list_file.h"

namespace datexj {

std::string BankCodeKey(double bankCode) {
  if (!(bankCode >= 0 && bankCode <= 99999999)) return "00000000";
  char text[16];
  std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(std::llround(bankCode)));
  return text;
}

bool DialogueLearned(const LearnedProcedure& entry, int dialogue) {
  switch (dialogue) {
    case 1:
      return entry.texts[0].size() > 8;
    case 2:
      return !entry.texts[1].empty();
    case 3:
      return !entry.texts[3].empty();
    default:
      return false;
  }
}

bool DialogueLearnedForBank(const LearnedProcedures& list, double bankCode, int dialogue) {
  for (const LearnedProcedure& entry : list.entries) {
    const std::string head = entry.texts[0].substr(0, 8);
    char* end = nullptr;
    const double number = std::strtod(head.c_str(), &end);
    if (end == head.c_str()) continue;
    if (number == std::round(bankCode) && DialogueLearned(entry, dialogue)) return true;
  }
  return false;
}

const LearnedProcedure* FindProcedure(const LearnedProcedures& list, const std::string& key) {
  for (const LearnedProcedure& entry : list.entries) {
    if (entry.texts[0].rfind(key, 0) == 0) return &entry;
  }
  return nullptr;
}

LearnedProcedure* FindProcedure(LearnedProcedures& list, const std::string& key) {
  return const_cast<LearnedProcedure*>(
      FindProcedure(static_cast<const LearnedProcedures&>(list), key));
}

std::optional<LearnedProcedures> ParseLearnedProcedures(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
  const auto list = ReadTextList(bytes, kLearnedProcedureEntryType, kLearnedProcedureTexts, error);
  if (!list) return std::nullopt;
  LearnedProcedures out;
  out.limit = list->limit;
  out.delta = list->delta;
  for (const TextListEntry& entry : list->entries) {
    LearnedProcedure p;
    for (std::size_t i = 0; i < kLearnedProcedureTexts; ++i) p.texts[i] = entry.texts[i];
    out.entries.push_back(std::move(p));
  }
  return out;
}

std::vector<std::uint8_t> SerializeLearnedProcedures(const LearnedProcedures& list) {
  TextList texts;
  texts.limit = list.limit;
  texts.delta = list.delta;
  for (const LearnedProcedure& p : list.entries) {
    texts.entries.push_back({kLearnedProcedureEntryType, {p.texts.begin(), p.texts.end()}});
  }
  return WriteTextList(texts);
}

LearnedProceduresFile OpenLearnedProcedures(const std::filesystem::path& directory) {
  LearnedProceduresFile file;
  const std::filesystem::path path = directory / kLearnedProceduresFileName;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    if (SaveLearnedProcedures(directory, {})) {
      file.state = LearnedFileState::kCreated;
    } else {
      file.state = LearnedFileState::kMissing;
      file.error = "Die Datei BB.DAT der gelernten Dialoge lässt sich nicht anlegen.";
    }
    return file;
  }
  const auto bytes = ReadWholeFile(path);
  std::string why;
  std::optional<LearnedProcedures> list;
  if (!bytes) {
    why = "Sie lässt sich nicht lesen.";
  } else {
    list = ParseLearnedProcedures(*bytes, why);
  }
  if (!list) {
    file.state = LearnedFileState::kDamaged;
    file.error = why;
    return file;
  }
  file.list = std::move(*list);
  return file;
}

bool SaveLearnedProcedures(const std::filesystem::path& directory, const LearnedProcedures& list) {
  const std::filesystem::path path = directory / kLearnedProceduresFileName;
  if (!ReplaceFile(path, SerializeLearnedProcedures(list))) return false;
  // The scripts hold what the user typed to reach the bank (the PIN among it): for the
  // user alone.
  std::error_code ec;
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, ec);
  return true;
}

std::string DamagedProceduresQuestion(const std::string& why) {
  return "Die Datei BB.DAT der gelernten Dialoge ist beschädigt: " + why +
         " Soll sie durch eine leere Liste ersetzt werden? Alle gelernten Dialoge gehen "
         "dabei verloren.";
}

}  // namespace datexj

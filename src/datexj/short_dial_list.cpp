#include "datexj/short_dial_list.h"

#include "datexj/list_file_io.h"
#include "datexj/text_list_file.h"

namespace datexj {

ShortDialEntry DefaultShortDialEntry() {
  return {"RALO", "*ralo#"};
}

std::optional<ShortDialList> ParseShortDialList(std::span<const std::uint8_t> bytes,
                                                std::string& error) {
  const auto list = ReadTextList(bytes, kShortDialEntryType, 2, error);
  if (!list) return std::nullopt;
  ShortDialList entries;
  entries.limit = list->limit;
  entries.delta = list->delta;
  for (const TextListEntry& e : list->entries) entries.entries.push_back({e.texts[0], e.texts[1]});
  return entries;
}

std::vector<std::uint8_t> SerializeShortDialList(const ShortDialList& list) {
  TextList texts;
  texts.limit = list.limit;
  texts.delta = list.delta;
  for (const ShortDialEntry& e : list.entries) {
    texts.entries.push_back({kShortDialEntryType, {e.Target, e.Code}});
  }
  return WriteTextList(texts);
}

ShortDialList OpenShortDialList(const std::filesystem::path& directory, bool* written,
                                bool* writeFailed) {
  if (written != nullptr) *written = false;
  if (writeFailed != nullptr) *writeFailed = false;
  if (const auto bytes = ReadWholeFile(directory / kShortDialFileName)) {
    std::string error;
    if (auto list = ParseShortDialList(*bytes, error)) {
      if (!list->entries.empty()) return *list;
    }
  }
  ShortDialList fresh;
  fresh.entries.push_back(DefaultShortDialEntry());
  const bool ok = SaveShortDialList(directory, fresh);
  if (written != nullptr) *written = ok;
  if (writeFailed != nullptr) *writeFailed = !ok;
  return fresh;
}

bool SaveShortDialList(const std::filesystem::path& directory, const ShortDialList& list) {
  return ReplaceFile(directory / kShortDialFileName, SerializeShortDialList(list));
}

std::string ShortDialKeys(const std::string& code) {
  std::string keys = code;
  if (!keys.empty() && keys.front() == '*') keys.front() = '\x13';
  if (!keys.empty() && keys.back() == '#') keys.back() = '\x1C';
  return keys;
}

ShortDialEntry ShortDialPrefill(const std::string& row1, const std::string& row24) {
  ShortDialEntry entry;
  const std::string first = row1.substr(0, 40);
  std::size_t at = first.find_first_not_of(' ');
  if (at != std::string::npos) {
    const std::size_t end = first.find("  ", at);
    entry.Target = first.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  const std::string last = row24.substr(0, 40);
  std::size_t end = last.size();
  while (end > 0 && (last[end - 1] < '0' || last[end - 1] > '9')) --end;
  std::size_t begin = end;
  while (begin > 0 && last[begin - 1] >= '0' && last[begin - 1] <= '9') --begin;
  entry.Code = "*" + last.substr(begin, end - begin) + "#";
  return entry;
}

}  // namespace datexj

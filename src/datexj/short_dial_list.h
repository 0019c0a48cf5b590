#pragma once

// The short-dial list "RaloDxJ.kzw" of the working directory: Datex-J pages the user
// calls often. Entries have type 28758 and two texts, Target ("Ziel") and Code
// ("Anwahl", a page call such as *12345#). The first entry is the access page "RALO"
// (*ralo#); it can be sent but neither changed nor deleted.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datexj {

inline constexpr const char* kShortDialFileName = "RaloDxJ.kzw";
inline constexpr std::uint16_t kShortDialEntryType = 28758;

struct ShortDialEntry {
  std::string Target;
  std::string Code;
  friend bool operator==(const ShortDialEntry&, const ShortDialEntry&) = default;
};

struct ShortDialList {
  std::uint16_t limit = 10;
  std::uint16_t delta = 5;
  std::vector<ShortDialEntry> entries;
  friend bool operator==(const ShortDialList&, const ShortDialList&) = default;
};

ShortDialEntry DefaultShortDialEntry();  // "RALO" / "*ralo#"

std::optional<ShortDialList> ParseShortDialList(std::span<const std::uint8_t> bytes,
                                                std::string& error);
std::vector<std::uint8_t> SerializeShortDialList(const ShortDialList& list);

// Opening the list: the file's list; when the file cannot be opened it is created with
// just the default entry, when its list cannot be read it is rewritten that way.
// `written` tells whether the file was (re)written, `writeFailed` that this failed.
ShortDialList OpenShortDialList(const std::filesystem::path& directory, bool* written = nullptr,
                                bool* writeFailed = nullptr);
bool SaveShortDialList(const std::filesystem::path& directory, const ShortDialList& list);

// What "senden" hands to the connection: a leading "*" becomes byte 19, a trailing "#"
// byte 28; a code without the marks is returned unchanged.
std::string ShortDialKeys(const std::string& code);
// The prefill of "neu" from the page on screen: the Target from row 1 (leading spaces
// skipped, up to where two spaces follow), the Code "*" + the run of digits ending
// nearest to the right end of row 24 + "#" ("*#" without digits). Both rows as the
// 40 characters of the page.
ShortDialEntry ShortDialPrefill(const std::string& row1, const std::string& row24);

}  // namespace datexj

#pragma once

// The object-stream form of the Datex-J list files ("modem.lst", "btx_konf.DAT",
// "RaloDxJ.kzw"): one list object (type 50), little-endian:
//
//   u16 type 50, u16 Count, u16 Limit, u16 Delta,
//   per entry: u16 entry type, then its texts, each written as one byte N = L + 1
//   followed by N bytes: the length byte L and the L characters (code page 1252).
//
// Count is authoritative; Limit and Delta are kept as read so that a list written back
// gives the same bytes. Texts are UTF-8 here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datexj {

inline constexpr std::uint16_t kTextListType = 50;
inline constexpr std::size_t kListTextCapacity = 255 - 1;  // N = L + 1 must fit in a byte

struct TextListEntry {
  std::uint16_t type = 0;
  std::vector<std::string> texts;
  friend bool operator==(const TextListEntry&, const TextListEntry&) = default;
};

struct TextList {
  std::uint16_t limit = 10;
  std::uint16_t delta = 5;
  std::vector<TextListEntry> entries;
  friend bool operator==(const TextList&, const TextList&) = default;
};

// Reads a list whose entries all have `entryType` and `textsPerEntry` texts. Nothing,
// with `error` set to a German text, when the bytes are not such a list (wrong type,
// truncated, a length byte that does not match its text, bytes left over).
std::optional<TextList> ReadTextList(std::span<const std::uint8_t> bytes, std::uint16_t entryType,
                                     std::size_t textsPerEntry, std::string& error);
// The bytes of `list`; texts are cut to kListTextCapacity bytes of code page 1252. Limit
// is raised to Count when it is smaller.
std::vector<std::uint8_t> WriteTextList(const TextList& list);

}  // namespace datexj

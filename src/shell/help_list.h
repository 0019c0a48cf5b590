#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/streamable.h"

namespace shell {

// The menu hint table of "HelpList.DAT": exactly 43 entries of a 32-bit command id and
// a hint text of at most 255 characters, shown in the status line while a menu item is
// highlighted. docs/formats/helplist_dat.md describes the bytes.
class THelpList : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 7096;
  static constexpr int kEntries = 43;
  static constexpr int kTextCapacity = 255;
  static constexpr int kEntrySize = 4 + 1 + kTextCapacity;  // 260
  static constexpr int kBlockSize = kEntries * kEntrySize;  // 11180
  static constexpr const char* kFileName = "HelpList.DAT";

  struct Entry {
    std::int32_t id = 0;
    std::string text;  // UTF-8
  };

  // All entries zero: id 0, empty text.
  THelpList() = default;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  // Reads and writes the 11180 bytes as one block.
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // Entry i, 0 ... 42.
  const Entry& At(int i) const { return m_entries[static_cast<std::size_t>(i)]; }
  // Sets entry i (0 ... 42); the text is cut to 255 characters when written.
  void Set(int i, std::int32_t id, std::string text);

  // The text of the first entry whose id is `id`, else "".
  std::string Lookup(std::int32_t id) const;

private:
  std::array<Entry, kEntries> m_entries{};
};

// Loads "HelpList.DAT" of the data directory through TObjFile; on any failure (missing
// file, short or damaged data, another type) answers a table whose entries are all
// zero. TObjFile beeps; there is no message.
THelpList LoadHelpList();

// Registers THelpList (7096) with the object stream; the last type of the start-up
// registration. Answers false when the number is taken already.
bool RegisterHelpListType();

}  // namespace shell

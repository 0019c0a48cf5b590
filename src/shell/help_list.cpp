#include "shell/help_list.h"

#include <span>
#include <utility>

#include "base/obj_file.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"

namespace shell {

void THelpList::Read(base::TObjectReader& in) {
  base::ByteBuffer block(kBlockSize);
  if (!in.ReadBytes(block)) return;
  for (int i = 0; i < kEntries; ++i) {
    const std::uint8_t* entry = block.data() + static_cast<std::size_t>(i) * kEntrySize;
    const std::uint32_t id = std::uint32_t{entry[0]} | (std::uint32_t{entry[1]} << 8) |
                             (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[3]} << 24);
    m_entries[static_cast<std::size_t>(i)].id = static_cast<std::int32_t>(id);
    m_entries[static_cast<std::size_t>(i)].text =
        base::DecodeRawText(std::span<const std::uint8_t>(entry + 4, 1 + kTextCapacity));
  }
}

void THelpList::Write(base::TObjectWriter& out) const {
  base::ByteBuffer block;
  block.reserve(kBlockSize);
  for (const Entry& entry : m_entries) {
    const auto id = static_cast<std::uint32_t>(entry.id);
    for (int shift = 0; shift < 32; shift += 8) {
      block.push_back(static_cast<std::uint8_t>(id >> shift));
    }
    const base::ByteBuffer text = base::EncodeText(entry.text, kTextCapacity);
    block.insert(block.end(), text.begin(), text.end());
  }
  out.WriteBytes(block);
}

void THelpList::Set(int i, std::int32_t id, std::string text) {
  if (i < 0 || i >= kEntries) return;
  m_entries[static_cast<std::size_t>(i)] = Entry{id, std::move(text)};
}

std::string THelpList::Lookup(std::int32_t id) const {
  for (const Entry& entry : m_entries) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

bool RegisterHelpListType() {
  return base::StreamRegistry().Register<THelpList>();
}

THelpList LoadHelpList() {
  base::TObjFile file(THelpList::kFileName);
  file.SetExpectedType(THelpList::kTypeNumber);
  if (file.Load()) {
    if (std::unique_ptr<THelpList> loaded = file.TakeLoadedAs<THelpList>()) return *loaded;
  }
  return THelpList{};
}

}  // namespace shell

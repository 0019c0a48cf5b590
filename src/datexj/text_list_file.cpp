#include "datexj/text_list_file.h"

#include <algorithm>

#include "base/cp1252.h"

namespace datexj {
namespace {

class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  bool U16(std::uint16_t& out) {
    if (m_bytes.size() - m_at < 2) return false;
    out = static_cast<std::uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
    m_at += 2;
    return true;
  }
  bool U8(std::uint8_t& out) {
    if (m_at >= m_bytes.size()) return false;
    out = m_bytes[m_at++];
    return true;
  }
  bool Take(std::size_t count, std::string& out) {
    if (m_bytes.size() - m_at < count) return false;
    out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), count);
    m_at += count;
    return true;
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::optional<TextList> ReadTextList(std::span<const std::uint8_t> bytes, std::uint16_t entryType,
                                     std::size_t textsPerEntry, std::string& error) {
  Reader in(bytes);
  std::uint16_t type = 0, count = 0;
  TextList list;
  if (!in.U16(type) || !in.U16(count) || !in.U16(list.limit) || !in.U16(list.delta)) {
    error = "Die Liste ist unvollständig: der Kopf fehlt.";
    return std::nullopt;
  }
  if (type != kTextListType) {
    error = "Die Datei enthält keine Liste (Objekttyp " + std::to_string(type) + ").";
    return std::nullopt;
  }
  if (count > 32767 || count > list.limit) {
    error = "Die Liste gibt eine unmögliche Anzahl an (" + std::to_string(count) +
            " Einträge bei Platz für " + std::to_string(list.limit) + ").";
    return std::nullopt;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::string place = "Eintrag " + std::to_string(i + 1);
    TextListEntry entry;
    if (!in.U16(entry.type)) {
      error = place + " fehlt: die Liste endet vorher.";
      return std::nullopt;
    }
    if (entry.type != entryType) {
      error = place + " hat den Objekttyp " + std::to_string(entry.type) + " statt " +
              std::to_string(entryType) + ".";
      return std::nullopt;
    }
    for (std::size_t t = 0; t < textsPerEntry; ++t) {
      std::uint8_t outer = 0, length = 0;
      std::string raw;
      if (!in.U8(outer) || outer == 0 || !in.U8(length) || !in.Take(length, raw)) {
        error = place + ", Text " + std::to_string(t + 1) + ": die Liste endet vorher.";
        return std::nullopt;
      }
      if (outer != length + 1) {
        error = place + ", Text " + std::to_string(t + 1) + ": die Längenangaben " +
                std::to_string(outer) + " und " + std::to_string(length) + " passen nicht.";
        return std::nullopt;
      }
      entry.texts.push_back(base::Cp1252ToUtf8(raw));
    }
    list.entries.push_back(std::move(entry));
  }
  if (!in.AtEnd()) {
    error = "Hinter dem letzten Eintrag der Liste folgen weitere Bytes.";
    return std::nullopt;
  }
  return list;
}

std::vector<std::uint8_t> WriteTextList(const TextList& list) {
  std::vector<std::uint8_t> out;
  const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(list.entries.size(), 32767));
  PutU16(out, kTextListType);
  PutU16(out, count);
  PutU16(out, std::max(list.limit, count));
  PutU16(out, list.delta);
  for (std::size_t i = 0; i < count; ++i) {
    const TextListEntry& entry = list.entries[i];
    PutU16(out, entry.type);
    for (const std::string& text : entry.texts) {
      const std::string bytes = base::Utf8ToCp1252(text, kListTextCapacity);
      out.push_back(static_cast<std::uint8_t>(bytes.size() + 1));
      out.push_back(static_cast<std::uint8_t>(bytes.size()));
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

}  // namespace datexj

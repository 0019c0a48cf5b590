/*
 * Cuts text into lines and lines into fields as views, so the caller's text must outlive them.
 */
#include "base/text_lines.h"

namespace base {

bool TextLines::Next(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  std::size_t end = m_text.find('\n', m_pos);
  if (end == std::string_view::npos) end = m_text.size();
  line = m_text.substr(m_pos, end - m_pos);
  // After a last line without "\n" this is size + 1, which the >= test above still takes as the
  // end.
  m_pos = end + 1;
  ++m_number;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) {
      // A separator at the line's end leaves an empty last field: "a;" gives "a" and "".
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace base

#pragma once

// Walking the program's own line-based text files (tables of the build, win.ini, the
// sources of the delivered data): "\n" ends a line, a "\r" before it is dropped so files
// written on Windows read the same, and a last line without "\n" still counts.

#include <string_view>
#include <vector>

namespace base {

class TextLines {
public:
  explicit TextLines(std::string_view text) : m_text(text) {}

  // The next line, without its line end; false after the last one.
  bool Next(std::string_view& line);
  // The 1-based number of the line Next gave last (0 before the first).
  int Number() const { return m_number; }

private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_number = 0;
};

// The fields of one line between `separator`s; an empty line is one empty field.
std::vector<std::string_view> SplitFields(std::string_view line, char separator);

}  // namespace base

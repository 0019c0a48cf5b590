#include "tools/cli_csv.h"

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"

namespace tools {

void TCsvLine::Add(std::string_view text) {
  if (!m_first) m_line += ';';
  m_first = false;
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    m_line += text;
    return;
  }
  m_line += '"';
  for (const char c : text) {
    if (c == '"') m_line += '"';
    m_line += c;
  }
  m_line += '"';
}

void TCsvLine::AddAmount(double value) {
  if (base::IsEmpty(value)) {
    AddEmpty();
  } else {
    Add(CsvAmount(value));
  }
}

void TCsvLine::AddDate(const base::TDate& date) {
  // The blank field (1 January of year 1) and the empty date both mean "no date".
  if (base::IsEmpty(date) || date.year <= 1) {
    AddEmpty();
  } else {
    Add(base::DateText(date));
  }
}

void TCsvLine::AddNumber(std::int64_t value) {
  Add(std::to_string(value));
}

std::string TCsvLine::Take() {
  std::string line = std::move(m_line);
  line += '\n';
  m_line.clear();
  m_first = true;
  return line;
}

std::string CsvAmount(double value) {
  return base::FormatNumber(value, 2, false);
}

std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line) {
  std::vector<std::string> columns(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        columns.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        columns.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      columns.emplace_back();
    } else {
      columns.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return columns;
}

}  // namespace tools

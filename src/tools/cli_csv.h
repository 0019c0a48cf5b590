#pragma once

// The CSV form of kassiopa-cli's booking commands: UTF-8, ";" between the columns, one
// header line naming them, dates TT.MM.JJJJ, amounts with a decimal comma and two
// decimals and no thousands points, an empty value as an empty column. A value holding
// ";", a quote or a line end is quoted ("..." with quotes doubled), as spreadsheets
// write it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"

namespace tools {

// Collects one line: Add(...) per column, then Take() answers it with "\n".
class TCsvLine {
public:
  void Add(std::string_view text);
  void AddAmount(double value);           // the empty double gives an empty column
  void AddDate(const base::TDate& date);  // the empty and the blank date give an empty one
  void AddNumber(std::int64_t value);
  void AddEmpty() { Add({}); }
  std::string Take();

private:
  std::string m_line;
  bool m_first = true;
};

// "-1234,50": two decimals, comma, no thousands points.
std::string CsvAmount(double value);

// Splits one line (without its line end) into its columns; quotes as above. nullopt for
// a quote that is not closed.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);

}  // namespace tools

#pragma once

// Reads the records of a CSV file of the booking commands (the form of cli_csv.h) one
// after the other. A quoted value may run over line ends; the reader goes through the
// file once, so a quote left open costs one pass, not one pass per line behind it.
//
// Every line is checked before it is split: the text must be well-formed UTF-8 (or,
// read as code page 1252, is converted to it) and must hold no NUL byte, so nothing the
// tables cannot hold as text reaches them. The first fault ends the reading with a
// German message naming its line and column.

#include <istream>
#include <string>
#include <vector>

#include "tools/text_encoding.h"

namespace tools {

struct CsvRecord {
  std::vector<std::string> columns;
  int line = 0;  // the line the record starts on (1 for the first line of the file)
};

class TCsvReader {
public:
  TCsvReader(std::istream& in, TextEncoding encoding) : m_in(in), m_encoding(encoding) {}

  // The next record; false at the end of the file or after a fault (Error() says which).
  // Blank lines between records are skipped; a UTF-8 byte order mark before the first
  // line is dropped.
  bool Next(CsvRecord& record);

  // The fault that ended the reading ("Zeile 2: ..."), empty at a plain end.
  const std::string& Error() const { return m_error; }

private:
  // Checks (and for code page 1252 converts) one line in place; false after setting
  // m_error.
  bool CheckLine(std::string& line);

  std::istream& m_in;
  TextEncoding m_encoding;
  int m_line = 0;
  std::string m_error;
};

}  // namespace tools

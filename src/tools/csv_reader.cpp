#include "tools/csv_reader.h"

#include <cstdio>

#include "base/cp1252.h"
#include "base/utf8.h"

namespace tools {

bool TCsvReader::CheckLine(std::string& line) {
  if (m_encoding == TextEncoding::kCp1252) line = base::Cp1252ToUtf8(line);
  // The column counts characters from 1, as an editor shows them.
  std::size_t column = 1;
  for (std::size_t pos = 0; pos < line.size(); ++column) {
    if (line[pos] == '\0') {
      m_error = "Zeile " + std::to_string(m_line) + ", Spalte " + std::to_string(column) +
                ": ein Nullzeichen (Byte 00) ist in einem Text nicht erlaubt";
      return false;
    }
    const std::size_t length = base::DecodeUtf8At(line, pos).length;
    if (length == 0) {
      char byte[3];
      std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(line[pos]));
      m_error = "Zeile " + std::to_string(m_line) + ", Spalte " + std::to_string(column) +
                ": kein gültiges UTF-8 (Byte " + byte +
                "); eine Datei in Windows-1252 liest --encoding cp1252";
      return false;
    }
    pos += length;
  }
  return true;
}

bool TCsvReader::Next(CsvRecord& record) {
  if (!m_error.empty()) return false;
  record.columns.assign(1, std::string());
  record.line = 0;
  bool quoted = false;
  int quoteLine = 0;
  std::string line;
  while (std::getline(m_in, line)) {
    ++m_line;
    if (m_line == 1 && m_encoding == TextEncoding::kUtf8 && line.starts_with("\xEF\xBB\xBF")) {
      line.erase(0, 3);
    }
    if (!CheckLine(line)) return false;
    // The line end is "\n" or "\r\n"; a carriage return inside a quoted value that goes
    // on over the line end stays part of the value, as it was written.
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn) line.pop_back();
    if (record.line == 0) {
      if (line.empty()) continue;
      record.line = m_line;
    }
    std::string* column = &record.columns.back();
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted) {
        if (c != '"') {
          *column += c;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          *column += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (c == '"') {
        quoted = true;
        quoteLine = m_line;
      } else if (c == ';') {
        record.columns.emplace_back();
        column = &record.columns.back();
      } else {
        *column += c;
      }
    }
    if (!quoted) return true;
    if (carriageReturn) *column += '\r';
    *column += '\n';
  }
  if (quoted) {
    m_error = "Zeile " + std::to_string(quoteLine) +
              ": ein Anführungszeichen ist bis zum Ende der Datei nicht geschlossen";
  }
  return false;
}

}  // namespace tools

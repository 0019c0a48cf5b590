#pragma once

// CeptWriter: builds the byte stream of a CEPT page (the inverse of CeptDecoder for the
// parts a service needs): clear, cursor address, serial colours, double height, text
// with the German letters as accent sequences of the supplementary set, the status row.

#include <string>
#include <string_view>

namespace datexj {

class CeptWriter {
public:
  CeptWriter& Clear();                      // CS
  CeptWriter& At(int row, int column);      // US row col
  CeptWriter& Colour(int colour);           // serial alpha colour 0-7 (takes a cell)
  CeptWriter& Mosaic(int colour);           // serial mosaic colour 0-7 (takes a cell)
  CeptWriter& Background();                 // NBD: background := foreground
  CeptWriter& DoubleHeight();               // DBH (takes a cell)
  CeptWriter& Normal();                     // NSZ (takes a cell)
  CeptWriter& Text(std::string_view utf8);  // characters outside the sets become "?"
  CeptWriter& Raw(std::string_view bytes);
  CeptWriter& ClearRow();                     // CAN
  CeptWriter& Status(std::string_view utf8);  // the status row through a service break
  CeptWriter& Cursor(bool on);                // CON / COF

  const std::string& Bytes() const { return m_bytes; }

private:
  std::string m_bytes;
};

}  // namespace datexj

// The CSV reader of import-bookings: records over line ends, line ends and blank lines,
// a quote left open named by the line it opened on, and the bytes no text may hold
// (malformed UTF-8, NUL) refused with line and column, or converted from code page 1252.

#include "tools/csv_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using tools::TextEncoding;

struct Read {
  std::vector<std::vector<std::string>> records;
  std::vector<int> lines;
  std::string error;
};

Read ReadAll(const std::string& text, TextEncoding encoding = TextEncoding::kUtf8) {
  std::istringstream in(text);
  tools::TCsvReader reader(in, encoding);
  Read read;
  tools::CsvRecord record;
  while (reader.Next(record)) {
    read.records.push_back(record.columns);
    read.lines.push_back(record.line);
  }
  read.error = reader.Error();
  return read;
}

TEST(CsvReaderTest, RecordsGoOnOverLineEndsInsideQuotesAndNameTheirFirstLine) {
  const Read read = ReadAll(
      "\xEF\xBB\xBF"
      "A;B\r\n"
      "\r\n"
      "1;\"zwei\r\nZeilen\"\r\n"
      "\n"
      "2;\"a;\"\"b\"\"\"\n"
      "3;\"\"\n"
      "4;letzte ohne Zeilenende");
  EXPECT_EQ(read.error, "");
  const std::vector<std::vector<std::string>> expected = {{"A", "B"},
                                                          {"1", "zwei\r\nZeilen"},
                                                          {"2", "a;\"b\""},
                                                          {"3", ""},
                                                          {"4", "letzte ohne Zeilenende"}};
  EXPECT_EQ(read.records, expected);
  EXPECT_EQ(read.lines, (std::vector<int>{1, 3, 6, 7, 8}));
}

TEST(CsvReaderTest, AQuoteLeftOpenIsRefusedAtTheEndNamingTheLineItOpenedOn) {
  std::string text = "A;B\n1;x\n2;\"offen\n";
  for (int i = 0; i < 1000; ++i) text += "3;y\n";
  const Read read = ReadAll(text);
  EXPECT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.error,
            "Zeile 3: ein Anführungszeichen ist bis zum Ende der Datei nicht geschlossen");
}

TEST(CsvReaderTest, BytesNoTextMayHoldAreRefusedWithLineAndColumn) {
  struct Case {
    const char* what;
    std::string line;  // the second line of the file
    std::string error;
  };
  const std::string hint = "; eine Datei in Windows-1252 liest --encoding cp1252";
  const Case cases[] = {
      {"Windows-1252", "1;M\xFCller", "Zeile 2, Spalte 4: kein gültiges UTF-8 (Byte FC)" + hint},
      {"counted in characters", "1;Straße \xE4",
       "Zeile 2, Spalte 10: kein gültiges UTF-8 (Byte E4)" + hint},
      {"cut off", "1;ab\xC3", "Zeile 2, Spalte 5: kein gültiges UTF-8 (Byte C3)" + hint},
      {"overlong", "1;\xC0\xAF", "Zeile 2, Spalte 3: kein gültiges UTF-8 (Byte C0)" + hint},
      {"surrogate", "1;\xED\xA0\x80", "Zeile 2, Spalte 3: kein gültiges UTF-8 (Byte ED)" + hint},
      {"lone continuation", "1;\x80", "Zeile 2, Spalte 3: kein gültiges UTF-8 (Byte 80)" + hint},
      {"NUL", std::string("1;a\0b", 5),
       "Zeile 2, Spalte 4: ein Nullzeichen (Byte 00) ist in einem Text nicht erlaubt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read read = ReadAll("A;B\n" + c.line + "\n3;gut\n");
    EXPECT_EQ(read.records.size(), 1u) << "nothing of the faulty line or after it";
    EXPECT_EQ(read.error, c.error);
  }
  // Inside a value over several lines the line of the byte is named, not the record's.
  EXPECT_EQ(ReadAll("A;B\n1;\"a\nb\xFC\"\n").error,
            "Zeile 3, Spalte 2: kein gültiges UTF-8 (Byte FC)" + hint);
}

TEST(CsvReaderTest, CodePage1252IsConvertedAndANulStaysRefused) {
  const Read read = ReadAll(
      "A;B\n1;M\xFCller \x80 \x84"
      "Gr\xFC\xDF"
      "e\x93\n",
      TextEncoding::kCp1252);
  EXPECT_EQ(read.error, "");
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1][1], "Müller € „Grüße“");
  EXPECT_EQ(ReadAll(std::string("A;B\n1;a\0\n", 9), TextEncoding::kCp1252).error,
            "Zeile 2, Spalte 4: ein Nullzeichen (Byte 00) ist in einem Text nicht erlaubt");
}

}  // namespace

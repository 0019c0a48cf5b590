// Byte strings written by hand from the CEPT profile 2 coding rules (C0 and C1 control
// sets, the four graphic sets with their designations, DRCS and colour definitions).

#include "datexj/terminal/cept_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datexj {
namespace {

// The whole row without its trailing spaces.
std::string Row(const CeptDecoder& d, int row) {
  std::string text = d.Page().RowText(row, 1, kCeptColumns);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Padded(std::string text) {
  return text;
}

struct TextCase {
  const char* name;
  std::string bytes;
  int row;
  std::string expected;  // the row from column 1 without trailing spaces
  int faults = 0;
};

void RunTextCases(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    CeptDecoder d;
    d.Feed(c.bytes);
    EXPECT_EQ(Row(d, c.row), Padded(c.expected));
    EXPECT_EQ(d.Faults(), c.faults);
    // The same bytes one at a time give the same page.
    CeptDecoder single;
    for (const char b : c.bytes) single.Feed(std::string(1, b));
    EXPECT_EQ(Row(single, c.row), Row(d, c.row));
  }
}

TEST(CeptDecoderC0, CursorControlsAndClearing) {
  RunTextCases({
      {"plain text starts at the home position", "RALO", 1, "RALO"},
      {"APB steps back and overwrites", "ABC\x08X", 1, "ABX"},
      {"APF steps over a cell",
       "A\x09"
       "B",
       1, "A B"},
      {"APD goes down in the same column",
       "AB\x0A"
       "C",
       2, "  C"},
      {"APU from row 1 wraps to row 24",
       "\x0B"
       "S",
       24, "S"},
      {"APB in column 1 wraps to column 40 of the row above", "\x1F\x42\x41\x08Z", 1,
       std::string(39, ' ') + "Z"},
      {"APR returns to column 1", "HALLO\x0DW", 1, "WALLO"},
      {"APH goes home", "\x1F\x45\x45X\x1EY", 1, "Y"},
      {"text past column 40 goes on in the next row", std::string(40, 'a') + "b", 2, "b"},
      {"US addresses row and column (both + 0x40)",
       "\x1F\x43\x4A"
       "Konto",
       3, "         Konto"},
      {"US with a row beyond 24 is dropped", "\x1F\x59\x41X", 1, "X", 1},
      {"CS clears the page and goes home",
       "ALT\x0C"
       "NEU",
       1, "NEU"},
      {"CS leaves the status row",
       "\x1F\x58\x41"
       "Status\x0C",
       24, "Status"},
      {"CAN clears the rest of the row", "ABCDEF\x08\x08\x08\x18", 1, "ABC"},
      {"RPT repeats the last character", "-\x12\x44", 1, "-----"},
      {"RPT with a bad count byte is dropped, the byte stays",
       "-\x12"
       "1",
       1, "-1", 1},
      {"RPT before any character repeats nothing",
       "\x12\x45"
       "A",
       1, "A"},
      {"INI, TER and DCT show nothing",
       "\x13"
       "12\x1C\x1A",
       1, "12"},
      {"NUL is ignored", std::string("A\0B", 3), 1, "AB"},
  });
}

TEST(CeptDecoderC0, CursorOnAndOff) {
  CeptDecoder d;
  d.Feed("\x11");
  EXPECT_TRUE(d.Page().cursorVisible);
  d.Feed("\x14");
  EXPECT_FALSE(d.Page().cursorVisible);
  d.Feed("\x1F\x4A\x4B");
  EXPECT_EQ(d.Page().cursorRow, 10);
  EXPECT_EQ(d.Page().cursorColumn, 11);
}

TEST(CeptDecoderC1, SerialAttributesTakeACellAndEndWithTheRow) {
  CeptDecoder d;
  // red "A", alpha green "B" on new background (green), black background "C"
  d.Feed(
      "\x81"
      "A\x82\x9D"
      "B\x9C"
      "C");
  const CeptPage& p = d.Page();
  EXPECT_EQ(Row(d, 1), Padded(" A  B C"));
  EXPECT_EQ(p.At(1, 2).fg, 1);
  EXPECT_EQ(p.At(1, 2).bg, 0);
  EXPECT_EQ(p.At(1, 4).bg, 2);  // NBD applies from its own cell
  EXPECT_EQ(p.At(1, 5).fg, 2);
  EXPECT_EQ(p.At(1, 5).bg, 2);
  EXPECT_EQ(p.At(1, 7).bg, 0);
  // The next row starts in white on black again.
  d.Feed(
      "\x1F\x42\x41"
      "D");
  EXPECT_EQ(p.At(2, 1).fg, 7);
  EXPECT_EQ(p.At(2, 1).bg, 0);
}

TEST(CeptDecoderC1, SevenBitAndEightBitFormsAreTheSame) {
  CeptDecoder eight;
  CeptDecoder seven;
  eight.Feed(
      "\x83X\x88Y\x8D"
      "Z");
  seven.Feed("\x1B\x43X\x1B\x48Y\x1B\x4DZ");
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(eight.Page().At(1, column), seven.Page().At(1, column)) << column;
  }
  EXPECT_TRUE(eight.Page().At(1, 4).flash);
}

TEST(CeptDecoderC1, SerialMosaicColoursSwitchToTheMosaicSet) {
  CeptDecoder d;
  d.Feed(
      "\x94\x7F\x23\x87"
      "A");
  const CeptPage& p = d.Page();
  EXPECT_EQ(p.At(1, 2).set, CeptSet::kMosaic);
  EXPECT_EQ(p.At(1, 2).ch, U'\u2588');
  EXPECT_EQ(p.At(1, 2).fg, 4);
  EXPECT_EQ(p.At(1, 3).ch, U'\U0001FB02');  // top row: bits 0 and 1
  EXPECT_EQ(p.At(1, 5).ch, U'A');
  EXPECT_EQ(p.At(1, 5).set, CeptSet::kPrimary);
}

TEST(CeptDecoderC1, HoldMosaicRepeatsTheLastMosaicInAttributeCells) {
  CeptDecoder d;
  d.Feed("\x91\x9E\x35\x92\x93");
  const CeptPage& p = d.Page();
  EXPECT_EQ(p.At(1, 4).ch, p.At(1, 3).ch);
  EXPECT_EQ(p.At(1, 5).ch, p.At(1, 3).ch);
  EXPECT_EQ(p.At(1, 5).fg, 2);
}

TEST(CeptDecoderC1, DoubleSizesCoverTheirNeighbours) {
  CeptDecoder d;
  d.Feed(
      "\x1F\x41\x41\x8D"
      "H\x8E"
      "W\x8F"
      "S");
  const CeptPage& p = d.Page();
  EXPECT_EQ(p.At(1, 2).size, CeptSize::kDoubleHeight);
  EXPECT_TRUE(p.At(2, 2).covered);
  EXPECT_EQ(p.At(1, 4).size, CeptSize::kDoubleWidth);
  EXPECT_TRUE(p.At(1, 5).covered);
  EXPECT_EQ(p.At(1, 7).size, CeptSize::kDoubleSize);
  EXPECT_TRUE(p.At(1, 8).covered);
  EXPECT_TRUE(p.At(2, 7).covered);
  EXPECT_TRUE(p.At(2, 8).covered);
  EXPECT_EQ(d.Page().cursorColumn, 9);
  // No room: double height in row 24 and double width in column 40 stay normal.
  CeptDecoder edge;
  edge.Feed(
      "\x1F\x58\x41\x8D"
      "X\x1F\x41\x67\x8E"
      "Y");
  EXPECT_EQ(edge.Page().At(24, 2).size, CeptSize::kNormal);
  EXPECT_EQ(edge.Page().At(1, 40).size, CeptSize::kNormal);
}

TEST(CeptDecoderC1, ConcealAndLining) {
  CeptDecoder d;
  d.Feed(
      "\x98"
      "P\x9A"
      "U\x99"
      "N");
  EXPECT_TRUE(d.Page().At(1, 2).conceal);
  EXPECT_TRUE(d.Page().At(1, 4).underline);
  EXPECT_FALSE(d.Page().At(1, 6).underline);
}

TEST(CeptDecoderC1, ParallelAttributesTakeNoCellAndLast) {
  CeptDecoder d;
  d.Feed(
      "\x1B\x22\x41\x81\x94"
      "AB\x1F\x42\x41"
      "C\x9D"
      "D\x9C\x9E"
      "E");
  const CeptPage& p = d.Page();
  EXPECT_EQ(Row(d, 1), Padded("AB"));
  EXPECT_EQ(p.At(1, 1).fg, 1);
  EXPECT_EQ(p.At(1, 1).bg, 4);
  EXPECT_EQ(p.At(2, 1).fg, 1);  // no reset at the row's end
  EXPECT_TRUE(p.At(2, 2).inverted);
  EXPECT_FALSE(p.At(2, 3).inverted);
  EXPECT_EQ(p.At(2, 3).bg, 8);  // transparent
  // Back to serial mode.
  d.Feed(
      "\x1B\x22\x40\x1F\x43\x41\x82"
      "F");
  EXPECT_EQ(Row(d, 3), Padded(" F"));
}

TEST(CeptDecoderC1, CsiSelectsTheColourTable) {
  CeptDecoder d;
  d.Feed(
      "\x9B\x32\x40\x81"
      "A\x9B\x30\x40\x81"
      "B\x9B\x39\x39\x39\x39\x39\x39\x39\x39\x39X");
  EXPECT_EQ(d.Page().At(1, 2).fg, 17);
  EXPECT_EQ(d.Page().At(1, 4).fg, 1);
  EXPECT_EQ(d.Faults(), 1);  // the overlong CSI is dropped
}

TEST(CeptDecoderC1, FullScreenAndFullRowColours) {
  CeptDecoder d;
  d.Feed("\x1B\x23\x20\x54\x1F\x45\x41\x1B\x23\x21\x51");
  EXPECT_EQ(d.Page().At(1, 1).bg, 4);
  EXPECT_EQ(d.Page().At(23, 40).bg, 4);
  EXPECT_EQ(d.Page().At(5, 20).bg, 1);
  EXPECT_EQ(d.Page().At(24, 1).bg, 0);
}

TEST(CeptDecoderGraphicSets, DesignationsShiftsAndSupplementaryCharacters) {
  RunTextCases({
      {"SO invokes G1 (mosaic), SI back to G0",
       "\x0E\x7F\x0F"
       "a",
       1, "\u2588a"},
      {"mosaic set capitals blast through",
       "\x0E"
       "AB",
       1, "AB"},
      {"SS2 takes one character of G2",
       "\x19\x23"
       "5",
       1, "£5"},
      {"SS2 accent composes with the next letter", "M\x19\x48ller", 1, "Mller"},
      {"diaeresis on u", "M\x19\x48uller", 1, "Müller"},
      {"sharp s",
       "Stra\x19\x7B"
       "e",
       1, "Straße"},
      {"accent before a letter without composition keeps the letter", "\x19\x48x", 1, "x"},
      {"accent before a control shows alone",
       "\x19\x42\x0D"
       "A",
       1, "A"},
      {"8-bit right half holds G2", "\xC8o\xA3", 1, "ö£"},
      {"LS1R puts G1 in the right half", "\x1B\x7E\xA1", 1, "\U0001FB00"},
      {"G3 via SS3 is a graphic", "\x1D\x21", 1, "\u2592"},
      {"designate the mosaic set into G0", "\x1B\x28\x63\x7F", 1, "\u2588"},
      {"designate the supplementary set into G1 and shift", "\x1B\x29\x62\x0E\x7B", 1, "ß"},
      {"LS2 locks G2",
       "\x1B\x6E\x23\x23\x0F"
       "x",
       1, "££x"},
      {"unknown designation final byte",
       "\x1B\x28\x7A"
       "A",
       1, "A", 1},
      {"unknown escape",
       "\x1B\x30"
       "A",
       1, "A", 1},
      {"escape cut off by a control",
       "\x1B\x28\x0D"
       "A",
       1, "A", 1},
  });
}

TEST(CeptDecoderDrcs, DownloadDesignateAndShow) {
  CeptDecoder d;
  // Header, then character 0x21: row 1 all set (0x7F 0x7F), row 2 left six (0x7F 0x40),
  // repeat row 2 three times (0x23), rest empty (0x20); character 0x22: fill with 1s.
  d.Feed(
      "\x1F\x23\x20\x28\x20\x40\x4B\x44"
      "\x1F\x23\x21\x7F\x7F\x7F\x40\x23\x20\x2E");
  d.Feed(
      "\x1B\x28\x20\x40\x21\x22\x1B\x28\x40"
      "A");
  const CeptPage& p = d.Page();
  const DrcsPattern& first = p.drcs[0];
  EXPECT_TRUE(first.defined);
  EXPECT_EQ(first.rows[0], 0x0FFF);
  EXPECT_EQ(first.rows[1], 0x0FC0);
  EXPECT_EQ(first.rows[4], 0x0FC0);
  EXPECT_EQ(first.rows[5], 0);
  EXPECT_EQ(first.rows[9], 0);
  for (const std::uint16_t row : p.drcs[1].rows) EXPECT_EQ(row, 0x0FFF);
  EXPECT_EQ(p.At(1, 1).set, CeptSet::kDrcs);
  EXPECT_EQ(p.At(1, 1).code, 0x21);
  EXPECT_EQ(p.At(1, 2).code, 0x22);
  EXPECT_EQ(Row(d, 1), Padded("\u2592\u2592A"));
  EXPECT_EQ(d.Faults(), 0);
}

TEST(CeptDecoderDrcs, OverflowingDownloadIsDroppedAtTheLastCode) {
  CeptDecoder d;
  // From code 0x7D on: three characters' worth of full rows; 0x7D and 0x7E are defined,
  // the third overflows.
  std::string bytes = "\x1F\x23\x7D";
  for (int i = 0; i < 30; ++i) bytes += "\x7F\x7F";
  d.Feed(bytes +
         "\x1F\x41\x41"
         "OK");
  EXPECT_TRUE(d.Page().drcs[kDrcsCount - 1].defined);
  EXPECT_EQ(d.Page().drcs[kDrcsCount - 1].rows[9], 0x0FFF);
  EXPECT_EQ(d.Faults(), 1);
  EXPECT_EQ(Row(d, 1), Padded("OK"));
}

TEST(CeptDecoderColours, DefinitionChangesThePalette) {
  CeptDecoder d;
  // Colour 16 := r=0xF g=0x0 b=0x8 (r3 g3 b3 r2 g2 b2 = 1 0 1 1 0 0; r1 g1 b1 r0 g0 b0
  // = 1 0 0 1 0 0), colour 17 := 0x1,0x2,0x3 (0 0 0 0 0 0 ; 0 1 1 1 0 1).
  d.Feed("\x1F\x26\x20\x22\x22\x31\x1F\x26\x31\x36\x6C\x64\x40\x5D");
  EXPECT_EQ(d.Page().palette[16], (CeptColour{15, 0, 8}));
  EXPECT_EQ(d.Page().palette[17], (CeptColour{1, 2, 3}));
  EXPECT_EQ(d.Page().palette[0], (CeptColour{0, 0, 0}));
  // Beyond colour 31 the data is dropped.
  CeptDecoder over;
  over.Feed("\x1F\x26\x33\x31\x7F\x7F\x7F\x7F");
  EXPECT_EQ(over.Page().palette[31], (CeptColour{15, 15, 15}));
  EXPECT_EQ(over.Faults(), 1);
}

TEST(CeptDecoderStatusRow, ServiceBreakWritesTheStatusRowAndReturns) {
  CeptDecoder d;
  d.Feed(
      "\x1F\x45\x4A\x81"
      "AB");
  d.Feed(
      "\x1F\x2F\x40\x58"
      "Verbindung steht\x1F\x2F\x4F"
      "C");
  EXPECT_EQ(Row(d, 24), Padded("Verbindung steht"));
  EXPECT_EQ(d.Page().RowText(5, 10, 4), " ABC");
  EXPECT_EQ(d.Page().At(5, 13).fg, 1);  // the attributes came back too
}

TEST(CeptDecoderRobustness, PiecesGarbageAndReset) {
  CeptDecoder d;
  const std::string page =
      "\x0C\x1F\x42\x41\x83"
      "Kontostand\x1F\x43\x41"
      "1.234,56 DM";
  for (std::size_t split = 0; split <= page.size(); ++split) {
    CeptDecoder pieces;
    pieces.Feed(page.substr(0, split));
    pieces.Feed(page.substr(split));
    EXPECT_EQ(Row(pieces, 2), Padded(" Kontostand")) << split;
    EXPECT_EQ(Row(pieces, 3), Padded("1.234,56 DM")) << split;
  }
  d.Feed("\x1F\x42");  // a cursor address cut off by the end of the stream
  EXPECT_FALSE(d.Idle());
  d.Feed(
      "\x1F\x41\x41"
      "X");
  EXPECT_TRUE(d.Idle());
  EXPECT_EQ(d.Faults(), 1);
  d.Reset();
  EXPECT_EQ(Row(d, 1), Padded(""));
  EXPECT_EQ(d.Faults(), 0);
}

TEST(CeptPageText, RowTextForPrintReplacesNonAsciiAndGraphics) {
  CeptDecoder d;
  d.Feed("Gr\x19\x48u\x7B\x0E\x7F\x0F!");
  EXPECT_EQ(d.Page().RowTextForPrint(1, 1, 6, '?', '#'), "Gr?{#!");
  d.Feed("\x1F\x42\x41\x19\x7B");
  EXPECT_EQ(d.Page().RowTextForPrint(2, 1, 2, '_', '#'), "_ ");
  EXPECT_EQ(d.Page().RowText(2, 0, 3), "ß ");  // column 0 is outside
  EXPECT_EQ(d.Page().RowText(25, 1, 3), "");   // so is row 25
}

}  // namespace
}  // namespace datexj

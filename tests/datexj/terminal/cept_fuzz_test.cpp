// Fuzzing the CEPT decoder over random streams and mutations of real pages. Each run is
// brief under ctest; KASSIOPA_FUZZ_ITERATIONS makes it longer (by hand, also through
// scripts/sanitize datexj/terminal for ASan/UBSan).
//
// What must hold for any input: no crash; the cursor stays on the page; colours stay in
// the palette; every row reads as 40 characters of valid UTF-8; the page is the same
// whether the stream comes in one piece or in random pieces; a clear-screen byte leaves
// the decoder between sequences.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "datexj/terminal/cept_decoder.h"
#include "datexj/terminal/cept_writer.h"

namespace datexj {
namespace {

int Iterations() {
  const char* value = std::getenv("KASSIOPA_FUZZ_ITERATIONS");
  return value != nullptr ? std::max(1, std::atoi(value)) : 1500;
}

// Valid UTF-8 with exactly `count` characters.
bool Utf8WithCount(const std::string& s, int count) {
  int characters = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    ++characters;
  }
  return characters == count;
}

void CheckInvariants(const CeptDecoder& d) {
  const CeptPage& p = d.Page();
  ASSERT_GE(p.cursorRow, 1);
  ASSERT_LE(p.cursorRow, kCeptRows);
  ASSERT_GE(p.cursorColumn, 1);
  ASSERT_LE(p.cursorColumn, kCeptColumns);
  for (int row = 1; row <= kCeptRows; ++row) {
    ASSERT_TRUE(Utf8WithCount(p.RowText(row, 1, kCeptColumns), kCeptColumns)) << row;
    ASSERT_EQ(p.RowTextForPrint(row, 1, kCeptColumns, '?', '#').size(),
              static_cast<std::size_t>(kCeptColumns));
    for (int column = 1; column <= kCeptColumns; ++column) {
      ASSERT_LT(p.At(row, column).fg, kCeptPaletteSize);
      ASSERT_LT(p.At(row, column).bg, kCeptPaletteSize);
    }
  }
}

// Pages and sequences the mutations start from.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  CeptWriter w;
  w.Clear().At(1, 1).Colour(4).Background().Colour(7).DoubleHeight().Text("Demo-Bank  Überweisung");
  w.At(5, 1).Text("Empfänger, dann #:").At(6, 20).Text("1.234,56 DM").Status("TAN ungültig.");
  seeds.push_back(w.Bytes());
  seeds.push_back(
      "\x1F\x23\x20\x28\x20\x40\x4B\x44\x1F\x23\x21\x7F\x7F\x7F\x40\x23\x20\x2E"
      "\x1B\x28\x20\x40\x21\x22");
  seeds.push_back("\x1F\x26\x20\x22\x22\x31\x1F\x26\x31\x36\x6C\x64\x40\x5D\x9B\x32\x40\x81");
  seeds.push_back(
      "\x1B\x22\x41\x81\x94"
      "AB\x9D\x9E\x1B\x23\x20\x54\x1B\x29\x62\x0E\x7B");
  seeds.push_back(
      "\x0E\x7F\x12\x7F\x19\x48u\x1D\x21\xC8o\x1B\x7E\xA1\x8F"
      "S\x1F\x2F\x40\x58x");
  return seeds;
}

std::string Mutate(std::string s, std::mt19937& r) {
  const int edits = 1 + static_cast<int>(r() % 8);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = s.empty() ? 0 : r() % s.size();
    switch (r() % 6) {
      case 0:
        if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1 << (r() % 8)));
        break;
      case 1:
        s.insert(at, 1, static_cast<char>(r()));
        break;
      case 2:
        if (!s.empty()) s.erase(at, 1 + r() % 4);
        break;
      case 3:  // an interesting byte: a control, an escape introducer, a C1 code
        s.insert(at, 1, "\x1B\x1F\x12\x19\x1D\x9B\x0C\x18\x80\x9F"[r() % 10]);
        break;
      case 4:  // repeat a piece
        if (!s.empty()) s.insert(at, s.substr(r() % s.size(), 1 + r() % 16));
        break;
      case 5:
        s.resize(at);  // truncated
        break;
    }
  }
  return s;
}

void Feed(const std::string& stream, std::mt19937& r, CeptDecoder& whole, CeptDecoder& pieces) {
  whole.Feed(stream);
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t n = 1 + r() % 37;
    pieces.Feed(std::string_view(stream).substr(at, n));
    at += n;
  }
}

void CompareAndCheck(const CeptDecoder& whole, const CeptDecoder& pieces) {
  CheckInvariants(whole);
  for (int row = 1; row <= kCeptRows; ++row) {
    for (int column = 1; column <= kCeptColumns; ++column) {
      ASSERT_EQ(whole.Page().At(row, column), pieces.Page().At(row, column))
          << row << "," << column;
    }
  }
  ASSERT_EQ(whole.Page().palette, pieces.Page().palette);
  ASSERT_EQ(whole.Faults(), pieces.Faults());
}

TEST(CeptFuzz, RandomStreams) {
  std::mt19937 r(20270103);
  for (int i = 0; i < Iterations(); ++i) {
    std::string stream(r() % 2048, '\0');
    for (char& c : stream) c = static_cast<char>(r());
    CeptDecoder whole, pieces;
    Feed(stream, r, whole, pieces);
    ASSERT_NO_FATAL_FAILURE(CompareAndCheck(whole, pieces)) << "iteration " << i;
    whole.Feed("\x0C");
    ASSERT_TRUE(whole.Idle());
  }
}

TEST(CeptFuzz, MutatedPages) {
  std::mt19937 r(4711);
  const std::vector<std::string> seeds = Seeds();
  for (int i = 0; i < Iterations(); ++i) {
    std::string stream;
    const int parts = 1 + static_cast<int>(r() % 4);
    for (int p = 0; p < parts; ++p) stream += Mutate(seeds[r() % seeds.size()], r);
    CeptDecoder whole, pieces;
    Feed(stream, r, whole, pieces);
    ASSERT_NO_FATAL_FAILURE(CompareAndCheck(whole, pieces)) << "iteration " << i;
  }
}

TEST(CeptFuzz, OversizedSequencesStayBounded) {
  // A DRCS download and a colour definition that never end, a CSI of a megabyte.
  CeptDecoder d;
  d.Feed("\x1F\x23\x21" + std::string(1 << 20, '\x7F'));
  d.Feed("\x1F\x26\x30\x30" + std::string(1 << 20, '\x55'));
  d.Feed("\x9B" + std::string(1 << 20, '\x31'));
  d.Feed(
      "\x1F\x41\x41"
      "OK");
  EXPECT_EQ(d.Page().RowText(1, 1, 2), "OK");
  EXPECT_TRUE(d.Idle());
}

}  // namespace
}  // namespace datexj

#include "base/cp1252.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace base {
namespace {

TEST(Cp1252Test, HighControlRangeMapsToTheWindowsCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t codePoint;
  };
  const Case cases[] = {{0x80, U'€'},
                        {0x82, U'‚'},
                        {0x83, U'ƒ'},
                        {0x84, U'„'},
                        {0x85, U'…'},
                        {0x86, U'†'},
                        {0x87, U'‡'},
                        {0x88, U'ˆ'},
                        {0x89, U'‰'},
                        {0x8A, U'Š'},
                        {0x8B, U'‹'},
                        {0x8C, U'Œ'},
                        {0x8E, U'Ž'},
                        {0x91, U'‘'},
                        {0x92, U'’'},
                        {0x93, U'“'},
                        {0x94, U'”'},
                        {0x95, U'•'},
                        {0x96, U'–'},
                        {0x97, U'—'},
                        {0x98, U'˜'},
                        {0x99, U'™'},
                        {0x9A, U'š'},
                        {0x9B, U'›'},
                        {0x9C, U'œ'},
                        {0x9E, U'ž'},
                        {0x9F, U'Ÿ'},
                        // Undefined in the code page: the C1 control of the same value.
                        {0x81, 0x81},
                        {0x8D, 0x8D},
                        {0x8F, 0x8F},
                        {0x90, 0x90},
                        {0x9D, 0x9D},
                        // Latin-1 half and ASCII are the identity.
                        {0x41, U'A'},
                        {0xA0, 0xA0},
                        {0xA7, U'§'},
                        {0xC4, U'Ä'},
                        {0xDF, U'ß'},
                        {0xFC, U'ü'},
                        {0xFF, U'ÿ'},
                        {0x00, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.codePoint);
    EXPECT_EQ(CodePointToCp1252(c.codePoint), c.byte);
  }
  // C1 controls that the code page replaced have no byte.
  EXPECT_EQ(CodePointToCp1252(0x80), std::nullopt);
  EXPECT_EQ(CodePointToCp1252(0x9F), std::nullopt);
  EXPECT_EQ(CodePointToCp1252(U'Ł'), std::nullopt);
}

TEST(Cp1252Test, EveryByteStringSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8Length(utf8), 256u);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252Test, EncodingCutsWholeCharactersAndReplacesTheRest) {
  struct Case {
    const char* utf8;
    std::size_t maxChars;
    std::string expected;
  };
  const Case cases[] = {
      {"Geldbörse", 20, "Geldb\xF6rse"},
      {"Geldbörse", 6, "Geldb\xF6"},
      {"Grüße", 3, "Gr\xFC"},
      {"€ 5,–", 99, "\x80 5,\x96"},
      {"日本円", 2, "??"},         // outside the code page: one '?' per character
      {"a😀b", 10, "a?b"},          // four-byte sequence is one character
      {"\xC3", 5, "?"},            // cut-off sequence
      {"a\xC3\x28z", 9, "a?(z"},   // lead byte without continuation
      {"\xE0\x80\x80", 9, "???"},  // overlong form: each byte is malformed
      {"\xED\xA0\x80", 9, "???"},  // surrogate
      {"\x80x", 9, "?x"},          // stray continuation byte
      {"", 5, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8, c.maxChars), c.expected);
  }
}

TEST(Cp1252Test, DecodingGivesUtf8) {
  EXPECT_EQ(Cp1252ToUtf8("Stra\xDF"
                         "e \x80 \x84Zitat\x93"),
            "Straße € „Zitat“");
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace base

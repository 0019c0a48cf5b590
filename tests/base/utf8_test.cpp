/*
 * Decodes, counts and writes UTF-8 and compares the results with hand-written byte sequences.
 * DecodeUtf8At reports a malformed start with length 0, IsValidUtf8 has to agree with it, and
 * AppendUtf8 is checked by decoding its own output again.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(Utf8Test, SequencesAreDecodedOrRefused) {
  struct Case {
    std::string bytes;
    std::size_t length;  // 0: malformed
    char32_t codePoint;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xBC", 2, U'ü'},
      {"\xE2\x82\xAC", 3, U'€'},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC3", 0, 0},              // cut off by the end of the text
      {"\xE2\x82", 0, 0},          // cut off
      {"\x80", 0, 0},              // stray continuation byte
      {"\xC3\x41", 0, 0},          // no continuation byte
      {"\xC0\xAF", 0, 0},          // overlong '/'
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xF0\x80\x80\xAF", 0, 0},  // overlong
      {"\xED\xA0\x80", 0, 0},      // surrogate U+D800
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Utf8Sequence sequence = DecodeUtf8At(c.bytes, 0);
    EXPECT_EQ(sequence.length, c.length);
    // The code point is compared only for a decoded sequence; for a refused one the test demands
    // nothing of it.
    if (c.length != 0) {
      EXPECT_EQ(sequence.codePoint, c.codePoint);
    }
    EXPECT_EQ(IsValidUtf8(c.bytes), c.length != 0);
  }
}

TEST(Utf8Test, LengthCountsEachMalformedByteAsOneCharacter) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("Bürgersteig €"), 13u);
  // E2 82 lacks its third byte, so both bytes count by themselves: 1 + 2 + 1 = 4. The literal is
  // split because "\x82b" would be read as one longer hex escape.
  EXPECT_EQ(Utf8Length("a\xE2\x82"
                       "b"),
            4u);
  EXPECT_FALSE(IsValidUtf8("Gr\xFC\xDF"));  // Latin-1 bytes
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Utf8Test, AppendWritesTheShortestFormAtEveryBoundary) {
  for (const char32_t cp :
       {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
        char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::string out;
    AppendUtf8(out, cp);
    const Utf8Sequence back = DecodeUtf8At(out, 0);
    // Equal lengths show that no bytes follow the first sequence and that 0x7F and 0x80 fall on
    // the right sides of their boundary.
    EXPECT_EQ(back.length, out.size());
    EXPECT_EQ(back.codePoint, cp);
  }
  std::string out = "x";
  AppendUtf8(out, U'ü');
  EXPECT_EQ(out, "x\xC3\xBC");
}

}  // namespace
}  // namespace base

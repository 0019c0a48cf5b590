#include "base/scrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

std::string Bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (const unsigned v : values) s += static_cast<char>(v);
  return s;
}

// Scrambling zeros shows the key stream itself.
std::string StreamOf(TScrambler& scrambler, std::size_t length) {
  return scrambler.Scramble(std::string(length, '\0'));
}

TEST(ScramblerTest, KnownStreamAndFixedKeyOutput) {
  TScrambler scrambler;
  // "A" = 0x41 mixed with itself rotated by 1 ... 7, and 0 at every eighth byte.
  scrambler.SetKey("A");
  EXPECT_EQ(StreamOf(scrambler, 8), Bytes({0xC3, 0x44, 0x4B, 0x55, 0x69, 0x11, 0xE1, 0x00}));

  // Outputs of the fixed Datex-J key, as the stored files hold them.
  scrambler.SetKey("Lumbrafengtoxa");
  EXPECT_EQ(scrambler.Scramble("Kassiopa"),
            Bytes({0x9f, 0xc1, 0x75, 0x37, 0x55, 0x56, 0x25, 0x61}));
  EXPECT_EQ(scrambler.Scramble("12345678"),
            Bytes({0x83, 0xc8, 0xe4, 0xad, 0x42, 0x0f, 0x5d, 0x38}));
}

TEST(ScramblerTest, StreamLengthDecidesWhereThePositionWraps) {
  const struct {
    std::size_t keyLength;
    std::size_t streamLength;
  } cases[] = {
      {100, 200},  // short keys are doubled until longer than 112
      {3, 192},   {113, 113}, {255, 255}, {300, 255},  // only the first 255 bytes count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyLength);
    // A key whose first byte differs from the rest, so the first stream byte differs from
    // the bytes after it and a wrap shows.
    std::string key(c.keyLength, 'B');
    key[0] = 'A';
    TScrambler scrambler;
    scrambler.SetKey(key);
    const std::string stream = StreamOf(scrambler, c.streamLength + 8);
    EXPECT_EQ(stream.substr(c.streamLength, 8), stream.substr(0, 8));
    EXPECT_NE(stream.substr(c.streamLength - 8, 8), stream.substr(0, 8));
  }
}

TEST(ScramblerTest, PositionRunsOnAcrossCallsUntilTheNextSetKey) {
  const std::string texts[] = {"Anschluss-Kennung", "12345678", std::string(150, 'x'), "geheim"};
  TScrambler scrambler;
  scrambler.SetKey("Kennwort");
  std::string scrambled[4];
  std::string joined;
  for (int i = 0; i < 4; ++i) {
    scrambled[i] = scrambler.Scramble(texts[i]);
    EXPECT_NE(scrambled[i], texts[i]);
    joined += texts[i];
  }

  // One call over all texts gives the same bytes as the calls one after another.
  scrambler.SetKey("Kennwort");
  EXPECT_EQ(scrambler.Scramble(joined), scrambled[0] + scrambled[1] + scrambled[2] + scrambled[3]);

  // Unscrambled in the same order after SetKey with the same key: the texts come back.
  scrambler.SetKey("Kennwort");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scrambler.Unscramble(scrambled[i]), texts[i]);
  }

  // Out of order the position is wrong and the text does not come back.
  scrambler.SetKey("Kennwort");
  EXPECT_NE(scrambler.Unscramble(scrambled[1]), texts[1]);
}

TEST(ScramblerTest, KeysMayHoldAnyByte) {
  // The TAN files derive keys from scrambled texts, which may contain zero bytes.
  const std::string key = Bytes({0x00, 0xFF, 0x10, 0x00, 0x80});
  TScrambler a;
  a.SetKey(key);
  const std::string scrambled = a.Scramble("123456");
  TScrambler b;
  b.SetKey(key.substr(0, 2));
  EXPECT_NE(b.Scramble("123456"), scrambled);  // the bytes after the zero count
  b.SetKey(key);
  EXPECT_EQ(b.Unscramble(scrambled), "123456");
}

TEST(ScramblerTest, EmptyKeySwitchesScramblingOff) {
  TScrambler scrambler;
  EXPECT_EQ(scrambler.Scramble("ohne Schl\xC3\xBCssel"), "ohne Schl\xC3\xBCssel");
  scrambler.SetKey("abc");
  EXPECT_NE(scrambler.Scramble("text"), "text");
  scrambler.SetKey("");
  EXPECT_EQ(scrambler.Scramble("text"), "text");
  EXPECT_EQ(scrambler.Unscramble(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace base

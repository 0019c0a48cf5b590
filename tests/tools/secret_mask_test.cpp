#include "tools/secret_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tools {
namespace {

TEST(CliSecretMaskTest, MaskChangesEveryByteAndUndoesItself) {
  std::vector<std::uint8_t> bytes(600);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> masked = MaskSecret(bytes);
  ASSERT_EQ(masked.size(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_NE(masked[i], bytes[i]) << "byte " << i;
  }
  EXPECT_EQ(MaskSecret(masked), bytes);
  // Dumps that users keep must still write back: the mask itself never changes.
  EXPECT_EQ(MaskSecret(std::vector<std::uint8_t>(4, 0)),
            (std::vector<std::uint8_t>{0xDA, 0xF7, 0x94, 0xB1}));
}

TEST(CliSecretMaskTest, OnlyTheWholeShapeOfADigestCounts) {
  struct Case {
    std::string text;
    bool digest;
  };
  const Case cases[] = {
      {"$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$dGFndGFndGFndGFndGFnZw", true},
      {"$argon2id$v=19$m=8,t=1,p=1$AAAA+/zz$BBBB", true},
      {"", false},
      {"geheim", false},
      {"$argon2id$", false},
      {"$argon2id$geheim", false},
      {"$argon2id$v=19$m=8,t=1,p=1$", false},
      {"$argon2id$v=19$m=8,t=1,p=1$c2FsdA", false},         // no tag
      {"$argon2id$v=19$m=8,t=1,p=1$c2FsdA$", false},        // empty tag
      {"$argon2id$v=19$m=8,t=1,p=1$c2F sdA$dGFn", false},   // blank in the salt
      {"$argon2id$v=19$m=8,t=1,p=1$c2FsdA$dGFn$x", false},  // more behind the tag
      {"$argon2id$v=19$m=,t=1,p=1$c2FsdA$dGFn", false},     // no number
      {"$argon2i$v=19$m=8,t=1,p=1$c2FsdA$dGFn", false},     // another algorithm
      {"$argon2id$v=19$m=8,t=1,p=1$c2Fs\xe4$dGFn", false},  // a cp1252 letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDigestText(c.text), c.digest);
  }
}

}  // namespace
}  // namespace tools

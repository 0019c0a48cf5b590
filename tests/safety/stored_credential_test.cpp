#include "safety/stored_credential.h"

#include <gtest/gtest.h>

#include <string>

#include "safety/password_digest.h"
#include "safety/safety_fixture.h"

namespace safety {
namespace {

class StoredCredentialTest : public ::testing::Test {
protected:
  ScopedCredentials m_settings{testsupport::CheapCredentialSettings()};
};

TEST_F(StoredCredentialTest, LegacyFormAddsTheKeyFromItsSecondLetter) {
  struct Case {
    std::string text;
    std::string legacy;
  };
  // "Fernbluxem": byte i gets key[(i mod 9) + 1], i.e. e r n b l u x e m, then e again.
  const Case cases[] = {
      {"", ""},
      {"A", std::string(1, static_cast<char>('A' + 'e'))},
      {"abcdefghij", std::string{static_cast<char>('a' + 'e'), static_cast<char>('b' + 'r'),
                                 static_cast<char>('c' + 'n'), static_cast<char>('d' + 'b'),
                                 static_cast<char>('e' + 'l'), static_cast<char>('f' + 'u'),
                                 static_cast<char>('g' + 'x'), static_cast<char>('h' + 'e'),
                                 static_cast<char>('i' + 'm'), static_cast<char>('j' + 'e')}},
      // Sums above 255 wrap: 0xFF + 'e' (0x65) = 0x64; "ÿ" is 0xFF in code page 1252.
      {"ÿ", std::string(1, '\x64')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LegacyForm(c.text, "Fernbluxem"), c.legacy);
  }
}

TEST_F(StoredCredentialTest, LoginFormsMatchAsDigestOrLegacy) {
  const std::string digest = *MakeLoginStoredForm("Müller");
  const std::string legacy = LegacyForm("Müller", "Fernbluxem");
  EXPECT_TRUE(LoginStoredFormMatches(digest, "Müller"));
  EXPECT_TRUE(LoginStoredFormMatches(legacy, "Müller"));
  EXPECT_FALSE(LoginStoredFormMatches(digest, "Muller"));
  EXPECT_FALSE(LoginStoredFormMatches(legacy, "Muller"));
  // A legacy value is never the text itself.
  EXPECT_FALSE(LoginStoredFormMatches("Müller", "Müller"));
}

TEST_F(StoredCredentialTest, AccountPasswordIsDigestOrPlainLegacy) {
  const std::string digest = *MakeAccountPasswordStoredForm("Tresor 7");
  EXPECT_LE(digest.size(), kAccountPasswordCapacity);
  EXPECT_TRUE(AccountPasswordMatches(digest, "Tresor 7"));
  EXPECT_FALSE(AccountPasswordMatches(digest, "Tresor 7 "));  // as typed, not trimmed
  EXPECT_TRUE(AccountPasswordMatches("Tresor 7", "Tresor 7"));
  EXPECT_FALSE(AccountPasswordMatches("Tresor 7", "tresor 7"));
  EXPECT_EQ(*MakeAccountPasswordStoredForm(""), "");
}

}  // namespace
}  // namespace safety

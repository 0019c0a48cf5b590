/*
 * Checks that digests are made within a given capacity, match exactly their own text and are
 * refused when damaged or too costly to compute. Texts go through MakeDigest, and its result goes
 * back into DigestMatches; IsDigest only tells the form apart. One test runs at the program's own
 * cost, the others under cheap settings that their fixture installs.
 */
#include "safety/password_digest.h"

#include <gtest/gtest.h>

#include <string>

#include "safety/credential_settings.h"
#include "safety/safety_fixture.h"
#include "safety/stored_credential.h"

namespace safety {
namespace {

TEST(PasswordDigestTest, ProgramCostDigestsFitBothFields) {
  // The program's own cost (not the cheap test settings): the standard form for the
  // 255-byte login fields, the short form for the 80 characters of an account password.
  const std::optional<std::string> login = MakeDigest("Geheim", kLoginFieldCapacity);
  ASSERT_TRUE(login.has_value());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // parameters mean 64 MiB of memory, two passes and one lane.
  EXPECT_EQ(login->rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << *login;
  EXPECT_LE(login->size(), kLoginFieldCapacity);
  EXPECT_GT(login->size(), kAccountPasswordCapacity);  // why the short form exists

  const std::optional<std::string> account = MakeDigest("Geheim", kAccountPasswordCapacity);
  ASSERT_TRUE(account.has_value());
  EXPECT_LE(account->size(), kAccountPasswordCapacity);
  EXPECT_TRUE(DigestMatches(*account, "Geheim"));
  EXPECT_FALSE(DigestMatches(*account, "geheim"));
}

class CheapDigestTest : public ::testing::Test {
protected:
  // Held as a member, so the cheap settings are in force for exactly as long as the fixture lives.
  ScopedCredentials m_settings{testsupport::CheapCredentialSettings()};
};

TEST_F(CheapDigestTest, DigestMatchesOnlyItsText) {
  struct Case {
    std::string text;
    std::string other;
  };
  // Each pair is a near miss: letter case, a blank against nothing, an umlaut, and a length of 255
  // against 254.
  const Case cases[] = {{"K7rbold", "K7rbolD"},
                        {"", " "},
                        {"Paßwort mit Umlaut ä", "Paßwort mit Umlaut a"},
                        {std::string(255, 'x'), std::string(254, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (std::size_t capacity : {kLoginFieldCapacity, kAccountPasswordCapacity}) {
      const std::optional<std::string> digest = MakeDigest(c.text, capacity);
      ASSERT_TRUE(digest.has_value());
      EXPECT_TRUE(IsDigest(*digest));
      EXPECT_LE(digest->size(), capacity);
      EXPECT_TRUE(DigestMatches(*digest, c.text));
      EXPECT_FALSE(DigestMatches(*digest, c.other));
    }
  }
}

TEST_F(CheapDigestTest, TwoDigestsOfOneTextDifferBySalt) {
  const std::string a = *MakeDigest("Geheim", kLoginFieldCapacity);
  const std::string b = *MakeDigest("Geheim", kLoginFieldCapacity);
  // Since the salt differs each time, stored digests cannot be compared with each other; a text
  // has to be checked through DigestMatches.
  EXPECT_NE(a, b);
  EXPECT_TRUE(DigestMatches(b, "Geheim"));
}

TEST_F(CheapDigestTest, TooLittleRoomGivesNoDigest) {
  // If the digest does not fit, the result is empty rather than a shortened digest that could
  // never match.
  EXPECT_FALSE(MakeDigest("Geheim", 40).has_value());
}

TEST_F(CheapDigestTest, DamagedOrCostlyDigestsMatchNothing) {
  const std::string good = *MakeDigest("Geheim", kLoginFieldCapacity);
  // Each case keeps the digest prefix but is cut short, too costly or broken by a zero byte. The
  // explicit length 31 keeps that byte and the three letters after it; a plain literal would end
  // at 27.
  const std::string cases[] = {
      "$argon2id$",
      "$argon2id$v=19$m=8,t=1,p=1$",
      good.substr(0, good.size() - 3),
      // A planted digest asking for 4 GiB or 1000 passes must not be computed.
      "$argon2id$v=19$m=4194304,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
      "$argon2id$v=19$m=8,t=1000,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
      std::string("$argon2id$v=19$m=8,t=1,p=1$\0xyz", 31),
  };
  for (const std::string& digest : cases) {
    SCOPED_TRACE(digest);
    // IsDigest goes by the form of the beginning, so a damaged digest still counts as one and is
    // not mistaken for plain text.
    EXPECT_TRUE(IsDigest(digest));
    EXPECT_FALSE(DigestMatches(digest, "Geheim"));
  }
  EXPECT_FALSE(IsDigest("Geheim"));
  // A stored value that is no digest never matches here, not even the identical text.
  EXPECT_FALSE(DigestMatches("Geheim", "Geheim"));
}

}  // namespace
}  // namespace safety

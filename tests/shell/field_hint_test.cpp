/*
 * Checks that the first saved field text survives several Enter calls and comes back on Leave,
 * that it is cut to 50 characters, and which menu ids have hints.
 */
#include "shell/field_hint.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(FieldHintTest, SavesTheFieldTextOnceAndPutsItBack) {
  TFieldHint hint;
  EXPECT_FALSE(hint.Leave().has_value());
  EXPECT_TRUE(hint.Enter(111, "Kontostand"));
  EXPECT_FALSE(hint.Enter(111, "hint of 111"));  // the id shown already
  EXPECT_TRUE(hint.Enter(112, "hint of 111"));   // saved text stays the first one
  EXPECT_EQ(hint.Key(), 112);
  EXPECT_EQ(hint.Leave(), std::optional<std::string>("Kontostand"));
  EXPECT_FALSE(hint.Showing());
}

TEST(FieldHintTest, TheSavedTextIsCutTo50Characters) {
  TFieldHint hint;
  // 49 letters plus three umlauts are 52 characters but 55 bytes, so the cut has to count
  // characters: byte 50 would be half of Ä.
  hint.Enter(1, std::string(49, 'x') + "ÄÖÜ");
  EXPECT_EQ(hint.Leave(), std::optional<std::string>(std::string(49, 'x') + "Ä"));
}

TEST(FieldHintTest, MenuIdsWithHints) {
  EXPECT_TRUE(HasMenuHint(111));
  EXPECT_TRUE(HasMenuHint(999));
  EXPECT_FALSE(HasMenuHint(1000));
  EXPECT_FALSE(HasMenuHint(24000));
  EXPECT_TRUE(HasMenuHint(24001));
  EXPECT_TRUE(HasMenuHint(24340));
  EXPECT_FALSE(HasMenuHint(24400));
}

}  // namespace
}  // namespace shell

// The prefix test of a type-ahead, by the same letter comparison as the index it searches.

#include "engine/text_prefix.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TextPrefixTest, APrefixEndsWhereTheIndexOrderSaysItDoes) {
  const struct {
    const char* text;
    const char* prefix;
    char order;
    std::optional<std::size_t> end;
  } cases[] = {
      {"Sparkasse Duderstadt", "Sparkasse Dü", 'i', 12},
      {"SPARKASSE DÜSSELDORF", "Sparkasse Dü", 'i', 13},  // Ü takes two bytes
      {"Sparkasse Düsseldorf", "sparkasse dus", 'i', 14},
      {"Straße", "Strass", 'i', 6},
      {"Straße", "Stras", 'i', 6},  // the prefix ends inside ß
      {"Strasse", "Straß", 'i', 6},
      {"Strasse", "Straßb", 'i', std::nullopt},
      {"Sparkasse", "Sparkasse Köln", 'i', std::nullopt},
      {"Volksbank", "Spar", 'i', std::nullopt},
      {"Volksbank", "", 'i', 0},
      {"Sparkasse Duderstadt", "Sparkasse Dü", 'a', std::nullopt},
      {"Sparkasse", "Spar", 'a', 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.prefix + " / " + c.order);
    EXPECT_EQ(engine::MatchedPrefixBytes(c.text, c.prefix, c.order), c.end);
  }
}

}  // namespace

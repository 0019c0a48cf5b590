/*
 * Checks the JSON reader and writer against each other and against fixed texts. Values go through
 * WriteJson and back through ParseJson, and must come out equal, down to the sign of a zero and
 * control characters in texts. Faulty input must give no value and an error that names line and
 * column, and very deep nesting must end in an error as well.
 */
#include "tools/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tools {
namespace {

// For texts that must be valid. A failure is recorded with the parser's message, and an empty Json
// is returned so the caller can go on without touching an empty optional.
Json Parse(std::string_view text) {
  std::string error;
  std::optional<Json> value = ParseJson(text, error);
  EXPECT_TRUE(value.has_value()) << error;
  return value.value_or(Json());
}

TEST(JsonTest, WritesObjectsInMemberOrderAndReadsThemBack) {
  Json object = Json::MakeObject();
  object.Set("Type", 3089);
  object.Set("Name", "Girokonto Müller \"privat\"\n");
  object.Set("Empty", Json::MakeArray());
  object.Set("Flag", true);
  object.Set("Nothing", nullptr);
  object.Set("Tiers", Json(Json::Array{Json(1.5), Json(-2)}));
  object.Set("Type", 3090);  // replaces, keeps the place

  const std::string text = WriteJson(object);
  EXPECT_EQ(text,
            "{\n"
            "  \"Type\": 3090,\n"
            "  \"Name\": \"Girokonto Müller \\\"privat\\\"\\n\",\n"
            "  \"Empty\": [],\n"
            "  \"Flag\": true,\n"
            "  \"Nothing\": null,\n"
            "  \"Tiers\": [1.5, -2]\n"
            "}\n");
  EXPECT_EQ(Parse(text), object);
}

TEST(JsonTest, DoublesSurviveTextBitForBit) {
  for (double v :
       {-1.7e308, 0.1, 1234567890123.0, 37050198.0, -0.0, 5e-324, 0.35, 1.7976931348623157e308}) {
    SCOPED_TRACE(v);
    const Json back = Parse(WriteJson(Json(v)));
    ASSERT_TRUE(back.IsNumber());
    // Needed beside the comparison below, because -0.0 == 0.0 holds and a lost sign would go
    // unnoticed.
    EXPECT_EQ(std::signbit(back.AsNumber()), std::signbit(v));
    EXPECT_EQ(back.AsNumber(), v);
  }
  EXPECT_EQ(WriteJson(Json(-1.7e308)), "-1.7e+308\n");
}

TEST(JsonTest, TextsKeepEveryCharacter) {
  const std::string text = std::string("a\x01\x1f\x7f", 4) + "\u0081\u20ac\U0001F600\t\\/";
  EXPECT_EQ(Parse(WriteJson(Json(text))).AsString(), text);
  EXPECT_EQ(Parse("\"\\u00fc\\ud83d\\ude00\\/\\b\\f\"").AsString(), "ü\U0001F600/\b\f");
}

TEST(JsonTest, BadTextIsRefusedWithItsPlace) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Columns count from 1. In {"a": 1,} the brace after the comma is the ninth character. An
  // overlong number, a repeated key and bad UTF-8 are reported where they begin, a lone surrogate
  // just behind its escape.
  const Case cases[] = {
      {"", "Zeile 1, Spalte 1"},
      {"{\"a\": 1,}", "Zeile 1, Spalte 9"},
      {"{\n  \"a\": 1\n  \"b\": 2\n}", "Zeile 3, Spalte 3"},
      {"[1 2]", "Zeile 1, Spalte 4"},
      {"01", "Zeile 1, Spalte 2"},
      {"1.", "Zeile 1, Spalte 3"},
      {"-", "Zeile 1, Spalte 2"},
      {"1e999", "Zeile 1, Spalte 1"},
      {"\"abc", "Zeile 1, Spalte 5"},
      {"\"tab\there\"", "Zeile 1, Spalte 5"},
      {"\"\\x\"", "Zeile 1, Spalte 3"},
      {"\"\\ud800\"", "Zeile 1, Spalte 8"},
      {"\"\xC3\x28\"", "Zeile 1, Spalte 2"},
      {"\"\xED\xA0\x80\"", "Zeile 1, Spalte 2"},
      {"{\"a\": 1, \"a\": 2}", "Zeile 1, Spalte 10"},
      {"true false", "Zeile 1, Spalte 6"},
      {"nul", "Zeile 1, Spalte 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, error).has_value());
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(JsonTest, DeepNestingIsRefusedNotOverflowed) {
  const std::string deep(100000, '[');
  std::string error;
  EXPECT_FALSE(ParseJson(deep, error).has_value());
  EXPECT_NE(error.find("verschachtelt"), std::string::npos) << error;
  // 200 levels must still be read, so a lower nesting limit would break this test.
  const std::string fine = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(ParseJson(fine, error).has_value()) << error;
}

TEST(JsonTest, FindAnswersMembersOnly) {
  const Json object = Parse("{\"a\": {\"b\": [1]}}");
  ASSERT_NE(object.Find("a"), nullptr);
  EXPECT_EQ(object.Find("b"), nullptr);
  EXPECT_EQ(object.Find("a")->Find("b")->AsArray().size(), 1u);
  // A value that is no object answers nullptr too, so callers need not check the type first.
  EXPECT_EQ(Json(1).Find("a"), nullptr);
}

}  // namespace
}  // namespace tools

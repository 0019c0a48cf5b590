#include "base/quoted_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  std::string text;
  std::string quoted;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class QuotedStringTest : public testing::TestWithParam<Case> {};

// The recordings of the drawing tests and the JSON of kassiopa-cli quote with this one
// function: a control character must come out as an escape, never raw (it would break
// the recording's line or the JSON).
TEST_P(QuotedStringTest, QuotesOnOneLine) {
  EXPECT_EQ(base::QuotedString(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedStringTest,
    testing::Values(Case{"Empty", "", "\"\""},
                    Case{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                    Case{"LineBreaksAndTab", "1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
                    Case{"OtherControls", std::string("\x01x\x1f", 3) + "\x7f",
                         "\"\\u0001x\\u001f\\u007f\""},
                    Case{"NulInside", std::string("a\0b", 3), "\"a\\u0000b\""},
                    Case{"Utf8StaysAsItIs", "Überweisung €", "\"Überweisung €\""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace

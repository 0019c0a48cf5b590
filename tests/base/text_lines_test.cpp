/*
 * Checks how text is cut into lines and a line into fields. AllLines drains a TextLines with its
 * Next loop and reads Number after each successful step, so one run gives both the lines and, on
 * request, their numbers.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

std::vector<std::string> AllLines(std::string_view text, std::vector<int>* numbers = nullptr) {
  std::vector<std::string> out;
  TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    out.emplace_back(line);
    if (numbers) numbers->push_back(lines.Number());
  }
  return out;
}

TEST(TextLinesTest, LinesLoseTheirEndsAndKeepTheirNumbers) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"eins", {"eins"}},
      {"eins\n", {"eins"}},
      {"eins\r\nzwei\r\n", {"eins", "zwei"}},
      {"eins\n\n\ndrei", {"eins", "", "", "drei"}},
      {"a\rb\n", {"a\rb"}},  // only a "\r" right before the line end goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(AllLines(c.text), c.lines);
  }
  std::vector<int> numbers;
  // Blank lines count too, so "c" is number 3, and the final line end opens no fourth line.
  AllLines("a\n\nc\n", &numbers);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

TEST(TextLinesTest, FieldsKeepEmptyOnes) {
  // There is one field more than there are separators, so an empty text still gives one empty
  // field, although it gives no line.
  EXPECT_EQ(SplitFields("", ';'), (std::vector<std::string_view>{""}));
  EXPECT_EQ(SplitFields("a;;b;", ';'), (std::vector<std::string_view>{"a", "", "b", ""}));
  EXPECT_EQ(SplitFields("a\tb;c", '\t'), (std::vector<std::string_view>{"a", "b;c"}));
}

}  // namespace
}  // namespace base

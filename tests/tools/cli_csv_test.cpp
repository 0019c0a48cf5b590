// The CSV form of the booking commands: a text with ";", quotes or a line end is quoted
// and reads back as it was; amounts carry a comma and no thousands points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/empty_values.h"
#include "tools/cli_csv.h"

namespace {

TEST(CliCsvTest, TextsReadBackAsTheyWereWritten) {
  const std::vector<std::string> texts = {
      "", "Miete", "Miete; März", "Der \"gute\" Laden", "zwei\nZeilen", "\"", ";;", "Straße"};
  tools::TCsvLine line;
  for (const std::string& text : texts) line.Add(text);
  std::string written = line.Take();
  ASSERT_EQ(written.back(), '\n');
  written.pop_back();
  EXPECT_EQ(tools::SplitCsvLine(written), texts) << written;
  EXPECT_EQ(tools::SplitCsvLine("a;\"b;c"), std::nullopt);
}

TEST(CliCsvTest, AmountsAndDatesHaveTheExportForm) {
  tools::TCsvLine line;
  line.AddAmount(-1234567.891);
  line.AddAmount(0.005);
  line.AddAmount(base::EmptyDouble);
  line.AddDate({5, 3, 1996});
  line.AddDate(base::EmptyDate);
  line.AddDate({1, 1, 1});
  EXPECT_EQ(line.Take(), "-1234567,89;0,01;;05.03.1996;;\n");
}

}  // namespace

#include "shell/today_option.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(TodayOptionTest, FirstParameter) {
  struct Case {
    const char* parameter;
    std::optional<base::TDate> today;
  };
  const Case cases[] = {
      {"-d:31.12.99", base::TDate{31, 12, 1999}},
      {"-d:31.12.1999", base::TDate{31, 12, 1999}},
      {"-d:1.2.95", base::TDate{1, 2, 1995}},
      {"-d: 29.02.1996 ", base::TDate{29, 2, 1996}},
      {"-d:31.13.99", std::nullopt},
      {"-d:29.02.1995", std::nullopt},
      {"-d:", std::nullopt},  // nothing behind it: the system date, not 1.1.1
      {"-d:   ", std::nullopt},
      {"-D:31.12.99", std::nullopt},
      {"31.12.99", std::nullopt},
      {"-x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(TodayFromOption(c.parameter), c.today);
  }
}

TEST(TodayOptionTest, OnlyTheFirst64CharactersCount) {
  // A valid date followed by blanks up to character 64 and rubbish behind: the rubbish
  // lies beyond the 64 characters and is not read.
  std::string parameter = "-d:01.01.95" + std::string(64 - 8, ' ') + "xyz";
  EXPECT_EQ(TodayFromOption(parameter), (base::TDate{1, 1, 1995}));
  parameter = "-d:01.01.95" + std::string(10, ' ') + "xyz";
  EXPECT_EQ(TodayFromOption(parameter), std::nullopt);
}

TEST(TodayOptionTest, CommandLineFallsBackToTheSystemDate) {
  const base::TDate system{5, 6, 2024};
  const char* withDate[] = {"kassiopa", "-d:31.12.99"};
  EXPECT_EQ(TodayFromCommandLine(2, withDate, system), (base::TDate{31, 12, 1999}));
  const char* secondOnly[] = {"kassiopa", "x", "-d:31.12.99"};
  EXPECT_EQ(TodayFromCommandLine(3, secondOnly, system), system);
  const char* none[] = {"kassiopa"};
  EXPECT_EQ(TodayFromCommandLine(1, none, system), system);
}

}  // namespace
}  // namespace shell

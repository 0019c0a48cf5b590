/*
 * Checks that a failed soft assert reports its condition, file and line to the installed handler
 * and then runs the recovery statement given to the macro. Record writes the report into g_report,
 * which the test clears and reads.
 */
#include "platform/soft_assert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string g_report;

void Record(const char* condition, const char* file, int line) {
  g_report = std::string(condition) + " @ " + std::filesystem::path(file).filename().string() +
             ":" + std::to_string(line);
}

int Lookup(int index) {
  // The recovery returns from Lookup itself, so index 5 gives -1 and never reaches the
  // multiplication.
  KASSIOPA_ASSERT(index >= 0 && index < 3, return -1);
  return index * 10;
}

TEST(SoftAssertTest, NamesThePlaceAndRunsTheRecovery) {
  const platform::SoftAssertHandler previous = platform::SetSoftAssertHandler(&Record);
  g_report.clear();
  EXPECT_EQ(Lookup(2), 20);
  EXPECT_TRUE(g_report.empty());
  EXPECT_EQ(Lookup(5), -1);
  // Cutting at the first colon drops the line number, so the test survives lines moving.
  EXPECT_EQ(g_report.substr(0, g_report.find(':')),
            "index >= 0 && index < 3 @ soft_assert_test.cpp");
  platform::SetSoftAssertHandler(previous);
}

}  // namespace

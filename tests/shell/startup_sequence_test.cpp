#include "shell/startup_sequence.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(StartupSequenceTest, RunsInOrderAndStopsAtTheFirstRefusal) {
  TStartupSequence sequence;
  std::vector<std::string> log;
  auto step = [&](std::string name, bool result) {
    return [&log, name, result] {
      log.push_back(name);
      return result;
    };
  };
  ASSERT_TRUE(sequence.Add("a", step("a", true)));
  ASSERT_TRUE(sequence.Add("hook", nullptr));
  ASSERT_TRUE(sequence.Add("c", step("c", false)));
  ASSERT_TRUE(sequence.Add("d", step("d", true)));
  EXPECT_FALSE(sequence.Add("a", step("again", true)));
  EXPECT_FALSE(sequence.Run());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(sequence.Ran(), (std::vector<std::string>{"a", "c"}));
}

TEST(StartupSequenceTest, LaterWorkWiresItsStepsInByName) {
  TStartupSequence sequence;
  std::vector<std::string> log;
  auto step = [&](std::string name) {
    return [&log, name] {
      log.push_back(name);
      return true;
    };
  };
  sequence.Add("log", step("log"));
  sequence.Add("tables", nullptr);
  sequence.Add("frame", step("frame"));
  EXPECT_TRUE(sequence.Replace("tables", step("tables")));
  EXPECT_TRUE(sequence.InsertAfter("log", "engine", step("engine")));
  EXPECT_TRUE(sequence.InsertBefore("frame", "accounts", step("accounts")));
  EXPECT_FALSE(sequence.InsertAfter("missing", "x", step("x")));
  EXPECT_FALSE(sequence.Replace("missing", step("x")));
  EXPECT_TRUE(sequence.Run());
  EXPECT_EQ(log, (std::vector<std::string>{"log", "engine", "tables", "accounts", "frame"}));
  EXPECT_EQ(sequence.Names(), log);
}

}  // namespace
}  // namespace shell

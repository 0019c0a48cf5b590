/*
 * Checks that one data directory has one serving program: a second claim fails and raises the
 * first, different directories do not disturb each other, and the claim is free again once its
 * holder is destroyed.
 */
#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "support/temp_data_dir.h"

namespace shell {
namespace {

TEST(SingleInstanceTest, ASecondStartInTheSameDirectoryAsksTheFirstToRaiseItself) {
  testsupport::TempDataDir dir;
  TSingleInstance first(dir.Path());
  int raised = 0;
  first.SetRaiser([&] { ++raised; });
  ASSERT_TRUE(first.Claim());
  EXPECT_TRUE(first.IsServing());

  // The added "." spells the same directory differently; the claim must still meet the first one.
  TSingleInstance second(dir.Path() / ".");
  EXPECT_FALSE(second.Claim());
  EXPECT_FALSE(second.IsServing());
  // The knock arrives through the first one's event loop.
  QElapsedTimer clock;
  // The limit of 5000 ms turns a lost knock into a failed check instead of an endless loop.
  clock.start();
  while (raised == 0 && clock.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(dir.Names().empty());  // nothing was written into the data directory
}

TEST(SingleInstanceTest, OtherDirectoriesRunSideBySide) {
  testsupport::TempDataDir one;
  testsupport::TempDataDir two;
  TSingleInstance a(one.Path());
  TSingleInstance b(two.Path());
  EXPECT_TRUE(a.Claim());
  EXPECT_TRUE(b.Claim());
  EXPECT_NE(TSingleInstance::ServerName(one.Path()), TSingleInstance::ServerName(two.Path()));
  EXPECT_EQ(TSingleInstance::ServerName(one.Path()),
            TSingleInstance::ServerName(one.Path() / "sub" / ".."));
}

TEST(SingleInstanceTest, TheSocketOfAnEndedProgramIsTakenOver) {
  testsupport::TempDataDir dir;
  {
    TSingleInstance gone(dir.Path());
    ASSERT_TRUE(gone.Claim());
  }
  // The inner scope has already destroyed the first holder here.
  TSingleInstance next(dir.Path());
  EXPECT_TRUE(next.Claim());
  EXPECT_TRUE(next.IsServing());
}

}  // namespace
}  // namespace shell

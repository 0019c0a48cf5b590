#include "payments/bic_directory.h"

#include <gtest/gtest.h>

namespace {

TEST(BicDirectoryTest, TakesTheBicOfEachBanksOwnEntryFromTheBundesbankFile) {
  payments::TBicDirectory directory;
  ASSERT_TRUE(directory.Load(std::string(KASSIOPA_TEST_DATA) + "/payments/blz_excerpt.txt"));
  EXPECT_EQ(directory.Size(), 2u) << "a branch (mark 2) carries no BIC";
  EXPECT_EQ(directory.BicOf(37040044), "COBADEFFXXX");
  EXPECT_EQ(directory.BicOf(50010517), "INGDDEFFXXX");
  EXPECT_EQ(directory.BicOf(10020030), "");
  EXPECT_EQ(directory.BicOf(-1.7e308), "");
  EXPECT_FALSE(directory.Load("/nonexistent/blz.txt"));
  EXPECT_EQ(directory.Size(), 0u);
}

}  // namespace

// The replayed transfers take their TANs from the accounts' lists: a TAN is gone from the
// file once taken, whatever follows; one the replay did not send goes back to its place.

#include "datexj/learning/tan_list_supply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tan_test_helper.h"
#include "datexj/tan_file.h"
#include "support/temp_data_dir.h"

namespace datexj {
namespace {

using tantest::ContentOf;
using tantest::Giro4711;
using tantest::PutTanFile;

std::vector<std::string> TansOnDisk() {
  return FindTanFile(Giro4711()).content.tans;
}

TEST(TanListSupplyTest, ATakenTanLeavesTheFileAndOnlyAnUnsentOneComesBack) {
  testsupport::TempDataDir dir;
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222", "333333"})));
  const TanAccount giro{Giro4711().BankCode, Giro4711().AccountNo};
  TTanListSupply supply;
  EXPECT_EQ(supply.Count(giro), 3);
  EXPECT_TRUE(supply.Holds(giro, "222222"));
  EXPECT_FALSE(supply.Holds(giro, "999999"));

  // Sent: the bank may have it, so it never comes back.
  const std::optional<std::string> first = supply.Take(giro);
  ASSERT_EQ(first, "111111");
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"222222", "333333"}));
  EXPECT_TRUE(supply.Spent(giro, *first));
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"222222", "333333"}));

  // Not sent: back to its place.
  const std::optional<std::string> second = supply.Take(giro);
  ASSERT_EQ(second, "222222");
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"333333"}));
  supply.GiveBack(giro, *second);
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"222222", "333333"}));

  // An account without a list has none.
  EXPECT_EQ(supply.Count(TanAccount{37050198, 123}), -1);
  EXPECT_EQ(supply.Take(TanAccount{37050198, 123}), std::nullopt);
}

}  // namespace
}  // namespace datexj

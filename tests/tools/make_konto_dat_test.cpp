// The KONTO.DAT of the delivered data set.

#include <gtest/gtest.h>

#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "store/account_collection.h"
#include "support/temp_data_dir.h"
#include "tools/cli_kind.h"
#include "tools/json.h"
#include "tools/run_program.h"

namespace {

// Runs the program that makes the file, then checks the result twice: loaded through
// AccountCollection, and byte for byte against the golden JSON.
TEST(MakeKontoDatTest, DeliveredFileHoldsOneCashAccount) {
  testsupport::TempDataDir dir;
  const auto result =
      testsupport::RunProgram(KASSIOPA_MAKE_KONTO_PATH, {dir.Path().string()}, dir.Path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"KONTO.DAT"});
  // Room for exactly one account; a second would add another kRecordSize.
  EXPECT_EQ(dir.ReadFile("KONTO.DAT").size(), 8u + 2 + store::Account::kRecordSize);

  store::RegisterAccountTypes(base::StreamRegistry());
  store::AccountCollection accounts;
  ASSERT_TRUE(accounts.LoadAccounts());
  ASSERT_EQ(accounts.Count(), 1);
  const store::Account* cash = accounts.At(0);
  EXPECT_EQ(cash->Number, 0);
  EXPECT_EQ(cash->Kind, store::AccountKind::Cash);
  EXPECT_EQ(cash->Name, "Bargeld");
  EXPECT_EQ(cash->InterestPeriod, 0);
  EXPECT_EQ(cash->FeePeriod, 0);
  // The opening balance has to be the empty value, which is not the same check as comparing with
  // 0.
  EXPECT_TRUE(base::IsEmpty(cash->OpeningBalance));

  // Byte for byte the delivered file of the golden dump.
  const std::string golden =
      testsupport::ReadWhole(std::string(KASSIOPA_TEST_DATA) + "/tools/delivered_konto_dat.json");
  std::string error;
  const std::optional<tools::Json> json = tools::ParseJson(golden, error);
  ASSERT_TRUE(json.has_value()) << error;
  // Turns the golden JSON into file bytes with the writer registered for KONTO.DAT, so a
  // difference in a field not checked above shows up too.
  const std::optional<std::vector<std::uint8_t>> bytes =
      tools::FindCliKind("KONTO.DAT")->write(*json, error);
  ASSERT_TRUE(bytes.has_value()) << error;
  EXPECT_EQ(*bytes, dir.ReadFile("KONTO.DAT"));
}

}  // namespace

// IBAN.DAT: the foreign bank connections beside ADR and KONTO.DAT. A file that is not one
// is refused whole (never half read), and an entry stored in a data-set step that does not
// commit leaves the file as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "store/data_set_transaction.h"
#include "store/iban_file.h"
#include "support/temp_data_dir.h"

namespace {

using store::IbanOwner;
using store::IbanSideEntry;
using store::TIbanDirectory;

TEST(IbanFileTest, EntriesOfRecipientsAndAccountsComeBackAndAMissingFileIsEmpty) {
  testsupport::TempDataDir dir;
  TIbanDirectory directory;
  ASSERT_TRUE(store::LoadIbanDirectory(directory));
  EXPECT_EQ(directory.Size(), 0u);
  EXPECT_FALSE(dir.Exists(store::kIbanFileName));

  // Recipient 3 and account 3 are different owners.
  ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 3,
                                        {"FR1420041010050500013M02606", "PSSTFRPPPAR"}));
  ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kAccount, 3, {"AT611904300234573201", ""}));
  ASSERT_TRUE(store::LoadIbanDirectory(directory));
  ASSERT_EQ(directory.Size(), 2u);
  EXPECT_EQ(*directory.Find(IbanOwner::kRecipient, 3),
            (IbanSideEntry{"FR1420041010050500013M02606", "PSSTFRPPPAR"}));
  EXPECT_EQ(directory.Find(IbanOwner::kAccount, 3)->iban, "AT611904300234573201");
  EXPECT_EQ(directory.Find(IbanOwner::kRecipient, 4), nullptr);

  // An empty IBAN removes the entry.
  ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kAccount, 3, {}));
  ASSERT_TRUE(store::LoadIbanDirectory(directory));
  EXPECT_EQ(directory.Size(), 1u);
  EXPECT_EQ(directory.Find(IbanOwner::kAccount, 3), nullptr);
}

TEST(IbanFileTest, ADamagedFileIsRefusedWholeAndNotOverwritten) {
  testsupport::TempDataDir dir;
  ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 1, {"DE89370400440532013000", ""}));
  const std::vector<std::uint8_t> good = dir.ReadFile(store::kIbanFileName);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<std::uint8_t> badOwner = good;
  badOwner[6] = 7;  // after version (2 bytes) and count (4 bytes)
  const Case cases[] = {
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
      {"bytes behind the last entry", trailing},
      {"an owner other than recipient or account", badOwner},
      {"another version", {2, 0, 0, 0, 0, 0}},
      {"a count no data set has", {1, 0, 0xff, 0xff, 0xff, 0x7f}},
  };
  for (const Case& c : cases) {
    dir.WriteFile(store::kIbanFileName, c.bytes);
    TIbanDirectory directory;
    EXPECT_FALSE(store::LoadIbanDirectory(directory)) << c.what;
    EXPECT_EQ(directory.Size(), 0u) << c.what;
    // Storing on top of a file that cannot be read would lose its other entries.
    EXPECT_FALSE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 2, {"AT611904300234573201", ""}))
        << c.what;
    EXPECT_EQ(dir.ReadFile(store::kIbanFileName), c.bytes) << c.what;
  }
}

TEST(IbanFileTest, AStepThatDoesNotCommitLeavesTheFileAsItWas) {
  testsupport::TempDataDir dir;
  ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 1, {"DE89370400440532013000", ""}));
  const std::vector<std::uint8_t> before = dir.ReadFile(store::kIbanFileName);
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 2, {"AT611904300234573201", ""}));
    // A second entry in the same step reads what the step saved first.
    ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kAccount, 0, {"NL91ABNA0417164300", ""}));
    TIbanDirectory staged;
    ASSERT_TRUE(store::LoadIbanDirectory(staged));
    EXPECT_EQ(staged.Size(), 3u);
  }
  EXPECT_EQ(dir.ReadFile(store::kIbanFileName), before);
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 2, {"AT611904300234573201", ""}));
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  TIbanDirectory directory;
  ASSERT_TRUE(store::LoadIbanDirectory(directory));
  EXPECT_EQ(directory.Size(), 2u);
}

// In a step on a data set without IBAN.DAT, the first entry's file exists only as the
// step's "~new": the second save must find it, not start from an empty directory.
TEST(IbanFileTest, TwoEntriesInTheStepThatMakesTheFileAreBothStored) {
  testsupport::TempDataDir dir;
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 1, {"AT611904300234573201", ""}));
    ASSERT_TRUE(store::StoreIbanSideEntry(IbanOwner::kRecipient, 2, {"NL91ABNA0417164300", ""}));
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  TIbanDirectory directory;
  ASSERT_TRUE(store::LoadIbanDirectory(directory));
  EXPECT_EQ(directory.Size(), 2u);
}

}  // namespace

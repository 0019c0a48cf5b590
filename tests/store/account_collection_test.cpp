#include "store/account_collection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/empty_values.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "store/runtime_error.h"
#include "support/counting_beeper.h"
#include "support/temp_data_dir.h"

namespace store {
namespace {

class AccountCollectionTest : public ::testing::Test {
protected:
  AccountCollectionTest() { RegisterAccountTypes(base::StreamRegistry()); }

  // A collection holding accounts named "A0", "A1", ... of the given kinds.
  static void Fill(AccountCollection& accounts, std::initializer_list<AccountKind> kinds) {
    for (AccountKind kind : kinds) {
      Account a = NewAccount(kind);
      const int number = accounts.Count();
      a.Name = "A" + std::to_string(number);
      ASSERT_EQ(accounts.AddAccount(std::move(a)), number);
    }
  }

  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(AccountCollectionTest, EmptyCollectionIsAnEightByteFile) {
  AccountCollection accounts;
  ASSERT_TRUE(accounts.SaveAccounts());
  const std::vector<std::uint8_t> expected = {0x11, 0x0C, 0, 0, 10, 0, 5, 0};
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), expected);

  AccountCollection loaded;
  ASSERT_TRUE(loaded.LoadAccounts());
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(m_beeps.Count(), 0);
}

TEST_F(AccountCollectionTest, SaveAndLoadKeepAccountsLimitAndDeltaByteForByte) {
  AccountCollection accounts;
  accounts.SetLimit(37);
  accounts.SetDelta(3);
  Fill(accounts, {AccountKind::Cash, AccountKind::Current});
  accounts.At(1)->AccountNo = base::EmptyDouble;
  accounts.At(1)->BankCode = 37050198.0;
  ASSERT_TRUE(accounts.SaveAccounts());
  const std::vector<std::uint8_t> written = m_dir.ReadFile("KONTO.DAT");
  ASSERT_EQ(written.size(), 8u + 2 * (2 + Account::kRecordSize));
  EXPECT_EQ(written[2], 2);     // Count
  EXPECT_EQ(written[4], 37);    // Limit
  EXPECT_EQ(written[6], 3);     // Delta
  EXPECT_EQ(written[8], 0x12);  // first item's type number 3090
  EXPECT_EQ(written[9], 0x0C);

  AccountCollection loaded;
  ASSERT_TRUE(loaded.LoadAccounts());
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Limit(), 37);
  EXPECT_EQ(loaded.Delta(), 3);
  EXPECT_EQ(loaded.At(1)->Name, "A1");
  EXPECT_EQ(loaded.At(1)->Number, 1);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded.At(1)->AccountNo),
            std::bit_cast<std::uint64_t>(base::EmptyDouble));
  ASSERT_TRUE(loaded.SaveAccounts());
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), written);
}

TEST_F(AccountCollectionTest, FileIsFoundWhateverItsCase) {
  AccountCollection accounts;
  Fill(accounts, {AccountKind::Cash});
  ASSERT_TRUE(accounts.SaveAccounts());
  std::filesystem::rename(m_dir.File("KONTO.DAT"), m_dir.File("Konto.Dat"));
  AccountCollection loaded;
  ASSERT_TRUE(loaded.LoadAccounts());
  EXPECT_EQ(loaded.Count(), 1);
}

TEST_F(AccountCollectionTest, FailedLoadBeepsAndKeepsTheCollection) {
  AccountCollection good;
  Fill(good, {AccountKind::Cash, AccountKind::Savings});
  ASSERT_TRUE(good.SaveAccounts());
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("KONTO.DAT");

  struct Case {
    const char* what;
    std::vector<std::uint8_t> content;  // empty: no file at all
  };
  std::vector<Case> cases;
  cases.push_back({"missing file", {}});
  cases.push_back({"cut inside the second account",
                   std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 100)});
  std::vector<std::uint8_t> wrongItem = bytes;
  wrongItem[8] = 0xA5;  // an agenda item (7077) where an account belongs
  wrongItem[9] = 0x1B;
  cases.push_back({"item of another type", wrongItem});
  std::vector<std::uint8_t> countAboveLimit = bytes;
  countAboveLimit[4] = 1;  // Limit 1 below Count 2
  cases.push_back({"count above limit", countAboveLimit});
  std::vector<std::uint8_t> otherObject = bytes;
  otherObject[0] = 0xA6;  // the agenda's type number
  otherObject[1] = 0x1B;
  cases.push_back({"another object", otherObject});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(m_dir.File("KONTO.DAT"));
    if (!c.content.empty()) m_dir.WriteFile("KONTO.DAT", c.content);
    AccountCollection accounts;
    Fill(accounts, {AccountKind::Current});
    const int beepsBefore = m_beeps.Count();
    EXPECT_FALSE(accounts.LoadAccounts());
    EXPECT_EQ(m_beeps.Count(), beepsBefore + 1);
    ASSERT_EQ(accounts.Count(), 1);
    EXPECT_EQ(accounts.At(0)->Kind, AccountKind::Current);
  }
}

TEST_F(AccountCollectionTest, StartUpEndsTheProgramWithoutAnAccountFile) {
  AccountCollection accounts;
  ScopedRuntimeErrorTrap trap;
  try {
    LoadAccountsAtStart(accounts);
    ADD_FAILURE() << "the start went on without KONTO.DAT";
  } catch (const RuntimeErrorRaised& error) {
    EXPECT_EQ(error.Code(), kRuntimeAccountsUnreadable);
  }
  Fill(accounts, {AccountKind::Cash});
  ASSERT_TRUE(accounts.SaveAccounts());
  AccountCollection loaded;
  LoadAccountsAtStart(loaded);
  EXPECT_EQ(loaded.Count(), 1);
}

TEST_F(AccountCollectionTest, DeletedAccountsKeepTheirSlotAndNumbersNeverChange) {
  AccountCollection accounts;
  Fill(accounts, {AccountKind::Cash, AccountKind::Current, AccountKind::Savings});
  ASSERT_TRUE(accounts.DeleteAccount(2));
  EXPECT_EQ(accounts.Count(), 3);
  const Account* placeholder = accounts.At(2);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->IsDeleted());
  EXPECT_EQ(placeholder->Number, 2);
  EXPECT_EQ(placeholder->InterestPeriod, 0);
  EXPECT_EQ(placeholder->FeePeriod, 0);
  EXPECT_EQ(placeholder->Name, "");

  EXPECT_EQ(accounts.AddAccount(NewAccount(AccountKind::Cash)), 3);
  EXPECT_EQ(accounts.At(3)->Number, 3);

  EXPECT_FALSE(accounts.DeleteAccount(4));
  EXPECT_EQ(accounts.TakeError(), AccountCollection::kIndexError);
  EXPECT_EQ(accounts.Count(), 4);
}

TEST_F(AccountCollectionTest, UnknownNumberRecordsAnIndexErrorOnce) {
  AccountCollection accounts;
  Fill(accounts, {AccountKind::Cash});
  for (int number : {-1, 1, base::EmptyLong}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(accounts.At(number), nullptr);
    EXPECT_EQ(accounts.TakeError(), AccountCollection::kIndexError);
    EXPECT_EQ(accounts.TakeError(), AccountCollection::kNoError);
  }
  EXPECT_NE(accounts.At(0), nullptr);
  EXPECT_EQ(accounts.TakeError(), AccountCollection::kNoError);
}

TEST_F(AccountCollectionTest, IterationVisitsEveryAccountAndEndsWithoutError) {
  AccountCollection accounts;
  Fill(accounts, {AccountKind::Cash, AccountKind::Current, AccountKind::Savings});
  accounts.DeleteAccount(1);
  std::vector<std::int32_t> numbers;
  for (Account* a = accounts.FirstAccount(); a != nullptr; a = accounts.NextAccount()) {
    numbers.push_back(a->Number);
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(accounts.TakeError(), AccountCollection::kNoError);

  // An index error recorded before is cleared by the end of the iteration.
  accounts.At(99);
  EXPECT_EQ(accounts.NextAccount(), nullptr);
  EXPECT_EQ(accounts.TakeError(), AccountCollection::kNoError);

  AccountCollection none;
  EXPECT_EQ(none.FirstAccount(), nullptr);
  EXPECT_EQ(none.TakeError(), AccountCollection::kIndexError);
  EXPECT_EQ(none.NextAccount(), nullptr);
  EXPECT_EQ(none.TakeError(), AccountCollection::kNoError);
}

TEST_F(AccountCollectionTest, CollectionGrowsByDeltaAndReportsOverflowWhenItCannot) {
  AccountCollection accounts;
  accounts.SetLimit(2);
  accounts.SetDelta(3);
  Fill(accounts, {AccountKind::Cash, AccountKind::Cash, AccountKind::Cash});
  EXPECT_EQ(accounts.Limit(), 5);

  accounts.SetLimit(3);
  accounts.SetDelta(0);
  EXPECT_EQ(accounts.AddAccount(NewAccount(AccountKind::Cash)), -1);
  EXPECT_EQ(accounts.TakeError(), AccountCollection::kOverflow);
  EXPECT_EQ(accounts.Count(), 3);
}

TEST_F(AccountCollectionTest, FailedSaveKeepsTheOldFile) {
  AccountCollection accounts;
  Fill(accounts, {AccountKind::Cash});
  ASSERT_TRUE(accounts.SaveAccounts());
  const std::vector<std::uint8_t> before = m_dir.ReadFile("KONTO.DAT");
  // The temporary file beside KONTO.DAT cannot be made when a folder is in its way.
  const auto blocker = base::TFileWriter::TemporaryPathFor(m_dir.File("KONTO.DAT"));
  std::filesystem::create_directory(blocker);
  std::ofstream(blocker / "keep") << "x";
  Fill(accounts, {AccountKind::Savings});
  const int beepsBefore = m_beeps.Count();
  EXPECT_FALSE(accounts.SaveAccounts());
  EXPECT_EQ(m_beeps.Count(), beepsBefore + 1);
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), before);
  EXPECT_EQ(accounts.Count(), 2);
}

}  // namespace
}  // namespace store

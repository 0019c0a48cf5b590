// The TAN list as the dialog "TanVerwaltung" edits it: entry checks, removal with the
// selection that follows, saving (and removing) the account's file, and a damaged file
// that is replaced only when the user agrees.

#include "datexj/tan_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_data_dir.h"
#include "tan_test_helper.h"

namespace datexj {
namespace {

using tantest::ContentOf;
using tantest::Giro4711;
using tantest::PutTanFile;

TEST(TanListTest, AnEntryMustBeSixDigitsNotYetInTheList) {
  testsupport::TempDataDir dir;
  TTanList list;
  ASSERT_EQ(list.Open(Giro4711()), TTanList::OpenResult::kOpened);
  struct Case {
    const char* text;
    TTanList::AddResult expected;
    int index;
  };
  const Case cases[] = {
      {"", TTanList::AddResult::kMissing, -1},
      {"   ", TTanList::AddResult::kMissing, -1},
      {"12345", TTanList::AddResult::kNotSixDigits, -1},
      {"1234567", TTanList::AddResult::kNotSixDigits, -1},
      {"12a456", TTanList::AddResult::kNotSixDigits, -1},
      {"12 456", TTanList::AddResult::kNotSixDigits, -1},
      {"-12345", TTanList::AddResult::kNotSixDigits, -1},
      {"１２３４５６", TTanList::AddResult::kNotSixDigits, -1},  // full-width digits
      {" 123456 ", TTanList::AddResult::kAdded, 0},
      {"000001", TTanList::AddResult::kAdded, 1},
      {"123456", TTanList::AddResult::kDuplicate, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int index = -1;
    EXPECT_EQ(list.Add(c.text, index), c.expected);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(list.Tans(), (std::vector<std::string>{"123456", "000001"}));
  EXPECT_TRUE(list.Changed());
}

TEST(TanListTest, RemovingSelectsTheEntryNowAtThePlaceOfTheFirstRemoved) {
  testsupport::TempDataDir dir;
  const std::vector<std::string> five = {"111111", "222222", "333333", "444444", "555555"};
  struct Case {
    const char* what;
    std::vector<int> selected;
    int selectedAfter;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"the third", {2}, 2, {"111111", "222222", "444444", "555555"}},
      {"the fifth", {4}, 3, {"111111", "222222", "333333", "444444"}},
      {"second and fourth", {3, 1}, 1, {"111111", "333333", "555555"}},
      {"the last three", {2, 3, 4}, 1, {"111111", "222222"}},
      {"all", {0, 1, 2, 3, 4}, -1, {}},
      {"none", {}, -1, five},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTanList list;
    list.Open(Giro4711());
    int index = 0;
    for (const std::string& tan : five)
      ASSERT_EQ(list.Add(tan, index), TTanList::AddResult::kAdded);
    EXPECT_EQ(list.Remove(c.selected), c.selectedAfter);
    EXPECT_EQ(list.Tans(), c.left);
  }
}

TEST(TanListTest, SavingWritesTheListAndAnEmptyListRemovesTheFile) {
  testsupport::TempDataDir dir;
  // Another account's file takes 000; this account's file at 061 is never found.
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(tantest::AccountWith(1, 10020030), {"111111"})));
  PutTanFile(dir, 61, EncodeTanFile(ContentOf(Giro4711(), {"616161"})));
  TTanList list;
  ASSERT_EQ(list.Open(Giro4711()), TTanList::OpenResult::kOpened);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.AccountText(), "0000000004711");
  EXPECT_EQ(list.BankCodeText(), "100 200 30");
  int index = 0;
  list.Add("123456", index);
  list.Add("654321", index);
  list.Add("000001", index);
  std::string error;
  ASSERT_TRUE(list.Save(error)) << error;
  EXPECT_FALSE(list.Changed());
  EXPECT_EQ(list.FileName(), "KTO_TAN\\KONTOTAN.001");
  EXPECT_EQ(dir.ReadFile(tantest::TanFileName(1)), tantest::GoldenHexBytes("kontotan_4711.hex"));

  // Opened again: the same list, in file order; removing and saving keeps the name.
  TTanList again;
  ASSERT_EQ(again.Open(Giro4711()), TTanList::OpenResult::kOpened);
  EXPECT_EQ(again.Tans(), (std::vector<std::string>{"123456", "654321", "000001"}));
  again.Remove({0, 1, 2});
  ASSERT_TRUE(again.Save(error)) << error;
  EXPECT_FALSE(dir.Exists(tantest::TanFileName(1)));
  EXPECT_EQ(TanCount(Giro4711()), -1);
  EXPECT_TRUE(dir.Exists(tantest::TanFileName(0)));
  EXPECT_TRUE(dir.Exists(tantest::TanFileName(61)));
}

TEST(TanListTest, ADamagedFileIsReplacedOnlyWithTheUsersConsent) {
  testsupport::TempDataDir dir;
  std::vector<std::uint8_t> damaged = EncodeTanFile(ContentOf(Giro4711(), {"123456", "654321"}));
  damaged[damaged.size() - 1] ^= 0x55;
  PutTanFile(dir, 2, damaged);
  TTanList list;
  ASSERT_EQ(list.Open(Giro4711()), TTanList::OpenResult::kDamaged);
  EXPECT_EQ(DamagedQuestion(list),
            "Die Transaktionsnummernliste dieses Kontos (KTO_TAN\\KontoTan.002) ist beschädigt: "
            "Transaktionsnummer 2 ist unlesbar.\r\nSoll sie durch eine neue, leere Liste ersetzt "
            "werden?");
  int index = 0;
  list.Add("111111", index);
  std::string error;
  EXPECT_FALSE(list.Save(error));
  EXPECT_EQ(error,
            "Die Transaktionsnummernliste KTO_TAN\\KontoTan.002 ist beschädigt und wird nicht "
            "überschrieben.");
  EXPECT_EQ(dir.ReadFile(tantest::TanFileName(2)), damaged);

  ASSERT_EQ(list.Open(Giro4711()), TTanList::OpenResult::kDamaged);
  list.ReplaceDamaged();
  list.Add("111111", index);
  ASSERT_TRUE(list.Save(error)) << error;
  EXPECT_EQ(FindTanFile(Giro4711()).path.filename(), "KONTOTAN.002");
  EXPECT_EQ(TanCount(Giro4711()), 1);
}

TEST(TanListTest, AnAccountWithoutIdentityHasNoList) {
  testsupport::TempDataDir dir;
  TTanList list;
  EXPECT_EQ(list.Open(tantest::AccountWith(4711, 0)), TTanList::OpenResult::kNoIdentity);
  int index = 0;
  list.Add("123456", index);
  std::string error;
  EXPECT_FALSE(list.Save(error));
  EXPECT_EQ(error, kTanNoIdentityText);
  EXPECT_FALSE(dir.Exists("KTO_TAN"));
}

}  // namespace
}  // namespace datexj

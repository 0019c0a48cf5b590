// The TAN files: the account's identity texts, the bytes against a file made apart from
// the program, damage, the search over KontoTan.000 ... 060, the rights on the disk and
// the data-set step every write goes through.

#include "datexj/tan_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "store/data_set_transaction.h"
#include "support/temp_data_dir.h"
#include "tan_test_helper.h"

namespace datexj {
namespace {

using tantest::ContentOf;
using tantest::Giro4711;
using tantest::PutTanFile;

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST(TanFileTest, IdentityTextsHaveTheirFixedForms) {
  struct Case {
    double value;
    const char* accountText;
    const char* bankCodeText;
  };
  const Case cases[] = {
      {4711, "0000000004711", "000 047 11"},
      {10020030, "0000010020030", "100 200 30"},
      {9999999999999.0, "9999999999999", ""},  // 13 digits: too long for a bank code
      {10000000000000.0, "", ""},
      {0, "", ""},
      {base::EmptyDouble, "", ""},
      {-4711, "", ""},
      {47.5, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(AccountTextOf(c.value), c.accountText);
    EXPECT_EQ(BankCodeTextOf(c.value), c.bankCodeText);
  }
}

TEST(TanFileTest, TheBytesAreThoseOfTheFormatAndReadBackUnchanged) {
  const std::vector<std::uint8_t> golden = tantest::GoldenHexBytes("kontotan_4711.hex");
  ASSERT_EQ(golden.size(), 2u + 14 + 11 + 6 + 3 * 9);
  const TanFileContent content = ContentOf(Giro4711(), {"123456", "654321", "000001"});
  EXPECT_EQ(EncodeTanFile(content), golden);

  TanFileContent read;
  std::string error;
  ASSERT_EQ(DecodeTanFile(golden, read, error), TanDecode::kOk) << error;
  EXPECT_EQ(read.accountText, "0000000004711");
  EXPECT_EQ(read.bankCodeText, "100 200 30");
  EXPECT_EQ(read.tans, (std::vector<std::string>{"123456", "654321", "000001"}));
  EXPECT_EQ(read.limit, 10);
  EXPECT_EQ(read.delta, 5);
  EXPECT_EQ(EncodeTanFile(read), golden);
}

TEST(TanFileTest, BytesBehindTheTextsAndAfterTheListAndTheCapacityAreKept) {
  std::vector<std::uint8_t> bytes = tantest::GoldenHexBytes("kontotan_4711.hex");
  // A peer's file with a capacity of 20 and two bytes behind the list.
  bytes[2 + 14 + 11 + 2] = 20;
  bytes.push_back(0xAB);
  bytes.push_back(0xCD);
  TanFileContent read;
  std::string error;
  ASSERT_EQ(DecodeTanFile(bytes, read, error), TanDecode::kOk) << error;
  EXPECT_EQ(read.limit, 20);
  EXPECT_EQ(read.trailing, (std::vector<std::uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(EncodeTanFile(read), bytes);

  // A short account text: the bytes behind it are undefined and kept as they were.
  TanFileContent shortText = ContentOf(Giro4711(), {"111111"});
  shortText.accountText = "4711";
  shortText.accountRest = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<std::uint8_t> written = EncodeTanFile(shortText);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin() + 7, written.begin() + 16),
            shortText.accountRest);
  ASSERT_EQ(DecodeTanFile(written, read, error), TanDecode::kOk) << error;
  EXPECT_EQ(read.accountText, "4711");
  EXPECT_EQ(read.tans, (std::vector<std::string>{"111111"}));
  EXPECT_EQ(EncodeTanFile(read), written);
}

TEST(TanFileTest, TheListGrowsItsCapacityByDelta) {
  TanFileContent content = ContentOf(Giro4711(), {});
  for (int i = 0; i < 12; ++i) content.tans.push_back("10000" + std::to_string(i % 10));
  const std::vector<std::uint8_t> bytes = EncodeTanFile(content);
  EXPECT_EQ(bytes[27], 12);  // Count
  EXPECT_EQ(bytes[29], 15);  // Limit 10 + 5
  EXPECT_EQ(bytes[31], 5);
}

TEST(TanFileTest, DamageIsToldApartFromAFileOfAnotherKind) {
  const std::vector<std::uint8_t> golden = tantest::GoldenHexBytes("kontotan_4711.hex");
  struct Case {
    const char* what;
    std::size_t offset;  // byte changed; SIZE_MAX: the file cut at `cut`
    std::uint8_t value;
    std::size_t cut;
    TanDecode expected;
  };
  constexpr std::size_t kNoChange = static_cast<std::size_t>(-1);
  const Case cases[] = {
      {"empty", kNoChange, 0, 0, TanDecode::kNotATanFile},
      {"another type", 0, 0xD2, golden.size(), TanDecode::kNotATanFile},
      {"account length 14", 2, 14, golden.size(), TanDecode::kNotATanFile},
      {"cut in the bank code", kNoChange, 0, 20, TanDecode::kNotATanFile},
      {"cut before Count", kNoChange, 0, 27, TanDecode::kListDamaged},
      {"Count above Limit", 27, 11, golden.size(), TanDecode::kListDamaged},
      {"cut in the second TAN", kNoChange, 0, golden.size() - 12, TanDecode::kListDamaged},
      {"TAN of type 2001", 33, 0xD1, golden.size(), TanDecode::kListDamaged},
      {"TAN length 5", 35, 5, golden.size(), TanDecode::kListDamaged},
      {"a digit turned into a letter", 36, static_cast<std::uint8_t>(golden[36] ^ 0x70),
       golden.size(), TanDecode::kListDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes(golden.begin(), golden.begin() + c.cut);
    if (c.offset != kNoChange) bytes[c.offset] = c.value;
    TanFileContent read;
    std::string error;
    EXPECT_EQ(DecodeTanFile(bytes, read, error), c.expected);
    EXPECT_FALSE(error.empty());
    if (c.expected == TanDecode::kListDamaged) {
      EXPECT_EQ(read.accountText, "0000000004711");
    }
  }
}

TEST(TanFileTest, TheSearchTakesTheFirstFileOfTheAccountUpToNumber60) {
  testsupport::TempDataDir dir;
  const store::Account giro = Giro4711();
  const store::Account other = tantest::AccountWith(4712, 10020030);
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(other, {"111111"})));
  PutTanFile(dir, 1, {'n', 'o', 'n', 's', 'e', 'n', 's', 'e'});  // not matching
  PutTanFile(dir, 2, EncodeTanFile(ContentOf(giro, {"222222", "333333"})));
  PutTanFile(dir, 3, EncodeTanFile(ContentOf(giro, {"444444"})));

  TanFileSearch search = FindTanFile(giro);
  ASSERT_EQ(search.outcome, TanFileSearch::Outcome::kFound);
  EXPECT_EQ(search.path.filename(), "KONTOTAN.002");
  EXPECT_EQ(search.shownName, "KTO_TAN\\KontoTan.002");
  EXPECT_EQ(search.content.tans, (std::vector<std::string>{"222222", "333333"}));
  EXPECT_EQ(TanCount(giro), 2);
  EXPECT_EQ(TanCount(other), 1);

  // Found whatever the case of the names.
  std::filesystem::rename(dir.File("KTO_TAN"), dir.File("kto_tan"));
  std::filesystem::rename(dir.File("kto_tan/KONTOTAN.002"), dir.File("kto_tan/kontotan.002"));
  EXPECT_EQ(TanCount(giro), 2);

  const store::Account late = tantest::AccountWith(99, 10020030);
  PutTanFile(dir, 60, EncodeTanFile(ContentOf(late, {"600000"})));
  PutTanFile(dir, 61, EncodeTanFile(ContentOf(tantest::AccountWith(98, 10020030), {"610000"})));
  EXPECT_EQ(TanCount(late), 1);
  EXPECT_EQ(TanCount(tantest::AccountWith(98, 10020030)), -1);
  EXPECT_EQ(FindTanFile(tantest::AccountWith(98, 10020030)).outcome,
            TanFileSearch::Outcome::kNotFound);
}

TEST(TanFileTest, AnAccountWithoutIdentityOrFileHasNoCount) {
  testsupport::TempDataDir dir;
  EXPECT_EQ(TanCount(Giro4711()), -1);
  EXPECT_EQ(TanCount(tantest::AccountWith(0, 10020030)), -1);
  EXPECT_EQ(TanCount(tantest::AccountWith(4711, base::EmptyDouble)), -1);
  EXPECT_EQ(FindTanFile(tantest::AccountWith(4711, 0)).outcome,
            TanFileSearch::Outcome::kNoIdentity);
}

TEST(TanFileTest, TheAccountsDamagedFileIsReportedAndCountsAsNone) {
  testsupport::TempDataDir dir;
  std::vector<std::uint8_t> bytes = EncodeTanFile(ContentOf(Giro4711(), {"123456", "654321"}));
  bytes.resize(bytes.size() - 3);
  PutTanFile(dir, 4, bytes);
  const TanFileSearch search = FindTanFile(Giro4711());
  EXPECT_EQ(search.outcome, TanFileSearch::Outcome::kDamaged);
  EXPECT_EQ(search.shownName, "KTO_TAN\\KontoTan.004");
  EXPECT_EQ(search.error, "die Datei endet vorzeitig (Transaktionsnummer 2)");
  EXPECT_EQ(TanCount(Giro4711()), -1);
}

TEST(TanFileTest, ALinkInThePlaceOfAFileIsNotFollowed) {
  testsupport::TempDataDir dir;
  dir.WriteFile("elsewhere", EncodeTanFile(ContentOf(Giro4711(), {"123456"})));
  ::mkdir(dir.File("KTO_TAN").c_str(), 0700);
  std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("KTO_TAN/KONTOTAN.000"));
  EXPECT_EQ(TanCount(Giro4711()), -1);
  // A link, dangling or not, takes its name: the new file goes beside it.
  std::filesystem::create_symlink(dir.File("nowhere"), dir.File("KTO_TAN/KONTOTAN.001"));
  EXPECT_EQ(NewTanFilePath()->filename(), "KONTOTAN.002");
}

TEST(TanFileTest, FilesAreWrittenForTheUserAloneInAStep) {
  testsupport::TempDataDir dir;
  ::umask(022);
  ASSERT_EQ(NewTanFilePath()->filename(), "KONTOTAN.000");
  const std::filesystem::path path = *NewTanFilePath();
  std::string error;
  ASSERT_TRUE(WriteTanFile(path, ContentOf(Giro4711(), {"123456"}), error)) << error;
  EXPECT_EQ(ModeOf(dir.File("KTO_TAN")), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(TanCount(Giro4711()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("KTO_TAN/KONTOTAN.000~new")));

  // A directory open to others is closed at the next write.
  ::chmod(dir.File("KTO_TAN").c_str(), 0755);
  ASSERT_TRUE(WriteTanFile(path, ContentOf(Giro4711(), {"123456", "222222"}), error)) << error;
  EXPECT_EQ(ModeOf(dir.File("KTO_TAN")), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);

  // Inside an open step, the write and the removal wait for its commit.
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(WriteTanFile(path, ContentOf(Giro4711(), {"999999"}), error)) << error;
    EXPECT_EQ(TanCount(Giro4711()), 2);
    // ended without Commit: nothing of it is stored
  }
  EXPECT_EQ(TanCount(Giro4711()), 2);
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(RemoveTanFile(path, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_EQ(TanCount(Giro4711()), 2);
  {
    store::TDataSetTransaction step;
    ASSERT_TRUE(WriteTanFile(path, ContentOf(Giro4711(), {"999999"}), error)) << error;
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  EXPECT_EQ(FindTanFile(Giro4711()).content.tans, (std::vector<std::string>{"999999"}));
}

TEST(TanFileTest, AWriteThatFailsLeavesTheOldFile) {
  testsupport::TempDataDir dir;
  const std::vector<std::uint8_t> old = EncodeTanFile(ContentOf(Giro4711(), {"123456"}));
  PutTanFile(dir, 0, old);
  // Something that is no file stands where the new content would go.
  std::filesystem::create_directory(dir.File("KTO_TAN/KONTOTAN.000~new"));
  std::filesystem::create_directory(dir.File("KTO_TAN/KONTOTAN.000~new/x"));
  std::string error;
  EXPECT_FALSE(WriteTanFile(dir.File("KTO_TAN/KONTOTAN.000"),
                            ContentOf(Giro4711(), {"123456", "222222"}), error));
  EXPECT_NE(error.find("KONTOTAN.000"), std::string::npos) << error;
  EXPECT_EQ(dir.ReadFile("KTO_TAN/KONTOTAN.000"), old);
}

TEST(TanFileTest, TheStartDiscardsWhatAKilledStepLeftInTheFolder) {
  testsupport::TempDataDir dir;
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"123456"})));
  dir.WriteFile("KTO_TAN/KONTOTAN.000~new", "half");
  dir.WriteFile("elsewhere~new", "not ours");
  std::filesystem::create_symlink(dir.File("elsewhere~new"), dir.File("KTO_TAN/KONTOTAN.001~new"));
  EXPECT_EQ(DiscardStaleTanFiles(), 1);
  EXPECT_FALSE(dir.Exists("KTO_TAN/KONTOTAN.000~new"));
  EXPECT_TRUE(dir.Exists("elsewhere~new"));
  EXPECT_EQ(TanCount(Giro4711()), 1);
}

TEST(TanFileTest, ACorrectedIdentityTakesTheFileAlongUnlessTheNewOneHasAFile) {
  testsupport::TempDataDir dir;
  const store::Account before = Giro4711();
  const store::Account after = tantest::AccountWith(4717, 10020030);
  const store::Account third = tantest::AccountWith(4718, 10020030);
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(before, {"111111"})));
  PutTanFile(dir, 1, EncodeTanFile(ContentOf(third, {"333333"})));
  ASSERT_TRUE(CarryTanList(before, after));
  EXPECT_EQ(TanCount(before), -1);
  EXPECT_EQ(FindTanFile(after).path.filename(), "KONTOTAN.000");
  EXPECT_EQ(ModeOf(dir.File("KTO_TAN/KONTOTAN.000")), 0600u);
  // The new identity has a list already: both stay as they are.
  ASSERT_TRUE(CarryTanList(after, third));
  EXPECT_EQ(TanCount(after), 1);
  EXPECT_EQ(FindTanFile(third).content.tans, (std::vector<std::string>{"333333"}));
  // An account that loses its bank code keeps its file for when it gets it back.
  ASSERT_TRUE(CarryTanList(after, tantest::AccountWith(4717, 0)));
  EXPECT_EQ(TanCount(after), 1);
}

TEST(TanFileTest, DeletingTheAccountsFileRemovesItAndADamagedOneToo) {
  testsupport::TempDataDir dir;
  const store::Account other = tantest::AccountWith(4712, 10020030);
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(other, {"111111"})));
  PutTanFile(dir, 1, EncodeTanFile(ContentOf(Giro4711(), {"123456"})));
  EXPECT_TRUE(DeleteTanFile(Giro4711()));
  EXPECT_FALSE(dir.Exists(tantest::TanFileName(1)));
  EXPECT_TRUE(dir.Exists(tantest::TanFileName(0)));
  EXPECT_TRUE(DeleteTanFile(Giro4711()));  // none left: nothing to do

  std::vector<std::uint8_t> damaged = EncodeTanFile(ContentOf(other, {"111111"}));
  damaged.pop_back();
  PutTanFile(dir, 0, damaged);
  EXPECT_TRUE(DeleteTanFile(other));
  EXPECT_FALSE(dir.Exists(tantest::TanFileName(0)));
}

}  // namespace
}  // namespace datexj

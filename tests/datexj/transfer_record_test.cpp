#include "datexj/transfer_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "datexj/learned_procedures.h"
#include "datexj/list_file_io.h"

namespace datexj {
namespace {

namespace fs = std::filesystem;

fs::path FreshDirectory(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("kassiopa_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

double RealAt(const TransferRecordBytes& b, std::size_t at) {
  double v = 0;
  std::memcpy(&v, b.data() + at, 8);  // the test machine is little-endian, as the file
  return v;
}

TEST(TransferRecord, FieldsAtTheirOffsetsAndBack) {
  TransferRecord r = DefaultTestTransfer("Jörg Muster", "Sparkasse", 10020030, 4711, 9);
  r.recipientName = "Empfänger";
  r.recipientBankCode = 50010060;
  r.recipientAccount = 998877;
  r.amount = 12.34;
  r.purpose = std::string(300, 'x');  // cut to 255
  const TransferRecordBytes b = SerializeTransferRecord(r);
  EXPECT_EQ(b[0], 11);  // "Jörg Muster" in code page 1252
  EXPECT_EQ(b[2], 0xF6);
  EXPECT_EQ(b[256], 9);
  EXPECT_EQ(b[512], 9);
  EXPECT_EQ(b[768], 9);
  EXPECT_EQ(RealAt(b, 1024), 10020030);
  EXPECT_EQ(RealAt(b, 1032), 4711);
  EXPECT_EQ(RealAt(b, 1040), 50010060);
  EXPECT_EQ(RealAt(b, 1048), 998877);
  EXPECT_EQ(RealAt(b, 1056), 12.34);
  EXPECT_EQ(b[1064], 255);
  EXPECT_EQ(b[1320], 9);
  EXPECT_EQ(RealAt(b, 1324), 111111);
  EXPECT_EQ(RealAt(b, 1332), 111111);
  std::string error;
  const auto back = ParseTransferRecord(b, error);
  ASSERT_TRUE(back) << error;
  r.purpose.resize(255);
  EXPECT_EQ(*back, r);
  EXPECT_FALSE(ParseTransferRecord(std::span(b).first(1339), error));
  EXPECT_EQ(error, "Der Test-Datensatz hat 1339 statt 1340 Bytes.");
}

TEST(TransferRecord, TestTransferFileWrittenAndRead) {
  const fs::path dir = FreshDirectory("uwltest");
  std::string error;
  EXPECT_FALSE(ReadTestTransfer(dir, error));
  EXPECT_TRUE(error.empty()) << "a missing file is no fault";
  const TransferRecord r = DefaultTestTransfer("NoName", "Bank", 10020030, 1, 0);
  EXPECT_EQ(r.purpose, "Testueberweisung fuer den Lernmodus von RALO-Kassiopa ");
  EXPECT_EQ(r.amount, 9.99);
  ASSERT_TRUE(WriteTestTransfer(dir, r));
  EXPECT_EQ(fs::file_size(dir / "UWLTEST.DAT"), 1340u);
  const auto back = ReadTestTransfer(dir, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
}

TEST(LearnedProcedures, LearnedStatusByTheEntryTexts) {
  LearnedProcedures list;
  LearnedProcedure a;
  a.texts = {"10020030*1000#=0;", "", "", "x", ""};
  LearnedProcedure b;
  b.texts = {"50010060", "y", "", "", ""};
  list.entries = {a, b};
  EXPECT_TRUE(DialogueLearnedForBank(list, 10020030, 1));
  EXPECT_FALSE(DialogueLearnedForBank(list, 10020030, 2));
  EXPECT_TRUE(DialogueLearnedForBank(list, 10020030, 3));
  EXPECT_FALSE(DialogueLearnedForBank(list, 50010060, 1)) << "only the bank code";
  EXPECT_TRUE(DialogueLearnedForBank(list, 50010060, 2));
  EXPECT_EQ(FindProcedure(list, BankCodeKey(50010060)), &list.entries[1]);
  EXPECT_EQ(FindProcedure(list, BankCodeKey(1)), nullptr);
  EXPECT_EQ(BankCodeKey(1), "00000001");
}

TEST(LearnedProcedures, MissingFileCreatedDamagedFileLeftAlone) {
  const fs::path dir = FreshDirectory("bbdat");
  LearnedProceduresFile f = OpenLearnedProcedures(dir);
  EXPECT_EQ(f.state, LearnedFileState::kCreated);
  EXPECT_EQ(*ReadWholeFile(dir / "BB.DAT"), SerializeLearnedProcedures({}));
  EXPECT_EQ(fs::status(dir / "BB.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const std::vector<std::uint8_t> damaged = {50, 0, 3, 0, 10, 0, 5, 0, 0xDC, 5};
  ASSERT_TRUE(ReplaceFile(dir / "BB.DAT", damaged));
  f = OpenLearnedProcedures(dir);
  EXPECT_EQ(f.state, LearnedFileState::kDamaged);
  EXPECT_FALSE(f.error.empty());
  EXPECT_EQ(*ReadWholeFile(dir / "BB.DAT"), damaged) << "never overwritten unasked";
  EXPECT_EQ(DamagedProceduresQuestion(f.error).rfind("Die Datei BB.DAT der gelernten Dialoge ist "
                                                     "beschädigt: ",
                                                     0),
            0u);
}

}  // namespace
}  // namespace datexj

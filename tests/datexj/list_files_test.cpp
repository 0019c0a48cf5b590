#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "datexj/list_file_io.h"
#include "datexj/modem_list.h"
#include "datexj/short_dial_list.h"

namespace datexj {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ListFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("datexj_lists_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  void Put(const char* name, const Bytes& bytes) {
    std::ofstream(m_dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path m_dir;
};

// One modem "M", "2400", "ATD", "ATZ", "ATE0", "ATH" as the list file holds it.
const Bytes kOneModem = {50,   0,    1,   0,   10,  0,   5,   0,              // list 50, 1, 10, 5
                         0x90, 0x1B,                                          // entry type 7056
                         2,    1,    'M', 5,   4,   '2', '4', '0', '0',       // name, baud rate
                         4,    3,    'A', 'T', 'D', 4,   3,   'A', 'T', 'Z',  // dial, reset
                         5,    4,    'A', 'T', 'E', '0', 4,   3,   'A', 'T', 'H',  // init, hang-up
                         1,    0};                                                 // empty seventh

TEST_F(ListFilesTest, ModemListByteForByte) {
  std::string error;
  const auto list = ParseModemList(kOneModem, error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->entries.size(), 1u);
  EXPECT_EQ(list->entries[0], (ModemEntry{"M", "2400", "ATD", "ATZ", "ATE0", "ATH"}));
  EXPECT_EQ(SerializeModemList(*list), kOneModem);
}

TEST_F(ListFilesTest, DamagedListsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a list", {51, 0, 0, 0, 10, 0, 5, 0}},
      {"truncated in an entry", Bytes(kOneModem.begin(), kOneModem.end() - 3)},
      {"count beyond the entries",
       [] {
         Bytes b = kOneModem;
         b[2] = 2;
         return b;
       }()},
      {"length bytes that disagree",
       [] {
         Bytes b = kOneModem;
         b[10] = 3;
         return b;
       }()},
      {"wrong entry type",
       [] {
         Bytes b = kOneModem;
         b[8] = 0x56;
         b[9] = 0x70;
         return b;
       }()},
      {"bytes left over",
       [] {
         Bytes b = kOneModem;
         b.push_back(0);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseModemList(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST_F(ListFilesTest, ModemListFallsBackToTheCopyAndWritesBoth) {
  EXPECT_TRUE(LoadModemList(m_dir).entries.empty());
  Put(kModemListCopyFileName, kOneModem);
  EXPECT_EQ(LoadModemList(m_dir).entries.size(), 1u);
  ModemList list = DeliveredModemList();
  ASSERT_TRUE(SaveModemList(m_dir, list));
  EXPECT_EQ(ReadWholeFile(m_dir / kModemListFileName),
            ReadWholeFile(m_dir / kModemListCopyFileName));
  EXPECT_EQ(LoadModemList(m_dir), list);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "modem.lst~new"));
}

TEST_F(ListFilesTest, ShortDialListIsCreatedWithTheDefaultEntry) {
  bool written = false;
  const ShortDialList list = OpenShortDialList(m_dir, &written);
  EXPECT_TRUE(written);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0], (ShortDialEntry{"RALO", "*ralo#"}));
  const Bytes expected = {50,  0,   1,   0,   10, 0, 5,   0,   0x56, 0x70, 5,   4,
                          'R', 'A', 'L', 'O', 7,  6, '*', 'r', 'a',  'l',  'o', '#'};
  EXPECT_EQ(ReadWholeFile(m_dir / kShortDialFileName), expected);
  // A damaged file is rewritten the same way.
  Put(kShortDialFileName, {50, 0, 9});
  OpenShortDialList(m_dir, &written);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadWholeFile(m_dir / kShortDialFileName), expected);
  // A good file is kept as it is.
  ShortDialList two = list;
  two.entries.push_back({"Bank", "*12345#"});
  ASSERT_TRUE(SaveShortDialList(m_dir, two));
  EXPECT_EQ(OpenShortDialList(m_dir, &written), two);
  EXPECT_FALSE(written);
}

TEST(ShortDial, KeysAndPrefill) {
  EXPECT_EQ(ShortDialKeys("*12345#"),
            "\x13"
            "12345\x1C");
  EXPECT_EQ(ShortDialKeys("12345"), "12345");
  EXPECT_EQ(ShortDialKeys(""), "");
  const std::string row1 = "   Musterbank  Online      Seite 1     ";
  EXPECT_EQ(ShortDialPrefill(row1, "Weiter mit 12 oder *20000# 5 x").Target, "Musterbank");
  EXPECT_EQ(ShortDialPrefill(row1, "Weiter mit 12 oder *20000# 5 x").Code, "*5#");
  EXPECT_EQ(ShortDialPrefill(row1, "  *20000a").Code, "*20000#");
  EXPECT_EQ(ShortDialPrefill("", "keine Ziffern").Code, "*#");
  EXPECT_EQ(ShortDialPrefill(std::string(45, 'x'), "").Target, std::string(40, 'x'));
}

}  // namespace
}  // namespace datexj

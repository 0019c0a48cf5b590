/*
 * Writes the hint table through the object stream and compares bytes at fixed offsets, then loads
 * it back from files in a temporary data directory. The fixture registers the table's type so that
 * the reader can create the object from its number, and it swaps in a counting beeper because a
 * failed load shows as a beep and an empty table. A file is 2 bytes of type number and 43 entries,
 * each with 4 bytes of id, 1 of length and 255 of text.
 */
#include "shell/help_list.h"

#include <gtest/gtest.h>

#include "base/beep.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "support/temp_data_dir.h"

namespace shell {
namespace {

class CountingBeeper : public base::Beeper {
public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

class HelpListTest : public ::testing::Test {
protected:
  // m_beeper is declared before m_previous, so it is already constructed when SetBeeper receives
  // its address here. The destructor puts the old beeper back before the members go, which keeps
  // the global pointer from dangling.
  HelpListTest() : m_previous(base::SetBeeper(&m_beeper)) {}
  ~HelpListTest() override { base::SetBeeper(m_previous); }

  std::vector<std::uint8_t> Bytes(const THelpList& list) {
    base::TMemoryWriter out;
    out.WriteObject(&list);
    return out.TakeBytes();
  }

  testsupport::TempDataDir m_dir;
  base::TScopedTypeRegistration m_type{THelpList::kTypeNumber,
                                       [] { return std::make_unique<THelpList>(); }};
  CountingBeeper m_beeper;
  base::Beeper* m_previous;
};

TEST_F(HelpListTest, FileIsTheTypeNumberAnd43EntriesOf260Bytes) {
  THelpList list;
  list.Set(0, 111, "Neue Buchung erfassen");
  list.Set(42, 24340, "Beenden – Ä");
  const std::vector<std::uint8_t> bytes = Bytes(list);
  ASSERT_EQ(bytes.size(), 2u + 11180u);
  EXPECT_EQ(bytes[0], 0xB8);  // 7096 little-endian
  EXPECT_EQ(bytes[1], 0x1B);
  // Entry 1: id 111, length 21, the text, zeros up to 255 characters.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 7),
            (std::vector<std::uint8_t>{111, 0, 0, 0, 21}));
  EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 7 + 21), "Neue Buchung erfassen");
  EXPECT_EQ(bytes[7 + 21], 0);
  EXPECT_EQ(bytes[2 + 260 - 1], 0);
  // Entry 2 is all zero.
  for (int i = 262; i < 522; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Entry 43 at 2 + 42 * 260: id 24340 = 0x5F14, the text in code page 1252.
  const std::size_t last = 2 + 42 * 260;
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + last, bytes.begin() + last + 5),
            (std::vector<std::uint8_t>{0x14, 0x5F, 0, 0, 11}));
  // "Beenden " takes 8 bytes, so the dash is text byte 8 and Ä, after one blank, byte 10. Both
  // take a single byte in this code page, which gives the length 11.
  EXPECT_EQ(bytes[last + 5 + 8], 0x96);   // en dash
  EXPECT_EQ(bytes[last + 5 + 10], 0xC4);  // Ä
}

TEST_F(HelpListTest, LoadsWhatWasSavedAndLooksUpTheFirstMatch) {
  THelpList list;
  list.Set(0, 903, "Hilfe-Index");
  list.Set(1, 111, "Neue Buchung");
  list.Set(2, 111, "zweiter Eintrag derselben Id");
  m_dir.WriteFile("HELPLIST.DAT", Bytes(list));  // found whatever its case
  const THelpList loaded = LoadHelpList();
  EXPECT_EQ(loaded.Lookup(903), "Hilfe-Index");
  EXPECT_EQ(loaded.Lookup(111), "Neue Buchung");
  EXPECT_EQ(loaded.Lookup(112), "");
  EXPECT_EQ(m_beeper.beeps, 0);
}

TEST_F(HelpListTest, MissingOrDamagedFilesGiveAnEmptyTableAndABeep) {
  EXPECT_EQ(LoadHelpList().Lookup(903), "");
  EXPECT_EQ(m_beeper.beeps, 1);

  THelpList list;
  list.Set(0, 903, "Hilfe");
  std::vector<std::uint8_t> bytes = Bytes(list);
  bytes.resize(bytes.size() - 1);  // one byte short
  m_dir.WriteFile("HelpList.DAT", bytes);
  const THelpList shortFile = LoadHelpList();
  EXPECT_EQ(shortFile.Lookup(903), "");
  // The first entry was complete in the file, yet it is gone too: a short file is dropped as a
  // whole, not loaded as far as it goes.
  EXPECT_EQ(shortFile.At(0).id, 0);
  EXPECT_EQ(m_beeper.beeps, 2);

  bytes = Bytes(list);
  bytes[0] = 0x32;  // another type (the collection, 50)
  bytes[1] = 0x00;
  m_dir.WriteFile("HelpList.DAT", bytes);
  EXPECT_EQ(LoadHelpList().Lookup(903), "");
  EXPECT_EQ(m_beeper.beeps, 3);
}

TEST_F(HelpListTest, TheDeliveredFileHas43HintsForMenuCommands) {
  const std::string path = std::string(KASSIOPA_BINARY_DIR) + "/src/shell/demo/HelpList.DAT";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 11182u);
  // Reads the bytes directly instead of through LoadHelpList, so a failure here points at the
  // delivered file and not at the search for it.
  base::TMemoryReader reader(bytes);
  std::unique_ptr<THelpList> list = reader.ReadObjectAs<THelpList>();
  ASSERT_TRUE(list);
  for (int i = 0; i < THelpList::kEntries; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(list->At(i).id, 0);
    EXPECT_FALSE(list->At(i).text.empty());
  }
  EXPECT_EQ(list->Lookup(111), "Eine neue Buchung für das aktuelle Konto erfassen");
}

}  // namespace
}  // namespace shell

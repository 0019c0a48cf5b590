// A note line whose size is "-" names a file the committed step removes: the settling
// removes it (and says so), whether or not the step got to it, and leaves the others.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "store/data_set_step.h"
#include "support/temp_data_dir.h"

namespace storetest {
namespace {

TEST(DataSetStepRemovalTest, ARemovalOfACommittedStepIsFinishedBySettling) {
  testsupport::TempDataDir dir;
  dir.WriteFile("TREE1.DAT", "old tree");
  dir.WriteFile("KONTO1.DAT", "kept");
  {
    std::string error;
    auto writer = store::TDataSetWriter::Open(dir.Path(), "test", &error);
    ASSERT_TRUE(writer) << error;
    engine::TEngine& core = *writer->Session().Core();
    dir.WriteFile("KONTO1.DAT~new", "new accounts");
    // The step committed its note and was killed before its renames and removals.
    ASSERT_EQ(core.PXTransBegin(), engine::kOk);
    ASSERT_EQ(core.PXTransNote("KONTO1.DAT\t12\nTREE1.DAT\t-\nGONE1.DAT\t-\n"), engine::kOk);
    ASSERT_EQ(core.PXTransCommit(), engine::kOk);
  }
  std::string error;
  auto next = store::TDataSetWriter::Open(dir.Path(), "test", &error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(next->SettledLine(), "DataSet: abgeschlossen KONTO1.DAT, TREE1.DAT");
  EXPECT_FALSE(dir.Exists("TREE1.DAT"));
  EXPECT_FALSE(dir.Exists("KONTO1.DAT~new"));
  EXPECT_EQ(dir.ReadFile("KONTO1.DAT"), (std::vector<std::uint8_t>{'n', 'e', 'w', ' ', 'a', 'c',
                                                                   'c', 'o', 'u', 'n', 't', 's'}));
  std::string note;
  next->Session().Core()->PXStoredNote(&note);
  EXPECT_EQ(note, "");
}

}  // namespace
}  // namespace storetest

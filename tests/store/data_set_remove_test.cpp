// A file removed by a data-set step goes with the step's commit: kept when the step is
// not stored, noted with "-" in the commit so that a kill before the removal is finished
// at the next start, and taken back by a later save of the same file in the step.

#include <gtest/gtest.h>

#include <string>

#include "base/obj_file.h"
#include "engine/engine.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "support/temp_data_dir.h"

namespace storetest {
namespace {

using namespace store;

std::string g_noteAtCommit;
TDbEngine* g_session = nullptr;

void ReadNote(const char* phase) {
  if (std::string(phase) == "committed") g_session->Core()->PXStoredNote(&g_noteAtCommit);
}

class TextFile : public base::TObjFile {
public:
  TextFile(std::string name, std::string text)
      : TObjFile(std::move(name)), m_text(std::move(text)) {}

protected:
  void WriteStep(base::TObjectWriter& out) override {
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(m_text.data()), m_text.size()});
  }

private:
  std::string m_text;
};

// A data set with its note (KASSIOPA.SET), as the program and kassiopa-cli open it.
class DataSetRemoveTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    writer = TDataSetWriter::Open(dir.Path(), "test", &error);
    ASSERT_TRUE(writer) << error;
  }
  testsupport::TempDataDir dir;
  std::unique_ptr<TDataSetWriter> writer;
  TDbEngine& session() { return writer->Session(); }
};

TEST_F(DataSetRemoveTest, ARemovedFileGoesWithTheCommitOnly) {
  dir.WriteFile("OLD.DAT", "old");
  {
    TDataSetTransaction step(session());
    ASSERT_TRUE(step.Remove(dir.File("OLD.DAT")));
    EXPECT_TRUE(dir.Exists("OLD.DAT"));
  }
  EXPECT_TRUE(dir.Exists("OLD.DAT"));

  g_session = &session();
  TDataSetTransaction::SetPhaseHook(&ReadNote);
  {
    TDataSetTransaction step(session());
    ASSERT_TRUE(step.Remove(dir.File("OLD.DAT")));
    TextFile konto("KONTO.DAT", "konto");
    ASSERT_TRUE(konto.Save());
    EXPECT_TRUE(dir.Exists("OLD.DAT"));
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  TDataSetTransaction::SetPhaseHook(nullptr);
  // After the step's token line: the file it renames and the one it removes.
  EXPECT_TRUE(g_noteAtCommit.starts_with("Schritt ")) << g_noteAtCommit;
  EXPECT_TRUE(g_noteAtCommit.ends_with("\nKONTO.DAT\t5\nOLD.DAT\t-\n")) << g_noteAtCommit;
  EXPECT_FALSE(dir.Exists("OLD.DAT"));
  std::string note;
  session().Core()->PXStoredNote(&note);
  EXPECT_EQ(note, "");
}

TEST_F(DataSetRemoveTest, ASaveAfterTheRemovalKeepsTheFileAndARemovalAfterASaveDropsIt) {
  dir.WriteFile("A.DAT", "old a");
  dir.WriteFile("B.DAT", "old b");
  {
    TDataSetTransaction step(session());
    ASSERT_TRUE(step.Remove(dir.File("A.DAT")));
    ASSERT_TRUE(TextFile("A.DAT", "new a").Save());
    ASSERT_TRUE(TextFile("B.DAT", "new b").Save());
    ASSERT_TRUE(step.Remove(dir.File("B.DAT")));
    EXPECT_FALSE(dir.Exists("B.DAT~new"));
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  EXPECT_EQ(dir.ReadFile("A.DAT"), (std::vector<std::uint8_t>{'n', 'e', 'w', ' ', 'a'}));
  EXPECT_FALSE(dir.Exists("B.DAT"));
}

TEST_F(DataSetRemoveTest, AFileOutsideTheDataDirectoryFailsTheStep) {
  TDataSetTransaction step(session());
  EXPECT_FALSE(step.Remove("/tmp/elsewhere.dat"));
  EXPECT_FALSE(step.Commit());
  EXPECT_EQ(step.ErrorText(),
            "Die Datei elsewhere.dat kann nicht gelöscht werden. Die Änderungen wurden nicht "
            "gespeichert.");
}

}  // namespace
}  // namespace storetest

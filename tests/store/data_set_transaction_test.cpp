// The data-set step: table rows and object-stream files stored together or not at all.

#include "store/data_set_transaction.h"

#include <filesystem>
#include <string>

#include "base/obj_file.h"
#include "store/adr_record.h"
#include "store/data_set_step.h"
#include "store/database.h"
#include "store/db_cursor.h"
#include "store/transaction_bracket.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

// A data file holding one text, so a test can tell which save is on the disk.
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

class DataSetStepTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Create(TTableId::kAdr);
    ASSERT_EQ(cursor.Open(session, "ADR"), kDbOk);
    Add(1);
    dir.WriteFile("KONTO.DAT", "old konto");
    dir.WriteFile("TRANS.DAT", "old trans");
  }
  void Add(int idx) {
    TAdrRecord r;
    r.IDX = idx;
    r.BEZEICHNER = "Empfänger " + std::to_string(idx);
    ASSERT_EQ(cursor.Append(r), kDbOk);
  }
  std::int32_t Rows() { return cursor.RecordCount(); }
  std::string Text(std::string_view name) {
    const std::vector<std::uint8_t> bytes = dir.ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // Neither side of the step is stored, and it left nothing behind.
  void ExpectUntouched() {
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Text("KONTO.DAT"), "old konto");
    EXPECT_EQ(Text("TRANS.DAT"), "old trans");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ADR.DB", "KONTO.DAT", "TRANS.DAT"}));
  }

  TDbCursor cursor;
};

TEST_F(DataSetStepTest, CommitStoresRowsAndFilesAndNestedBracketsJoin) {
  {
    TDataSetTransaction step(session);
    ASSERT_TRUE(step.Owns());
    EXPECT_EQ(TDataSetTransaction::Current(), &step);
    Add(2);
    TextFile konto("KONTO.DAT", "new konto");
    ASSERT_TRUE(konto.Save());  // joins through TObjFile::Save
    EXPECT_EQ(Text("KONTO.DAT"), "old konto");
    EXPECT_EQ(Text("KONTO.DAT~new"), "new konto");
    {
      TTransactionBracket inner(session);
      EXPECT_FALSE(inner.Owns());
      Add(3);
      TextFile trans("TRANS.DAT", "new trans");
      ASSERT_TRUE(inner.Step().Save(trans));
      inner.Commit();  // commits nothing: the outer step decides
    }
    EXPECT_EQ(Text("TRANS.DAT"), "old trans");
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
    EXPECT_EQ(TDataSetTransaction::Current(), nullptr);
  }
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Text("KONTO.DAT"), "new konto");
  EXPECT_EQ(Text("TRANS.DAT"), "new trans");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ADR.DB", "KONTO.DAT", "TRANS.DAT"}));
  // After the step a save goes straight to its file again.
  ASSERT_TRUE(TextFile("KONTO.DAT", "later").Save());
  EXPECT_EQ(Text("KONTO.DAT"), "later");
}

TEST_F(DataSetStepTest, AStepEndedWithoutCommitLeavesEverythingAsBefore) {
  {
    TDataSetTransaction step(session);
    Add(2);
    ASSERT_TRUE(TextFile("KONTO.DAT", "new konto").Save());
    {
      TDataSetTransaction inner(session);
      ASSERT_TRUE(TextFile("TRANS.DAT", "new trans").Save());
      // An inner bracket that ends without Commit leaves the decision to the outer one.
    }
    EXPECT_FALSE(step.Failed());
  }
  ExpectUntouched();
}

TEST_F(DataSetStepTest, AFileThatCannotBeWrittenFailsTheWholeStepNamingTheFile) {
  // A folder in the place of the new file: the save cannot create it.
  std::filesystem::create_directory(dir.File("TRANS.DAT~new"));
  TDataSetTransaction step(session);
  Add(2);
  ASSERT_TRUE(TextFile("KONTO.DAT", "new konto").Save());
  EXPECT_FALSE(TextFile("TRANS.DAT", "new trans").Save());
  EXPECT_TRUE(step.Failed());
  EXPECT_FALSE(step.Commit());
  EXPECT_NE(step.ErrorText().find("TRANS.DAT"), std::string::npos) << step.ErrorText();
  EXPECT_NE(step.ErrorText().find("nicht gespeichert"), std::string::npos);
  std::filesystem::remove(dir.File("TRANS.DAT~new"));
  ExpectUntouched();
}

TEST_F(DataSetStepTest, FilesOutsideTheDataDirectoryAreNotPartOfTheStep) {
  testsupport::TempDataDir other;  // now base's data directory, not the session's
  TDataSetTransaction step(session);
  ASSERT_TRUE(TextFile("KONTO.DAT", "elsewhere").Save());
  EXPECT_EQ(Text("KONTO.DAT"), "old konto");
  EXPECT_TRUE(other.Exists("KONTO.DAT"));
  EXPECT_FALSE(other.Exists("KONTO.DAT~new"));
  EXPECT_TRUE(step.Commit());
}

}  // namespace
}  // namespace storetest

namespace storetest {
namespace {

// The start finds what a kill left: the note of a committed step whose renames did not
// all happen, and "~new" files no committed step owns.
TEST(DataSetRecoveryTest, TheStartFinishesACommittedStepAndDeletesEveryOtherNewFile) {
  testsupport::TempDataDir dir;
  store::TDatabaseOptions options;
  options.directory = dir.Path();
  options.createMissingTables = true;
  {
    auto db = store::TDatabase::Start(options, nullptr);
    ASSERT_NE(db, nullptr);
    engine::TEngine& core = db->Engine().Core();
    ASSERT_EQ(core.PXTransBegin(), engine::kOk);
    ASSERT_EQ(core.PXTransNote("KONTO.DAT\t9\nTRANS.DAT\t9\nFSA.DAT\t5\n"), engine::kOk);
    ASSERT_EQ(core.PXTransCommit(), engine::kOk);
  }
  dir.WriteFile("KONTO.DAT", "old");
  dir.WriteFile("KONTO.DAT~new", "new konto");  // committed, not yet renamed
  dir.WriteFile("TRANS.DAT", "old");            // renamed already
  dir.WriteFile("FSA.DAT", "old");
  dir.WriteFile("FSA.DAT~new", "a later save");  // not the committed one (its size)
  dir.WriteFile("HelpList.DAT", "help");
  dir.WriteFile("HelpList.DAT~new", "hel");  // a killed save outside any step

  store::TStartupReport report;
  auto db = store::TDatabase::Start(options, &report);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(report.dataSetLine,
            "DataSet: abgeschlossen KONTO.DAT; verworfen FSA.DAT~new, HelpList.DAT~new")
      << report.dataSetLine;
  const auto text = [&](const char* name) {
    const auto bytes = dir.ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(text("KONTO.DAT"), "new konto");
  EXPECT_EQ(text("FSA.DAT"), "old");
  EXPECT_EQ(text("HelpList.DAT"), "help");
  for (const std::string& name : dir.Names()) EXPECT_EQ(name.find("~new"), std::string::npos);
  std::string note = "?";
  ASSERT_EQ(db->Engine().Core().PXStoredNote(&note), engine::kOk);
  EXPECT_EQ(note, "");
  db.reset();

  // Nothing left to do: no line.
  db = store::TDatabase::Start(options, &report);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(report.dataSetLine, "");
}

}  // namespace
}  // namespace storetest

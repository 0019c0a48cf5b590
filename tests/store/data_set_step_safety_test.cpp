// The data-set step where the disk or a neighbour works against it: a load inside a step
// reads the step's own files, a committed step whose file cannot be put in place stops
// every later step with a German text naming the file, a reader beside a live writer
// reads the committed state (the staged files of a step not yet put in place, the last
// commit of the tables, at once), and settling removes a super-journal nothing names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "base/obj_file.h"
#include "base/object_stream.h"
#include "fault_vfs.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/db_cursor.h"
#include "support/temp_data_dir.h"

namespace storetest {
namespace {

using namespace store;

// A data file holding one text, so a test can tell which save is on the disk.
class TextFile : public base::TObjFile {
public:
  TextFile(std::string name, std::string text = "")
      : TObjFile(std::move(name)), m_text(std::move(text)) {}
  const std::string& Text() const { return m_text; }

protected:
  void WriteStep(base::TObjectWriter& out) override {
    out.WriteU8(static_cast<std::uint8_t>(m_text.size()));
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(m_text.data()), m_text.size()});
  }
  void ReadStep(base::TObjectReader& in) override {
    m_text.assign(in.ReadU8(), ' ');
    for (char& c : m_text) c = static_cast<char>(in.ReadU8());
  }

private:
  std::string m_text;
};

std::string Loaded(const std::string& name) {
  TextFile file(name);
  return file.Load() ? file.Text() : "(nicht lesbar)";
}

class DataSetSafetyTest : public ::testing::Test {
public:
  void SetUp() override {
    auto db = Start();
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->Buch().Acquire());
    for (int i = 0; i < 3; ++i) ASSERT_NE(Append(*db), 0);
    db->Buch().ReleaseAll();
    ASSERT_TRUE(TextFile("TRANS.DAT", "old trans").Save());
    ASSERT_TRUE(TextFile("FSA.DAT", "old orders").Save());
  }

  std::unique_ptr<TDatabase> Start(bool writer = true, TStartupReport* report = nullptr) {
    TDatabaseOptions options;
    options.directory = dir.Path();
    options.createMissingTables = writer;
    options.dataSet = writer;
    options.readCommitted = !writer;
    options.clientName = "kassiopa-cli";
    return TDatabase::Start(options, report);
  }

  // Appends a booking to BUCH (acquired by the caller); its key, 0 on failure.
  static std::int32_t Append(TDatabase& db) {
    TBuchRecord b;
    b.KONTO = 1;
    b.DATUM = base::TDate{1, 3, 2024};
    return db.Buch().AppendWithNewKey(b);
  }

  static std::int32_t Bookings(TDatabase& db) {
    TDbCursor cursor;
    EXPECT_EQ(cursor.Open(db.Session(), "BUCH"), kDbOk);
    const std::int32_t n = cursor.RecordCount();
    cursor.Close();
    return n;
  }

  testsupport::TempDataDir dir;
};

TEST_F(DataSetSafetyTest, ALoadInsideAStepReadsTheStepsOwnSavesOfEveryFile) {
  // Three accounts at three banks each add an exemption order to what FSA.DAT holds:
  // each must see the one staged before it, and the last save is what the step stores.
  auto db = Start();
  ASSERT_NE(db, nullptr);
  {
    TDataSetTransaction step(db->Session());
    for (const char* bank : {"A", "B", "C"}) {
      const std::string orders = Loaded("FSA.DAT") + "+" + bank;
      ASSERT_TRUE(TextFile("FSA.DAT", orders).Save());
    }
    ASSERT_TRUE(TextFile("TRANS.DAT", "new trans").Save());
    EXPECT_EQ(Loaded("TRANS.DAT"), "new trans");
    EXPECT_EQ(Loaded("FSA.DAT"), "old orders+A+B+C");
    ASSERT_TRUE(step.Commit()) << step.ErrorText();
  }
  EXPECT_EQ(Loaded("FSA.DAT"), "old orders+A+B+C");
  // A step that rolls back leaves its saves unread by anybody after it.
  {
    TDataSetTransaction step(db->Session());
    ASSERT_TRUE(TextFile("FSA.DAT", "discarded").Save());
    EXPECT_EQ(Loaded("FSA.DAT"), "discarded");
  }
  EXPECT_EQ(Loaded("FSA.DAT"), "old orders+A+B+C");
}

// A committed step whose TRANS.DAT cannot be put in place: a folder stands in the way of
// the rename (as an immutable or foreign-owned file would refuse it).
class UnsettledStepTest : public DataSetSafetyTest {
protected:
  void LeaveUnsettledStep() {
    auto db = Start();
    ASSERT_NE(db, nullptr);
    TDataSetTransaction step(db->Session());
    ASSERT_TRUE(db->Buch().Acquire());
    ASSERT_NE(Append(*db), 0);
    ASSERT_TRUE(TextFile("TRANS.DAT", "new trans").Save());
    std::filesystem::remove(dir.File("TRANS.DAT"));
    std::filesystem::create_directory(dir.File("TRANS.DAT"));
    dir.WriteFile("TRANS.DAT/inside", "x");
    EXPECT_FALSE(step.Commit());
    EXPECT_TRUE(step.Stored());
    EXPECT_NE(step.ErrorText().find("gespeichert"), std::string::npos) << step.ErrorText();
    EXPECT_NE(step.ErrorText().find("TRANS.DAT"), std::string::npos) << step.ErrorText();
    db->Buch().ReleaseAll();
  }
};

TEST_F(UnsettledStepTest, NoWriterGoesOnOnTopOfItAndTheTextNamesTheFile) {
  LeaveUnsettledStep();
  TStartupReport report;
  EXPECT_EQ(Start(true, &report), nullptr);
  EXPECT_NE(report.fatalText.find("TRANS.DAT"), std::string::npos) << report.fatalText;
  EXPECT_NE(report.fatalText.find("Der letzte Schritt ist gespeichert"), std::string::npos)
      << report.fatalText;
  std::string error;
  EXPECT_EQ(TDataSetWriter::Open(dir.Path(), "kassiopa-cli", &error), nullptr);
  EXPECT_NE(error.find("TRANS.DAT"), std::string::npos) << error;

  // A reader reads the committed state: the step's TRANS.DAT and its booking.
  {
    auto reader = Start(false);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Loaded("TRANS.DAT"), "new trans");
    EXPECT_EQ(Bookings(*reader), 4);
  }
  // Once the way is free the next writer finishes the step and goes on.
  std::filesystem::remove_all(dir.File("TRANS.DAT"));
  auto db = Start(true, &report);
  ASSERT_NE(db, nullptr) << report.fatalText;
  EXPECT_NE(report.dataSetLine.find("abgeschlossen TRANS.DAT"), std::string::npos)
      << report.dataSetLine;
  EXPECT_EQ(Loaded("TRANS.DAT"), "new trans");
  EXPECT_EQ(Bookings(*db), 4);
}

TEST_F(UnsettledStepTest, AStepBegunOnTheSameSessionIsRefusedAndRollsBack) {
  auto db = Start();
  ASSERT_NE(db, nullptr);
  {
    TDataSetTransaction step(db->Session());
    ASSERT_TRUE(db->Buch().Acquire());
    ASSERT_NE(Append(*db), 0);
    ASSERT_TRUE(TextFile("TRANS.DAT", "first").Save());
    std::filesystem::remove(dir.File("TRANS.DAT"));
    std::filesystem::create_directory(dir.File("TRANS.DAT"));
    dir.WriteFile("TRANS.DAT/inside", "x");
    EXPECT_FALSE(step.Commit());
    EXPECT_TRUE(step.Stored());
  }
  TDataSetTransaction second(db->Session());
  ASSERT_NE(Append(*db), 0);
  ASSERT_TRUE(TextFile("FSA.DAT", "second").Save());
  EXPECT_FALSE(second.Commit());
  EXPECT_FALSE(second.Stored());
  EXPECT_NE(second.ErrorText().find("TRANS.DAT"), std::string::npos) << second.ErrorText();
  EXPECT_EQ(Loaded("FSA.DAT"), "old orders");
  EXPECT_EQ(Bookings(*db), 4);
  db->Buch().ReleaseAll();
}

// The reader's checks run at the commit point of a live writer.
DataSetSafetyTest* g_test = nullptr;
int g_readerBookings = -1;
std::string g_readerTrans;

TEST_F(DataSetSafetyTest, AReaderBesideALiveWriterReadsTheCommittedStateAtOnce) {
  auto db = Start();
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(db->Buch().Acquire());
  {
    // The writer's transaction is open with its journal: the reader reads the last
    // commit without waiting for the writer's lock.
    TDataSetTransaction step(db->Session());
    for (int i = 0; i < 50; ++i) ASSERT_NE(Append(*db), 0);
    ASSERT_TRUE(TextFile("TRANS.DAT", "new trans").Save());
    // (On a thread of its own: a load on the writer's thread reads the writer's step.)
    std::thread([this] {
      auto reader = Start(false);
      ASSERT_NE(reader, nullptr);
      EXPECT_EQ(Bookings(*reader), 3);
      EXPECT_EQ(Loaded("TRANS.DAT"), "old trans");
    }).join();
    // Between the commit and the renames the reader reads the step's staged file.
    g_test = this;
    TDataSetTransaction::SetPhaseHook([](const char* phase) {
      if (std::string_view(phase) != "committed") return;
      auto reader = g_test->Start(false);
      if (!reader) return;
      g_readerBookings = Bookings(*reader);
      g_readerTrans = Loaded("TRANS.DAT");
    });
    EXPECT_TRUE(step.Commit()) << step.ErrorText();
    TDataSetTransaction::SetPhaseHook(nullptr);
  }
  db->Buch().ReleaseAll();
  EXPECT_EQ(g_readerBookings, 53);
  EXPECT_EQ(g_readerTrans, "new trans");
}

TEST_F(DataSetSafetyTest, ACommitThatFailsAfterItsPointOfNoReturnCountsAsStored) {
  // SQLite deletes the super-journal (the commit point of a commit over several files),
  // then syncs the directory; that sync fails. COMMIT answers an error, every file is
  // committed: the step finds out from its note and finishes, it never reports "nothing
  // saved" and drops its files.
  FaultVfs::Install();
  bool armed = false;
  int superDeletes = 0;
  FaultVfs::SetHook([&](FaultVfs::Op op, const char* file) {
    if (!armed || op != FaultVfs::Op::kDelete ||
        std::string_view(file).find("-mj") == std::string_view::npos) {
      return SQLITE_OK;
    }
    ++superDeletes;
    std::filesystem::remove(file);
    return SQLITE_IOERR_DIR_FSYNC;
  });
  {
    auto db = Start();
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->Buch().Acquire());
    TDataSetTransaction step(db->Session());
    for (int i = 0; i < 5; ++i) ASSERT_NE(Append(*db), 0);
    // BUCH.DB and KASSIOPA.SET (the note) in the commit: SQLite makes a super-journal.
    ASSERT_TRUE(TextFile("TRANS.DAT", "new trans").Save());
    armed = true;
    EXPECT_TRUE(step.Commit()) << step.ErrorText();
    armed = false;
    db->Buch().ReleaseAll();
  }
  FaultVfs::SetHook({});
  EXPECT_EQ(superDeletes, 1);
  auto db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Bookings(*db), 8);
  EXPECT_EQ(Loaded("TRANS.DAT"), "new trans");
  EXPECT_FALSE(std::filesystem::exists(dir.File("TRANS.DAT~new")));
}

TEST_F(DataSetSafetyTest, SettlingRemovesASuperJournalThatNoJournalNames) {
  dir.WriteFile("KASSIOPA.SET-mj0A1B2C3D", "orphan");
  TStartupReport report;
  auto db = Start(true, &report);
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.File("KASSIOPA.SET-mj0A1B2C3D")));
  EXPECT_NE(report.dataSetLine.find("verworfen KASSIOPA.SET-mj0A1B2C3D"), std::string::npos)
      << report.dataSetLine;
}

TEST_F(DataSetSafetyTest, TheLockNamesTheProgramThatHoldsIt) {
  auto db = Start();
  ASSERT_NE(db, nullptr);
  const std::vector<std::uint8_t> line = dir.ReadFile("KASSIOPA.LCK");
  EXPECT_EQ(std::string(line.begin(), line.end()).rfind("kassiopa-cli (Prozess ", 0), 0u);
  TDatabaseOptions options;
  options.directory = dir.Path();
  TStartupReport report;
  EXPECT_EQ(TDatabase::Start(options, &report), nullptr);
  EXPECT_EQ(report.status, engine::kDirectoryLocked);
  EXPECT_NE(report.fatalText.find("bearbeitet: kassiopa-cli (Prozess"), std::string::npos)
      << report.fatalText;
  db.reset();
  EXPECT_FALSE(std::filesystem::exists(dir.File("KASSIOPA.LCK")));
}

}  // namespace
}  // namespace storetest

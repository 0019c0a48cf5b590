// A clearing run killed at each point of its data-set step: afterwards, started as the
// program starts, the data set holds the CL file, the BG file and the booking marked
// carried out together, or none of them. The run happens in a child process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_handout.h"
#include "payments/disk_clearing.h"
#include "payments/fake_printer.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "support/temp_data_dir.h"

namespace payments {
namespace {

std::unique_ptr<store::TDatabase> Open(const std::filesystem::path& dir, bool create) {
  store::TDatabaseOptions options;
  options.directory = dir;
  options.createMissingTables = create;
  options.makeBuchTable = [](store::TDbEngine& session) {
    return std::make_unique<store::TBookingStore>(session);
  };
  return store::TDatabase::Start(options, nullptr);
}

// Drive A: for every drive dialog, OK for every box.
class DriveA : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest&) override { return platform::IDOK; }
  int RunDialog(platform::DialogRequest& request) override {
    static_cast<DriveChoiceData*>(request.data)->selected = 'A';
    return platform::IDOK;
  }
};

const char* g_killAt = nullptr;

void KillAt(const char* phase) {
  if (g_killAt != nullptr && std::strcmp(phase, g_killAt) == 0) _exit(7);
}

[[noreturn]] void RunChild(const std::filesystem::path& dir, std::int32_t booking,
                           const char* phase) {
  base::SetDataDirectory(dir);
  std::unique_ptr<store::TDatabase> db = Open(dir, false);
  if (!db) _exit(10);
  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  if (!buch.Acquire()) _exit(11);
  paymentstest::FakePrinterSystem printers;
  printers.ChooseLaser();
  DriveA responder;
  platform::ScopedResponder scoped(&responder);
  g_killAt = phase;
  store::TDataSetTransaction::SetPhaseHook(&KillAt);
  ClearingEntry entry;
  entry.booking = booking;
  entry.sender = {37040044, 532013000, "Anna Beispiel", "Commerzbank"};
  entry.transfer = {"Stadtwerke", 50010517, 5407324931, 45.9, "Abschlag"};
  DiskClearingHooks hooks;
  hooks.session = &db->Session();
  hooks.markCarriedOut = [&buch](std::int32_t index) { buch.RecomputeBalances(index); };
  const DiskClearingResult result = RunDiskClearing(platform::kNoWindow, {entry}, hooks);
  _exit(result.stored.size() == 1 ? 0 : 12);
}

class DiskClearingKillTest : public ::testing::TestWithParam<const char*> {
protected:
  DiskClearingKillTest() : m_profile(m_dir.File("win.ini")), m_today(base::TDate{3, 1, 2027}) {
    std::filesystem::create_directory(m_dir.File("floppy"));
    platform::WriteProfileString("Drives", "A", m_dir.File("floppy").string());
    std::unique_ptr<store::TDatabase> db = Open(m_dir.Path(), true);
    EXPECT_TRUE(db);
    auto& buch = static_cast<store::TBookingStore&>(db->Buch());
    EXPECT_TRUE(buch.Acquire());
    store::TBuchRecord due = store::TBookingStore::NewBooking();
    due.KONTO = 0;
    due.DATUM = base::TDate{3, 1, 2027};
    due.BETRAG = -45.9;
    due.AKTION = 2;
    due.EMPFNAME = "Stadtwerke";
    m_booking = buch.AppendWithNewKey(due);
    buch.ReleaseAll();
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  std::int32_t m_booking = 0;
};

TEST_P(DiskClearingKillTest, FileCoverSheetAndMarkedBookingSurviveTogetherOrNotAtAll) {
  const char* phase = GetParam();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunChild(m_dir.Path(), m_booking, phase);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const bool finished = std::strcmp(phase, "none") == 0;
  EXPECT_EQ(WEXITSTATUS(status), finished ? 0 : 7) << phase;

  // The next start settles the step.
  std::unique_ptr<store::TDatabase> db = Open(m_dir.Path(), false);
  ASSERT_TRUE(db);
  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  ASSERT_TRUE(buch.Acquire());
  store::TBuchRecord booking;
  ASSERT_TRUE(buch.ReadByKey(m_booking, booking));
  buch.ReleaseAll();
  const bool marked = booking.AUSGEFUEHRT != 0;
  const bool cl = m_dir.Exists("clearing/CL030127.000");
  const bool bg = m_dir.Exists("clearing/BG030127.000");
  EXPECT_EQ(cl, marked) << phase;
  EXPECT_EQ(bg, marked) << phase;
  EXPECT_EQ(marked, std::strcmp(phase, "staged") != 0) << phase;
  // A file the step never committed is not in the file list.
  const std::optional<std::vector<std::string>> names = ListClearingFiles();
  ASSERT_TRUE(names);
  EXPECT_EQ(names->size(), marked ? 1u : 0u) << phase;
}

INSTANTIATE_TEST_SUITE_P(Phases, DiskClearingKillTest,
                         ::testing::Values("staged", "committed", "renamed", "done", "none"));

}  // namespace
}  // namespace payments

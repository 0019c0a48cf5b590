#include "payments/disk_clearing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/date.h"
#include "payments/clearing_cover_sheet.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_handout.h"
#include "payments/fake_printer.h"
#include "payments/printer_context.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/window_messages.h"
#include "support/counting_beeper.h"
#include "support/golden_file.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace payments {
namespace {

constexpr const char* kError = "Fehler !";

// A data directory, a diskette drive A: mapped to a folder of it, the test printer, a
// pinned Today of 3 January 2027 and a record of the bookings marked carried out.
class DiskClearingTest : public ::testing::Test {
protected:
  DiskClearingTest() : m_profile(m_dir.File("win.ini")), m_today(base::TDate{3, 1, 2027}) {
    std::filesystem::create_directory(Diskette());
    platform::WriteProfileString("Drives", "A", Diskette().string());
    platform::WriteProfileString("Drives", "A.Capacity", "1440K");
    m_system.ChooseLaser();
    ClearingState() = ClearingRunState();
    m_hooks.markCarriedOut = [this](std::int32_t booking) { m_marked.push_back(booking); };
  }
  ~DiskClearingTest() override {
    if (Printer().Dc() != nullptr) Printer().EndPrintJob();
    platform::UnpinTime();
  }

  std::filesystem::path Diskette() const { return m_dir.Path() / "floppy"; }
  std::filesystem::path Clearing(const std::string& name) const {
    return m_dir.Path() / "clearing" / name;
  }
  bool Exists(const std::filesystem::path& path) const { return std::filesystem::exists(path); }

  static ClearingEntry Entry(std::int32_t booking, double senderAccount, double amount,
                             const char* name = "Stadtwerke", double bank = 50010517) {
    ClearingEntry e;
    e.booking = booking;
    e.sender = {37040044, senderAccount, "Anna Beispiel", "Commerzbank Köln"};
    e.transfer = {name, bank, 5407324931, amount, "Abschlag"};
    return e;
  }

  // The user picks drive A: and, as a good user does, has put in an empty diskette.
  void ExpectDriveA(const std::string& suffix) {
    m_responder.ExpectDialog(kDriveDialogResource, platform::IDOK,
                             [this, suffix](platform::DialogRequest& request) {
                               EXPECT_EQ(request.caption, "Clearing - Datei: CL" + suffix);
                               auto* data = static_cast<DriveChoiceData*>(request.data);
                               EXPECT_TRUE(data->existsA);
                               EXPECT_FALSE(data->existsB);
                               EXPECT_EQ(data->selected, 'A');
                               std::filesystem::remove_all(Diskette());
                               std::filesystem::create_directory(Diskette());
                             });
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  paymentstest::FakePrinterSystem m_system;
  testsupport::ScriptedResponder m_responder;
  DiskClearingHooks m_hooks;
  std::vector<std::int32_t> m_marked;
};

TEST_F(DiskClearingTest, EveryChangeOfSenderGivesAFileOfItsOwnAndAllAreStoredWithTheirBookings) {
  ExpectDriveA("030127.000");
  ExpectDriveA("030127.001");
  ExpectDriveA("030127.002");
  const DiskClearingResult result = RunDiskClearing(
      platform::kNoWindow,
      {Entry(11, 100, 1.0), Entry(12, 100, 2.0), Entry(13, 200, 3.0), Entry(14, 100, 4.0)},
      m_hooks);
  EXPECT_EQ(result.stored, (std::vector<std::string>{"030127.000", "030127.001", "030127.002"}));
  EXPECT_EQ(m_marked, (std::vector<std::int32_t>{11, 12, 13, 14}));
  EXPECT_FALSE(result.cancelled);
  for (const char* name : {"CL030127.000", "BG030127.000", "CL030127.002", "BG030127.002"})
    EXPECT_TRUE(Exists(Clearing(name))) << name;
  EXPECT_FALSE(Exists(Clearing("clearing.dta")));

  const std::optional<std::string> first = ReadClearingFile("030127.000");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 128u * 6) << "A, two C records of two blocks, E";
  EXPECT_EQ(first->substr(50, 6), "030127");
  // The diskette holds the last file as dtaus1, byte for byte.
  const std::optional<std::string> last = ReadClearingFile("030127.002");
  const std::vector<std::uint8_t> disk = m_dir.ReadFile("floppy/dtaus1");
  EXPECT_EQ(std::string(disk.begin(), disk.end()), *last);
}

TEST_F(DiskClearingTest, TheNextFileOfADayTakesTheFirstFreeNumber) {
  std::filesystem::create_directory(m_dir.Path() / "clearing");
  m_dir.WriteFile("clearing/CL030127.000", "x");
  m_dir.WriteFile("clearing/BG030127.000", "x");
  m_dir.WriteFile("clearing/BG030127.001", "x");  // a cover sheet whose file was deleted
  ExpectDriveA("030127.002");
  const DiskClearingResult result =
      RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0)}, m_hooks);
  EXPECT_EQ(result.stored, (std::vector<std::string>{"030127.002"}));
}

TEST_F(DiskClearingTest, CancelInTheDriveDialogStoresNothingAndEndsTheRun) {
  m_responder.ExpectDialog(kDriveDialogResource, platform::IDCANCEL);
  const DiskClearingResult result =
      RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0), Entry(2, 200, 2.0)}, m_hooks);
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.stored.empty());
  EXPECT_TRUE(m_marked.empty()) << "both bookings stay due";
  EXPECT_FALSE(Exists(Clearing("CL030127.000")));
  EXPECT_FALSE(Exists(Clearing("BG030127.000")));
}

TEST_F(DiskClearingTest, AFullOrMissingDisketteLeadsBackToTheDriveDialog) {
  m_responder.ExpectDialog(kDriveDialogResource, platform::IDOK,
                           [this](auto&) { m_dir.WriteFile("floppy/alt.txt", "old"); });
  m_responder.ExpectBox(kError, "Die Diskette ist nicht leer, oder nicht formatiert.");
  m_responder.ExpectDialog(kDriveDialogResource, platform::IDOK,
                           [this](auto&) { std::filesystem::remove_all(Diskette()); });
  m_responder.ExpectBox(kError, "Keine (oder eine nicht formatierte) Diskette eingelegt.");
  ExpectDriveA("030127.000");
  const DiskClearingResult result =
      RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0)}, m_hooks);
  EXPECT_EQ(result.stored.size(), 1u);
  EXPECT_EQ(m_marked, (std::vector<std::int32_t>{1}));
}

TEST_F(DiskClearingTest, WithoutADriveOrAPrinterTheBookingsStayDue) {
  platform::DeleteProfileKey("Drives", "A");
  m_responder.ExpectBox(kError, "Kein Diskettenlaufwerk vorhanden. Clearing nicht möglich.");
  RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0)}, m_hooks);
  EXPECT_TRUE(m_marked.empty());

  platform::WriteProfileString("Drives", "A", Diskette().string());
  m_system.reachable = false;
  Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  ExpectDriveA("030127.000");
  m_responder.ExpectBox(kError,
                        "Sie haben keinen Drucker ausgewählt, oder der Zugriff auf den Drucker "
                        "ist fehlgeschlagen.");
  const DiskClearingResult result =
      RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0)}, m_hooks);
  EXPECT_TRUE(result.stored.empty());
  EXPECT_TRUE(m_marked.empty());
  EXPECT_FALSE(Exists(Clearing("CL030127.000"))) << "a file whose bookings stay due is not kept";
}

TEST_F(DiskClearingTest, BadEntriesAreNamedAndStayDueWhileTheOthersGoOut) {
  ClearingEntry missing;
  missing.booking = 9;
  missing.found = false;
  m_responder.ExpectBox(kError, "Interner Fehler: Buchungssatz nicht vorhanden.");
  m_responder.ExpectBox(kError,
                        "Die Überweisung an \"Ohne BLZ\" über 5,00 DM kann nicht in die "
                        "Clearing-Datei geschrieben werden: Beim Empfänger ist keine "
                        "Bankleitzahl angegeben. Sie bleibt fällig.");
  ExpectDriveA("030127.000");
  RunDiskClearing(platform::kNoWindow,
                  {missing, Entry(2, 100, 5.0, "Ohne BLZ", 0), Entry(3, 100, 1.0)}, m_hooks);
  EXPECT_EQ(m_marked, (std::vector<std::int32_t>{3}));
}

TEST_F(DiskClearingTest, AFileTheSumsCannotHoldAnyMoreIsFinishedAndTheNextBegun) {
  std::vector<ClearingEntry> entries;
  for (int i = 0; i < 101; ++i) entries.push_back(Entry(i + 1, 100, 999999999.99));
  ExpectDriveA("030127.000");
  ExpectDriveA("030127.001");
  const DiskClearingResult result = RunDiskClearing(platform::kNoWindow, entries, m_hooks);
  ASSERT_EQ(result.stored.size(), 2u);
  EXPECT_EQ(ReadClearingFile("030127.000")->substr(128 * 201 + 17, 13), "9999999999900");
  EXPECT_EQ(ReadClearingFile("030127.001")->size(), 128u * 4);
  EXPECT_EQ(m_marked.size(), 101u);
}

TEST_F(DiskClearingTest, TheCoverSheetIsPrintedFromItsTextWithTheDayOfPrinting) {
  ExpectDriveA("030127.000");
  RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1234.56), Entry(2, 100, 0.05)}, m_hooks);
  const std::optional<std::string> text = ReadCoverSheetFile("030127.000");
  ASSERT_TRUE(text);
  const std::vector<std::string> lines = CoverSheetLinesOf(*text);
  ASSERT_EQ(lines.size(), 55u) << "28 lines of the bank's copy, 27 of the customer's";
  EXPECT_EQ(lines[1], "Datenträger - Begleitzettel");
  EXPECT_EQ(lines[11], "Anzahl der Überweisungen (Datensätze -C-):       2");
  EXPECT_EQ(lines[13], "Summe DM:" + std::string(21 + 12, ' ') + "1.234,61");
  EXPECT_EQ(lines[14], "Kontrollsumme Kontonummern:" + std::string(3 + 6, ' ') + "10.814.649.862");
  EXPECT_EQ(lines[24], "(Sicherungsdatei beim Absender: CL030127.000)");
  EXPECT_EQ(lines[27], "#page#");
  EXPECT_EQ(lines[52], "(Sicherungsdatei: CL030127.000)");
  EXPECT_MATCHES_GOLDEN("payments", "cover_sheet.draw.golden", m_system.dc.Text());

  // Written again a week later from the file list: the date of that day.
  platform::ScopedToday later(base::TDate{10, 1, 2027});
  ExpectDriveA("030127.000");
  EXPECT_TRUE(HandOutClearingFile(platform::kNoWindow, "030127.000", Printer()));
  EXPECT_NE(m_system.dc.Text().find("\"Datum: 10.01.27\""), std::string::npos);
}

TEST_F(DiskClearingTest, ACoverSheetThatIsMissingIsToldBeforeADisketteIsAskedFor) {
  std::filesystem::create_directory(m_dir.Path() / "clearing");
  const std::string blocks(512, ' ');
  m_dir.WriteFile("clearing/CL030127.000", std::string_view(blocks));
  m_responder.ExpectBox(kError,
                        "Der Begleitzettel zur Clearing - Datei kann nicht gedruckt werden.");
  EXPECT_FALSE(HandOutClearingFile(platform::kNoWindow, "030127.000", Printer()));
  EXPECT_FALSE(Exists(Diskette() / "dtaus1"));
}

TEST(DriveChoiceTest, PreselectsTheLastDriveWhereItExists) {
  struct Case {
    bool a, b;
    char last, want;
  } cases[] = {
      {true, true, 'A', 'A'},  {true, true, 'B', 'B'}, {true, false, 'B', 'A'},
      {false, true, 'A', 'B'}, {false, false, 'A', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.last) + (c.a ? " A" : "") + (c.b ? " B" : ""));
    EXPECT_EQ(PreselectedDrive(c.a, c.b, c.last), c.want);
  }
}

}  // namespace
}  // namespace payments

namespace payments {
namespace {

TEST_F(DiskClearingTest, AFileThatCannotBeStoredLeavesNeitherFileNorMarkedBookings) {
  // A folder where the step writes the new cover sheet: the save fails.
  std::filesystem::create_directories(m_dir.Path() / "clearing" / "BG030127.000~new" / "x");
  ExpectDriveA("030127.000");
  // The run ends there: the second sender's file is not begun.
  m_responder.ExpectBox(kError,
                        "Die Datei BG030127.000 kann nicht geschrieben werden (Datei nicht zu "
                        "öffnen). Die Änderungen wurden nicht gespeichert.\nDie Diskette mit "
                        "der Datei CL030127.000 wurde beschrieben, aber nichts gespeichert: Die "
                        "Überweisungen bleiben fällig. Bitte geben Sie diese Diskette nicht ab.");
  const DiskClearingResult result =
      RunDiskClearing(platform::kNoWindow, {Entry(1, 100, 1.0), Entry(2, 200, 2.0)}, m_hooks);
  EXPECT_TRUE(result.stored.empty());
  EXPECT_TRUE(m_marked.empty());
  EXPECT_FALSE(Exists(Clearing("CL030127.000")));
  EXPECT_FALSE(Exists(Clearing("CL030127.000~new"))) << "the step took its staged file back";
  EXPECT_FALSE(Exists(Clearing("BG030127.000")));
}

}  // namespace
}  // namespace payments

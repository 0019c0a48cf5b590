/*
 * Runs the printer context and the printer selection against a fake printer system, so that no
 * real printer is needed and drawing can be compared as lines of text. The fake device notes
 * document steps and drawing calls in one recording, which the tests search for single lines,
 * compare whole or hold against a golden file. A job runs from BeginPrintJob through NewPage to
 * EndPrintJob. Printer() is one context shared by these tests, so the fixture gives it a known
 * printer first and cleans up afterwards.
 */
#include "payments/printer_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/date.h"
#include "payments/fake_printer.h"
#include "payments/printer_selection.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "safety/login.h"
#include "support/counting_beeper.h"
#include "support/golden_file.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace payments {
namespace {

using paymentstest::FakePrinterSystem;

// Chooses the fake laser printer and fixes date and time, so that page frames come out the same on
// each run. The member order matters: m_dir exists before m_profile takes a file name from it, and
// the profile is redirected before the constructor body chooses a printer.
class PrinterContextTest : public ::testing::Test {
protected:
  PrinterContextTest() : m_profile(m_dir.File("win.ini")), m_today(base::TDate{24, 12, 1996}) {
    m_system.ChooseLaser();
    m_savedUser = safety::CurrentUserRecord();
  }
  // An assertion that fails during a job leaves the shared context holding a device that refers to
  // m_system. The job is ended here, while m_system still exists, so that the reference does not
  // dangle into the next test.
  ~PrinterContextTest() override {
    if (Printer().Dc() != nullptr) Printer().EndPrintJob();
    safety::CurrentUserRecord() = m_savedUser;
    platform::UnpinTime();
  }

  static void SetOwner(std::string name, std::string address) {
    safety::CurrentUserRecord().OwnerName = std::move(name);
    safety::CurrentUserRecord().OwnerAddress = std::move(address);
  }
  std::string Recording() const { return m_system.dc.Text(); }
  int Count(const std::string& line) const {
    const auto& lines = m_system.dc.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  FakePrinterSystem m_system;
  safety::UserRecord m_savedUser;
};

TEST(DeviceEntryTest, SplitsAtTheFirstTwoCommasAndRefusesAMalformedEntry) {
  struct Case {
    const char* entry;
    PrinterName expected;
  };
  // A third comma belongs to the port: "Nadel,EPSON9,COM1:,9600" keeps "COM1:,9600" whole. With
  // fewer than two commas the answer is an empty name, not a partly filled one.
  const Case cases[] = {
      {"Laser 4,LASDRV,LPT1:", {"Laser 4", "LASDRV", "LPT1:"}},
      {"PDF-Datei,PDF,FILE:", {"PDF-Datei", "PDF", "FILE:"}},
      {"Nadel,EPSON9,COM1:,9600", {"Nadel", "EPSON9", "COM1:,9600"}},
      {"Laser 4", {}},
      {"Laser 4,LASDRV", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(ParseDeviceEntry(c.entry), c.expected);
  }
}

TEST_F(PrinterContextTest, TheDefaultPrinterComesFromTheProfileElseFromTheSystem) {
  TPrinterContext context;
  const int made = m_system.devicesMade;
  EXPECT_TRUE(context.LoadDefaultPrinter());
  EXPECT_EQ(context.Chosen(), (PrinterName{"Laser 4", "LASDRV", "LPT1:"}));

  platform::WriteProfileString("windows", "device", "Laser 4");
  EXPECT_FALSE(context.LoadDefaultPrinter());
  EXPECT_TRUE(context.Chosen().Empty());

  // Unlike the malformed entry above, a well-formed one is kept as the choice even when no device
  // can be made for it. The fake looks the name up before it counts, so devicesMade stays put.
  platform::WriteProfileString("windows", "device", "Tinte,INK,LPT2:");
  EXPECT_FALSE(context.LoadDefaultPrinter()) << "a printer the system does not know";
  EXPECT_EQ(context.DeviceName(), "Tinte");
  EXPECT_EQ(m_system.devicesMade, made + 1) << "only the usable choice made a device context";
}

TEST_F(PrinterContextTest, TheDialogListsEveryPortAndPreselectsTheChosenPrinter) {
  // A device with two ports gives two entries, so a list index is not a device index: "LPT2:" of
  // the second device is entry 2.
  m_system.devices = {{"Nadel", "EPSON9,COM1:"}, {"Laser 4", "LASDRV,LPT1:,LPT2:"}};
  // The fake compares device names exactly and makes no device for "LASER 4". The preselection
  // goes by the chosen name, not by whether the printer is usable.
  Printer().ChoosePrinter({"LASER 4", "LASDRV", "lpt2:"});
  TPrinterSelection selection(&m_system, Printer());
  EXPECT_EQ(selection.Entries(),
            (std::vector<std::string>{"Nadel an COM1:", "Laser 4 an LPT1:", "Laser 4 an LPT2:"}));
  EXPECT_EQ(selection.Preselected(), 2) << "case is ignored";
  EXPECT_EQ(selection.PrinterOf(1), (PrinterName{"Laser 4", "LASDRV", "LPT1:"}));
  EXPECT_TRUE(selection.PrinterOf(-1).Empty());

  // An unknown choice falls back to the first entry; without a printer system there is no entry to
  // fall back to, hence -1.
  Printer().ChoosePrinter({"Unbekannt", "X", "Y"});
  EXPECT_EQ(TPrinterSelection(&m_system, Printer()).Preselected(), 0);
  EXPECT_EQ(TPrinterSelection(nullptr, Printer()).Preselected(), -1);
}

TEST_F(PrinterContextTest, OkChoosesTheSelectionAndTellsWhenItCannotBeReached) {
  testsupport::ScriptedResponder responder;
  TPrinterSelection selection(&m_system, Printer());
  EXPECT_TRUE(selection.Ok(0, platform::kNoWindow));
  EXPECT_EQ(platform::GetProfileString("windows", "device"), "Laser 4,LASDRV,LPT1:");
  EXPECT_TRUE(responder.Shown().empty());

  m_system.reachable = false;
  responder.ExpectBox(kPrinterNotReachableCaption, kPrinterNotReachableText);
  EXPECT_FALSE(selection.Ok(0, platform::kNoWindow));
  EXPECT_FALSE(Printer().Usable());
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  EXPECT_EQ(platform::GetProfileString("windows", "device"), "Laser 4,LASDRV,LPT1:")
      << "an unusable choice is not kept for the next start";

  selection.Setup(0, platform::kNoWindow);
  EXPECT_EQ(m_system.setups, std::vector<std::string>{"Laser 4"});
}

TEST_F(PrinterContextTest, AJobIsRefusedWithABeepWhenThePrinterIsUnusableOrAJobIsOpen) {
  TPrinterContext context;
  EXPECT_FALSE(context.BeginPrintJob(platform::kNoWindow, false));
  EXPECT_EQ(context.LastFailure(), PrintFailure::kNotUsable);
  EXPECT_EQ(m_beeps.Count(), 1);

  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
  Printer().PrintAtCell(0, 0, "eins");
  EXPECT_FALSE(Printer().BeginPrintJob(platform::kNoWindow, true));
  EXPECT_EQ(Printer().LastFailure(), PrintFailure::kJobOpen);
  EXPECT_EQ(m_beeps.Count(), 2);
  EXPECT_TRUE(Printer().JobStarted()) << "the open job is not disturbed";
  Printer().PrintAtCell(0, 1, "zwei");
  EXPECT_TRUE(Printer().EndPrintJob());
  // One row down is 47 units at this resolution. The single EndDoc shows that the refused start
  // opened no second document.
  EXPECT_EQ(Count("TextOut 0,47 \"zwei\""), 1);
  EXPECT_EQ(Count("EndDoc"), 1);
}

TEST_F(PrinterContextTest, ConvertsMillimetresAndCellsWithTheDeviceResolution) {
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
  EXPECT_DOUBLE_EQ(Printer().PxPerMmX(), 2362.0 / 200);
  EXPECT_DOUBLE_EQ(Printer().PxPerMmY(), 3390.0 / 287);
  EXPECT_NEAR(Printer().OffsetMmX(), 5.0, 0.01);
  EXPECT_EQ(Printer().BottomLimit(), 3390 - 2 * 47);
  EXPECT_EQ(Printer().LineHeight(), 47);
  EXPECT_EQ(Printer().CharWidth(), 28);
  // Only whole cells count: 2362 / 28 is 84.4 and 3390 / 47 is 72.1, both rounded down.
  EXPECT_EQ(Printer().CharsPerLine(), 84);
  EXPECT_EQ(Printer().LinesPerPage(), 72);
  EXPECT_EQ(Printer().MmToDeviceX(10), 118);
  Printer().SelectLargeFont();
  EXPECT_EQ(Printer().LineHeight(), 94);
  Printer().SelectNormalFont();

  m_system.dc.Clear();
  Printer().PrintAtCell(3, 2, "Zelle");
  Printer().PrintAtMm(25, 15, "Papier");
  Printer().PrintInBoxMm(25, 15, 40, 10, "Ein langer Text");
  Printer().PrintNumberAtMm(5, 5, -1234567.891, 2, true);
  Printer().PrintNumberAtMm(5, 5, 1234.5, 1, false);
  Printer().PrintDateAtMm(5, 5, base::TDate{1, 2, 1996});
  // Millimetres count from the edge of the paper, not of the printable area: 25 mm less the 5 mm
  // offset is 20 mm, times 11.81 gives 236, and 5 mm gives 0. A box keeps its size: 40 mm are 472
  // units, so the right edge is 236 + 472 = 708. Cells start at the printable corner, so column 3
  // is 3 * 28 = 84.
  EXPECT_EQ(m_system.dc.Lines(),
            (std::vector<std::string>{
                "TextOut 84,94 \"Zelle\"",
                "TextOut 236,118 \"Papier\"",
                "DrawText [236,118,708,236] left|top|wordbreak \"Ein langer Text\"",
                "TextOut 0,0 \"-1.234.567,89\"",
                "TextOut 0,0 \"1234,5\"",
                "TextOut 0,0 \"01.02.1996\"",
            }));
  ASSERT_TRUE(Printer().EndPrintJob());
  m_system.dc.Clear();
  Printer().PrintAtMm(25, 15, "nach dem Auftrag");
  Printer().PrintPageHeader();
  EXPECT_TRUE(m_system.dc.Lines().empty()) << "no output outside a job";
}

TEST_F(PrinterContextTest, ThePageFrameCarriesPageNumberTitleDateAndTime) {
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, true));
  Printer().SetPrintTitle("Kontoauszug vom:");
  Printer().PrintAtCell(0, 0, "Seite eins");
  ASSERT_TRUE(Printer().NewPage());
  Printer().PrintAtCell(0, 0, "Seite zwei");
  ASSERT_TRUE(Printer().EndPrintJob()) << "ends and frames the last page";
  // EndPrintJob ends page 2 as NewPage ended page 1, and each ended page moves the number on, so
  // it stands at 3 after two pages.
  EXPECT_EQ(Printer().PageNumber(), 3);
  // The frame shows the 14:05 pinned by ChooseLaser and the date of m_today; without both pins the
  // recording would change from run to run.
  EXPECT_MATCHES_GOLDEN("payments", "page_frame.draw.golden", Recording());
  // 2 mm from the left, right and bottom edges of the printable area, about 9 mm high.
  EXPECT_EQ(Count("Rectangle [24,3261,2338,3366]"), 2);
  EXPECT_EQ(Count("EndPage"), 2);
}

TEST_F(PrinterContextTest, EndPrintJobWithoutNewPageStillFramesTheSinglePage) {
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, true));
  ASSERT_TRUE(Printer().EndPrintJob());
  EXPECT_EQ(Count("EndPage"), 1);
  EXPECT_NE(Recording().find("\"Seite: 1\""), std::string::npos);
  // Ending the job must not begin another page, whose frame would show up here.
  EXPECT_EQ(Recording().find("\"Seite: 2\""), std::string::npos);
}

TEST_F(PrinterContextTest, ThePageHeaderShortensTheAddressFirstThenTheName) {
  // 10 device units a millimetre: cells of 40 units, 24 wide; 80 of them on the page.
  m_system.caps.width = 1920;
  m_system.caps.widthMm = 192;
  m_system.caps.height = 2870;
  m_system.caps.heightMm = 287;
  struct Case {
    std::size_t name;
    std::size_t address;
    std::size_t printedName;
    std::size_t printedAddress;
  };
  // Two cells stay free between name and address. With 30 and 60 the address gets 80 - 30 - 2 = 48
  // cells; 20 + 2 + 58 fills the 80 exactly and loses nothing. A name of 90 is cut to 80 and
  // leaves no room, so no address is drawn at all.
  const Case cases[] = {{30, 60, 30, 48}, {20, 58, 20, 58}, {90, 10, 80, 0}, {30, 0, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.name) + "/" + std::to_string(c.address));
    SetOwner(std::string(c.name, 'N'), std::string(c.address, 'A'));
    ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
    ASSERT_EQ(Printer().CharsPerLine(), 80);
    m_system.dc.Clear();
    Printer().PrintPageHeader();
    std::vector<std::string> expected = {"TextOut 0,0 \"" + std::string(c.printedName, 'N') + "\""};
    if (c.printedAddress > 0) {
      expected.push_back("TextOut " +
                         std::to_string(1920 - 24 * static_cast<int>(c.printedAddress)) + ",0 \"" +
                         std::string(c.printedAddress, 'A') + "\"");
    }
    expected.push_back("Line 0,40 1919,40");
    EXPECT_EQ(m_system.dc.Lines(), expected);
    Printer().EndPrintJob();
  }
}

TEST_F(PrinterContextTest, ThePageHeaderRecording) {
  SetOwner("Erika Mustermann", "Heidestraße 17, 51147 Köln");
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
  Printer().SelectBoldFont();
  Printer().PrintPageHeader();
  ASSERT_TRUE(Printer().EndPrintJob());
  EXPECT_MATCHES_GOLDEN("payments", "page_header.draw.golden", Recording());
}

TEST_F(PrinterContextTest, CancelInTheAbortDialogDropsTheDocument) {
  int opened = 0;
  SetAbortDialogMaker([&opened](platform::WindowHandle) {
    // Cancelling at the second question lets the first NewPage pass and stops the next one.
    // BeginPrintJob opens the dialog but uses up no question.
    return std::make_unique<paymentstest::CancellingAbortDialog>(2, &opened);
  });
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, true));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Printer().NewPage());
  EXPECT_FALSE(Printer().NewPage());
  EXPECT_TRUE(Printer().Aborted());
  EXPECT_FALSE(Printer().JobStarted());
  // The document is already gone, so EndPrintJob just reports the failure; the counts below show
  // that it neither aborts again nor ends the document.
  EXPECT_FALSE(Printer().EndPrintJob());
  EXPECT_EQ(Printer().LastFailure(), PrintFailure::kAborted);
  EXPECT_EQ(Count("AbortDoc"), 1);
  EXPECT_EQ(Count("EndDoc"), 0);
  EXPECT_EQ(Printer().Dc(), nullptr);

  // The next job starts afresh.
  SetAbortDialogMaker({});
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
  EXPECT_FALSE(Printer().Aborted());
  EXPECT_TRUE(Printer().EndPrintJob());
}

TEST_F(PrinterContextTest, AFailedPageOrStartEndsTheJobAndAnswersFalse) {
  m_system.failPage = 2;
  ASSERT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false));
  EXPECT_TRUE(Printer().NewPage());
  // The fake device fails its second EndPage. The context then aborts the document itself, which
  // leaves EndPrintJob nothing to do but answer false.
  EXPECT_FALSE(Printer().NewPage());
  EXPECT_EQ(Printer().LastFailure(), PrintFailure::kOutputFailed);
  EXPECT_FALSE(Printer().EndPrintJob());
  EXPECT_EQ(Count("AbortDoc"), 1);

  m_system.failPage = 0;
  m_system.startFails = true;
  EXPECT_FALSE(Printer().BeginPrintJob(platform::kNoWindow, false));
  EXPECT_EQ(Printer().LastFailure(), PrintFailure::kNotStarted);
  EXPECT_EQ(Printer().Dc(), nullptr);
  // A device destroyed with its document open would leave this note. A refused StartDoc leaves
  // m_open false, and the failed page above was followed by AbortDoc, so neither job does.
  EXPECT_EQ(Count("AbortDoc (device destroyed)"), 0);
  m_system.startFails = false;
  EXPECT_TRUE(Printer().BeginPrintJob(platform::kNoWindow, false)) << "nothing left open";
  EXPECT_TRUE(Printer().EndPrintJob());
}

}  // namespace
}  // namespace payments

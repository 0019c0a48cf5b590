#include "payments/ui/printer_dialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include "payments/pdf_text.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/window_messages.h"
#include "safety/login.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace paymentsui {
namespace {

class PrinterDialogsTest : public ::testing::Test {
protected:
  PrinterDialogsTest()
      : m_profile(m_dir.File("win.ini")),
        m_today(base::TDate{24, 12, 1996}),
        m_previous(payments::SetPrinterSystem(&m_system)) {
    m_system.SetPdfFileChooser([this](const std::filesystem::path& suggested) {
      m_suggested = suggested;
      return m_file;
    });
    m_savedUser = safety::CurrentUserRecord();
    safety::CurrentUserRecord().OwnerName = "Erika Mustermann";
    safety::CurrentUserRecord().OwnerAddress = "Heidestraße 17, 51147 Köln";
  }
  ~PrinterDialogsTest() override {
    if (payments::Printer().Dc() != nullptr) payments::Printer().EndPrintJob();
    payments::SetPrinterSystem(m_previous);
    payments::SetAbortDialogMaker({});
    safety::CurrentUserRecord() = m_savedUser;
  }

  bool ChoosePdf() {
    return payments::Printer().ChoosePrinter({kPdfPrinterName, kPdfDriver, kPdfPort});
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  TQtPrinterSystem m_system{true};
  payments::TPrinterSystem* m_previous;
  std::optional<std::filesystem::path> m_file;
  std::filesystem::path m_suggested;
  safety::UserRecord m_savedUser;
};

TEST_F(PrinterDialogsTest, ThePrinterDialogListsThePdfPrinterAndOkChoosesIt) {
  payments::Printer().ChoosePrinter({});
  payments::TPrinterSelection selection(&m_system, payments::Printer());
  TPrtAuswahlDlg dialog(nullptr, selection);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Druckerauswahl");
  EXPECT_FALSE(dialog.ControlAs<QPushButton>(payments::kIdPrinterSetup)->icon().isNull())
      << "the wrench";
  const int count = dialog.Count(payments::kIdPrinterCombo);
  ASSERT_GE(count, 1);
  EXPECT_EQ(dialog.ItemText(payments::kIdPrinterCombo, count - 1), "PDF-Datei an FILE:");
  EXPECT_EQ(dialog.CurSel(payments::kIdPrinterCombo), 0);

  testsupport::ScriptedResponder responder;
  dialog.SetCurSel(payments::kIdPrinterCombo, count - 1);
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(payments::Printer().Usable());
  EXPECT_EQ(payments::Printer().DeviceName(), "PDF-Datei");
  EXPECT_EQ(platform::GetProfileString("windows", "device"), "PDF-Datei,PDF,FILE:");
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(PrinterDialogsTest, WithoutADesktopPrinterThePdfPrinterIsTheDefault) {
  TQtPrinterSystem pdfOnly(false);
  EXPECT_EQ(pdfOnly.DefaultDevice(), "PDF-Datei,PDF,FILE:");
  payments::SetPrinterSystem(&pdfOnly);
  EXPECT_TRUE(payments::Printer().LoadDefaultPrinter());
  EXPECT_EQ(payments::Printer().DriverName(), "PDF");
  payments::SetPrinterSystem(&m_system);
}

TEST_F(PrinterDialogsTest, ThePdfPrinterWritesA4At600DpiAndItsPagesReadBack) {
  ASSERT_TRUE(ChoosePdf());
  m_file = m_dir.File("auszug.pdf");
  ASSERT_TRUE(payments::Printer().BeginPrintJob(platform::kNoWindow, true));
  EXPECT_EQ(m_suggested, m_dir.File("Kassiopa-1996-12-24-1.pdf"));
  EXPECT_EQ(payments::Printer().DpiX(), 600);
  EXPECT_EQ(payments::Printer().WidthMm(), 200);
  EXPECT_EQ(payments::Printer().HeightMm(), 287);
  EXPECT_NEAR(payments::Printer().OffsetMmX(), 5.0, 0.1);
  EXPECT_NEAR(payments::Printer().OffsetMmY(), 5.0, 0.1);
  payments::Printer().SetPrintTitle("Kontoauszug vom:");
  payments::Printer().PrintPageHeader();
  payments::Printer().PrintAtMm(20, 40, "Erste Seite");
  ASSERT_TRUE(payments::Printer().NewPage());
  payments::Printer().PrintAtMm(20, 40, "Zweite Seite");
  EXPECT_FALSE(std::filesystem::exists(*m_file)) << "written beside its name until it ends";
  ASSERT_TRUE(payments::Printer().EndPrintJob());
  ASSERT_TRUE(std::filesystem::exists(*m_file));
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("auszug.pdf.part")));
  EXPECT_EQ(paymentstest::PdfPageCount(*m_file), 2);
  // "Courier New" is the metric-compatible Liberation Mono of fonts-liberation.
  EXPECT_NE(paymentstest::PdfFonts(*m_file).find("LiberationMono"), std::string::npos)
      << paymentstest::PdfFonts(*m_file);
  const std::string first = paymentstest::PdfPageText(*m_file, 1);
  const std::string second = paymentstest::PdfPageText(*m_file, 2);
  EXPECT_NE(first.find("Erika Mustermann"), std::string::npos) << first;
  EXPECT_NE(first.find("Erste Seite"), std::string::npos) << first;
  EXPECT_NE(first.find("Seite: 1"), std::string::npos) << first;
  EXPECT_NE(second.find("Zweite Seite"), std::string::npos) << second;
  EXPECT_NE(second.find("Seite: 2"), std::string::npos) << second;
  EXPECT_NE(second.find("Kontoauszug vom:"), std::string::npos) << second;
  EXPECT_NE(second.find("24.12.1996"), std::string::npos) << second;

  // The next suggestion does not overwrite it.
  std::filesystem::copy_file(*m_file, m_dir.File("Kassiopa-1996-12-24-1.pdf"));
  EXPECT_EQ(SuggestedPdfFile(m_dir.Path()), m_dir.File("Kassiopa-1996-12-24-2.pdf"));
}

TEST_F(PrinterDialogsTest, NoFileChosenOrACancelledJobLeavesNoPdf) {
  ASSERT_TRUE(ChoosePdf());
  m_file.reset();
  EXPECT_FALSE(payments::Printer().BeginPrintJob(platform::kNoWindow, true));
  EXPECT_EQ(payments::Printer().LastFailure(), payments::PrintFailure::kNotStarted);

  QWidget parent;
  parent.show();
  TPrtAbortDlg* abortDialog = nullptr;
  payments::SetAbortDialogMaker([&](platform::WindowHandle) {
    auto dialog = std::make_unique<TPrtAbortDlg>(&parent);
    abortDialog = dialog.get();
    return dialog;
  });
  m_file = m_dir.File("abbruch.pdf");
  ASSERT_TRUE(payments::Printer().BeginPrintJob(platform::kNoWindow, true));
  ASSERT_NE(abortDialog, nullptr);
  EXPECT_EQ(abortDialog->windowTitle().toStdString(), "\"RALO - Kassiopa\" druckt...");
  EXPECT_TRUE(abortDialog->isVisible());
  EXPECT_EQ(abortDialog->windowModality(), Qt::WindowModal) << "the parent takes no input";
  payments::Printer().PrintAtMm(20, 40, "Seite eins");
  ASSERT_TRUE(payments::Printer().NewPage());
  abortDialog->ControlAs<QPushButton>(platform::IDCANCEL)->click();
  EXPECT_EQ(m_beeps.Count(), 1);
  EXPECT_FALSE(payments::Printer().NewPage());
  EXPECT_FALSE(payments::Printer().EndPrintJob());
  EXPECT_FALSE(std::filesystem::exists(*m_file));
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("abbruch.pdf.part")));
}

// A link planted in the place of the part file is removed, not written through: the file
// it pointed to stays as it was, and the PDF is a plain file of its own.
TEST_F(PrinterDialogsTest, ALinkInThePlaceOfThePartFileIsNotFollowed) {
  testsupport::TempDataDir outside;
  outside.WriteFile("fremd.txt", "fremd");
  ASSERT_TRUE(ChoosePdf());
  m_file = m_dir.File("auszug.pdf");
  std::filesystem::create_symlink(outside.File("fremd.txt"), m_dir.File("auszug.pdf.part"));
  ASSERT_TRUE(payments::Printer().BeginPrintJob(platform::kNoWindow, true));
  payments::Printer().PrintAtMm(20, 40, "Erste Seite");
  ASSERT_TRUE(payments::Printer().EndPrintJob());
  const std::vector<std::uint8_t> foreign = outside.ReadFile("fremd.txt");
  EXPECT_EQ(std::string(foreign.begin(), foreign.end()), "fremd");
  EXPECT_FALSE(std::filesystem::is_symlink(*m_file));
  EXPECT_EQ(paymentstest::PdfPageCount(*m_file), 1);
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::symlink_status(m_dir.File("auszug.pdf.part"))));
}

TEST_F(PrinterDialogsTest, AnUnwritablePdfPathIsToldAndStartsNoJob) {
  ASSERT_TRUE(ChoosePdf());
  m_file = m_dir.File("fehlt") / "auszug.pdf";
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehler",
                      "Die Datei " + m_file->string() + " kann nicht geschrieben werden.");
  EXPECT_FALSE(payments::Printer().BeginPrintJob(platform::kNoWindow, true));
  EXPECT_EQ(payments::Printer().Dc(), nullptr);
  EXPECT_EQ(responder.PendingSteps(), 0u);
}

}  // namespace
}  // namespace paymentsui

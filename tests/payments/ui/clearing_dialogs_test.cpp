#include "payments/ui/clearing_dialogs.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "payments/clearing_cover_sheet.h"
#include "payments/dtaus_file.h"
#include "payments/pdf_text.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/window_messages.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace paymentsui {
namespace {

class ClearingDialogsTest : public ::testing::Test {
protected:
  ClearingDialogsTest()
      : m_profile(m_dir.File("win.ini")),
        m_today(base::TDate{24, 12, 1996}),
        m_previous(payments::SetPrinterSystem(&m_system)) {
    m_system.SetPdfFileChooser([this](const std::filesystem::path&) { return m_file; });
    std::filesystem::create_directory(m_dir.File("clearing"));
  }
  ~ClearingDialogsTest() override {
    if (payments::Printer().Dc() != nullptr) payments::Printer().EndPrintJob();
    payments::SetPrinterSystem(m_previous);
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  TQtPrinterSystem m_system{false};
  payments::TPrinterSystem* m_previous;
  std::filesystem::path m_file;
};

TEST_F(ClearingDialogsTest, TheCoverSheetOnThePdfPrinterHoldsBothCopiesOnOnePage) {
  ASSERT_TRUE(payments::Printer().ChoosePrinter({kPdfPrinterName, kPdfDriver, kPdfPort}));
  m_file = m_dir.File("begleitzettel.pdf");
  payments::TDtausWriter file({37040044, 532013000, "Anna Beispiel", "Commerzbank Köln"});
  file.Add({"Stadtwerke", 50010517, 5407324931, 1234.56, "Abschlag"});
  const std::vector<std::string> lines = payments::CoverSheetLines(file, "241296.000");
  ASSERT_TRUE(payments::PrintCoverSheet(payments::Printer(), platform::kNoWindow, lines,
                                        platform::Today()));
  ASSERT_EQ(paymentstest::PdfPageCount(m_file), 1);
  const std::string text = paymentstest::PdfPageText(m_file, 1);
  const std::size_t bank = text.find("(Ausfertigung für das Institut)");
  const std::size_t stamp = text.find("Stempel und Unterschrift");
  const std::size_t cut = text.find("- hier trennen - hier trennen");
  const std::size_t customer = text.find("(Ausfertigung für den Kunden)");
  ASSERT_NE(bank, std::string::npos) << text;
  ASSERT_NE(customer, std::string::npos) << text;
  EXPECT_LT(bank, stamp);
  EXPECT_LT(stamp, cut);
  EXPECT_LT(cut, customer);
  EXPECT_NE(text.find("Sammelüberweisungsauftrag an Commerzbank Köln"), std::string::npos);
  EXPECT_NE(text.find("1.234,56"), std::string::npos);
  EXPECT_NE(text.find("Datum: 24.12.96"), std::string::npos);
}

TEST_F(ClearingDialogsTest, TheFileListDeletesTheChosenFilesAfterTheQuestion) {
  m_dir.WriteFile("clearing/CL241296.000", std::string_view("a"));
  m_dir.WriteFile("clearing/BG241296.000", std::string_view("b"));
  m_dir.WriteFile("clearing/CL241296.001", std::string_view("c"));
  payments::TClearingFileList list;
  list.Fill(platform::kNoWindow);
  TDateilisteWaehlen dialog(nullptr, list);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Clearingdatei(en) bearbeiten");
  ASSERT_EQ(dialog.Count(payments::kIdFileList), 2);
  EXPECT_EQ(dialog.ItemText(payments::kIdFileList, 0), "CL241296.000");

  // Nothing chosen: a beep and nothing else.
  dialog.ControlAs<QPushButton>(payments::kIdDeleteFiles)->click();
  EXPECT_EQ(m_beeps.Count(), 1);

  testsupport::ScriptedResponder responder;
  responder.ExpectBox("", "Ausgewählte Datei(en) wirklich löschen?", platform::IDNO);
  responder.ExpectBox("", "Ausgewählte Datei(en) wirklich löschen?", platform::IDYES);
  dialog.SetSel(payments::kIdFileList, 0, true);
  dialog.ControlAs<QPushButton>(payments::kIdDeleteFiles)->click();
  EXPECT_TRUE(m_dir.Exists("clearing/CL241296.000")) << "No keeps the files";
  dialog.SetSel(payments::kIdFileList, 0, true);
  dialog.ControlAs<QPushButton>(payments::kIdDeleteFiles)->click();
  EXPECT_FALSE(m_dir.Exists("clearing/CL241296.000"));
  EXPECT_FALSE(m_dir.Exists("clearing/BG241296.000"));
  ASSERT_EQ(dialog.Count(payments::kIdFileList), 1);
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(payments::kIdWriteFiles)->isEnabled());

  std::filesystem::remove(m_dir.File("clearing/CL241296.001"));
  list.Fill(platform::kNoWindow);
  TDateilisteWaehlen empty(nullptr, list);
  empty.open();
  EXPECT_FALSE(empty.ControlAs<QPushButton>(payments::kIdDeleteFiles)->isEnabled());
  EXPECT_FALSE(empty.ControlAs<QPushButton>(payments::kIdWriteFiles)->isEnabled());
}

TEST_F(ClearingDialogsTest, TheDriveDialogGreysAMissingDriveAndAnswersTheCheckedOne) {
  payments::DriveChoiceData data;
  data.existsA = true;
  data.selected = 'A';
  TLaufwerkWaehlen dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Diskettenlaufwerk wählen");
  EXPECT_TRUE(dialog.IsChecked(kIdDriveA));
  EXPECT_FALSE(dialog.ControlAs<QRadioButton>(kIdDriveB)->isEnabled());
  dialog.Check(kIdDriveA, false);
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  EXPECT_TRUE(dialog.isVisible()) << "without a drive OK does nothing";
  dialog.ControlAs<QRadioButton>(kIdDriveA)->click();
  dialog.ControlAs<QPushButton>(platform::IDOK)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(data.selected, 'A');
}

}  // namespace
}  // namespace paymentsui

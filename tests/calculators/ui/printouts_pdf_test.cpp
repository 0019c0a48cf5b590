// The calculators' printouts on the built-in PDF printer, started from their buttons.

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/stream_registry.h"
#include "calculators/ui/asset_dialogs.h"
#include "calculators/ui/credit_dialogs.h"
#include "payments/pdf_text.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/clock.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators::ui {
namespace {

// Sends printing to a printer system of its own whose PDF file chooser answers with a path in the
// temporary directory, so a click on a print button leaves a file whose text the test can read
// back.
class PrintoutsPdfTest : public ::testing::Test {
protected:
  // m_system is declared before m_previous and is therefore already constructed when its address
  // is handed over here.
  PrintoutsPdfTest() : m_previous(payments::SetPrinterSystem(&m_system)) {
    RegisterAssetTypes(base::StreamRegistry());
    // The chooser ignores the path it is given and reads m_pdf at the time of the call.
    m_system.SetPdfFileChooser([this](const std::filesystem::path&) { return m_pdf; });
    payments::Printer().ChoosePrinter(
        {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
  }
  // The body runs before the members are destroyed, so the previous system is back in place while
  // m_system still exists.
  ~PrintoutsPdfTest() override { payments::SetPrinterSystem(m_previous); }

  static void Click(qtplatform::TDialog& dialog, int id) {
    dialog.ControlAs<QAbstractButton>(id)->click();
  }

  testsupport::TempDataDir m_dir;
  platform::ScopedToday m_today{{24, 12, 1996}};
  testsupport::CountingBeeper m_beeps;
  paymentsui::TQtPrinterSystem m_system{false};
  payments::TPrinterSystem* m_previous;
  // Built from m_dir, so it has to stay declared after it.
  std::filesystem::path m_pdf = m_dir.File("druck.pdf");
};

TEST_F(PrintoutsPdfTest, CreditCostsGoToThePdfPrinter) {
  CreditCostsData data;
  data.lender = "Nordbank, Privatkredit";
  // 12 times 860.66 is 10327.92, the sum looked for on the page as 10.327,92 DM.
  data.costs = ComputeCreditCosts(9500.0, 12.0, 860.66, 16.37);
  testsupport::ScriptedResponder responder;
  TCreditCostsDialog dialog(nullptr, data);
  dialog.open();
  Click(dialog, kIdCostsPrint);
  EXPECT_TRUE(responder.Shown().empty());
  ASSERT_TRUE(std::filesystem::exists(m_pdf));
  EXPECT_EQ(paymentstest::PdfPageCount(m_pdf), 1);
  const std::string page = paymentstest::PdfPageText(m_pdf, 1);
  for (const char* text :
       {"Kreditkostenberechnung", "Kreditgeber/Kreditbezeichnung:", "Nordbank, Privatkredit",
        "Zur Verfügung stehender Betrag:", "9.500,00 DM", "10.327,92 DM", "16,37%",
        "Laufzeit in Monaten:"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  }
}

TEST_F(PrintoutsPdfTest, TheSelectedAssetGoesToThePdfPrinter) {
  AssetCollection assets;
  Asset asset;
  asset.Name = "Klavier";
  // Day, month, year: this date is expected on the page as 01.03.90.
  asset.PurchaseDate = {1, 3, 1990};
  asset.PurchasePrice = 8000.0;
  asset.CurrentValue = 9000.0;
  asset.ValueDate = {1, 3, 1995};
  asset.Growth = 5.0;
  asset.Notes = "Flügel, schwarz";
  ASSERT_TRUE(assets.Append(asset));
  // The dialog is handed no collection, so the asset must be saved before the dialog is created.
  ASSERT_TRUE(assets.Save());
  testsupport::ScriptedResponder responder;
  TAssetListDialog dialog(nullptr);
  dialog.open();
  EXPECT_FALSE(dialog.Control(kIdAssetPrint)->isEnabled());
  dialog.SetCurSel(kIdAssetList, 0);
  ASSERT_TRUE(dialog.Control(kIdAssetPrint)->isEnabled());
  Click(dialog, kIdAssetPrint);
  ASSERT_TRUE(std::filesystem::exists(m_pdf));
  const std::string page = paymentstest::PdfPageText(m_pdf, 1);
  for (const char* text : {"Sachwertinformation", "Sachwertbezeichnung/Name:", "Klavier",
                           "01.03.90", "8.000,00 DM", "9.000,00 DM", "5,00 %", "Flügel, schwarz"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  }
}

}  // namespace
}  // namespace calculators::ui

/*
 * Runs the credit cost and asset printouts against a fake printer whose device context records the
 * drawing as text. Tests search that text for labels and German-formatted amounts, then compare it
 * whole with a stored golden file. The fixture pins today's date and picks a laser printer before
 * a test body starts.
 */
#include "calculators/printouts.h"

#include <gtest/gtest.h>

#include <string>

#include "calculators/asset.h"
#include "payments/fake_printer.h"
#include "payments/golden_file.h"
#include "platform/clock.h"
#include "support/counting_beeper.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

class PrintoutsTest : public ::testing::Test {
protected:
  PrintoutsTest() { m_system.ChooseLaser(); }
  ~PrintoutsTest() override {
    // A context that is still set means a job is still open. This body runs before the members are
    // destroyed, so the job ends while the fake printer exists.
    if (payments::Printer().Dc() != nullptr) payments::Printer().EndPrintJob();
    platform::UnpinTime();
  }
  std::string Recording() const { return m_system.dc.Text(); }

  testsupport::TempDataDir m_dir;
  platform::ScopedToday m_today{{24, 12, 1996}};
  testsupport::CountingBeeper m_beeps;
  paymentstest::FakePrinterSystem m_system;
};

TEST_F(PrintoutsTest, CreditCostsPrintOnePageWithTheirLabels) {
  // Twelve rates of 860.66 give 10,327.92; less the payout of 9,500 that leaves costs of 827.92.
  const CreditCosts costs = ComputeCreditCosts(9500.0, 12.0, 860.66, 16.37);
  ASSERT_TRUE(PrintCreditCosts(costs, "Nordbank, Privatkredit", platform::kNoWindow));
  const std::string recording = Recording();
  for (const char* text :
       {"Kreditkostenberechnung", "Kreditgeber/Kreditbezeichnung:", "Nordbank, Privatkredit",
        "Zur Verfügung stehender Betrag:", "10.327,92", "827,92", "Laufzeit in Monaten:"}) {
    EXPECT_NE(recording.find(text), std::string::npos) << text;
  }
  EXPECT_MATCHES_GOLDEN("calculators", "credit_costs.draw.golden", recording);
}

TEST_F(PrintoutsTest, AssetPrintsItsStoredValueInAFramedTable) {
  Asset asset;
  asset.Name = "Klavier";
  asset.PurchaseDate = {1, 3, 1990};
  asset.ValueDate = {1, 3, 1995};
  asset.PurchasePrice = 8000.0;
  asset.CurrentValue = 9000.0;
  asset.Growth = 5.0;
  asset.Notes = "Flügel, schwarz lackiert, gestimmt im Mai";
  ASSERT_TRUE(PrintAsset(asset, platform::kNoWindow));
  const std::string recording = Recording();
  // The value as stored, not grown to today; the date with a two-digit year.
  EXPECT_NE(recording.find("9.000,00 DM"), std::string::npos);
  EXPECT_NE(recording.find("01.03.90"), std::string::npos);
  EXPECT_MATCHES_GOLDEN("calculators", "asset.draw.golden", recording);
}

TEST_F(PrintoutsTest, UnusablePrinterPrintsNothing) {
  // The fixture chose its printer while it could be reached, so the choice is repeated after the
  // flag is cleared.
  m_system.reachable = false;
  payments::Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  EXPECT_FALSE(PrintAsset(Asset(), platform::kNoWindow));
  EXPECT_EQ(m_beeps.Count(), 1);
  EXPECT_TRUE(m_system.dc.Lines().empty());
}

}  // namespace
}  // namespace calculators

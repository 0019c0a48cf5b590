// kassiopa-cli on the calculators' files and through "calc", as the user runs it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/stream_registry.h"
#include "calculators/asset.h"
#include "calculators/credit.h"
#include "calculators/investment.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

class CliCalculatorsTest : public ::testing::Test {
protected:
  CliCalculatorsTest() {
    calculators::RegisterInvestmentTypes(base::StreamRegistry());
    calculators::RegisterCreditTypes(base::StreamRegistry());
    calculators::RegisterAssetTypes(base::StreamRegistry());
  }

  testsupport::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
    return testsupport::RunProgram(kCli, args, m_dir.Path(), input);
  }

  void WriteFiles() {
    calculators::InvestmentList investments = calculators::MakeInvestmentList();
    calculators::Investment investment;
    investment.Name = "Sparkasse Köln";
    investment.Amount = 10000.0;
    ASSERT_TRUE(investments.Append(investment));
    ASSERT_TRUE(investments.Save());

    calculators::CreditList credits = calculators::MakeCreditList();
    calculators::Credit credit;
    credit.Lender = "Nordbank";
    credit.ValueDate = {1, 4, 1996};
    credit.MonthlyRate = 860.66;
    ASSERT_TRUE(credits.Append(credit));
    ASSERT_TRUE(credits.Save());

    calculators::AssetCollection assets;
    calculators::Asset asset;
    asset.Name = "Klavier";
    asset.Notes = "Flügel, schwarz";
    ASSERT_TRUE(assets.Append(asset));
    ASSERT_TRUE(assets.Save());

    calculators::InvestmentConditions investmentOffers(calculators::kInvestmentConditionsFileName);
    investmentOffers.ByInstitution().Version = "Stand 1";
    calculators::InvestmentOffer offer;
    offer.Name = "Alpha Bank";
    investmentOffers.ByInstitution().Insert(std::make_unique<calculators::InvestmentOffer>(offer));
    ASSERT_TRUE(investmentOffers.Save());

    calculators::CreditConditions creditOffers(calculators::kCreditConditionsFileName);
    creditOffers.ByRateAscending().Version = "Stand 2";
    calculators::CreditOffer creditOffer;
    creditOffer.Lender = "Beta Bank";
    creditOffers.ByRateAscending().Insert(std::make_unique<calculators::CreditOffer>(creditOffer));
    ASSERT_TRUE(creditOffers.Save());
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(CliCalculatorsTest, DumpThenWriteReproducesEachFileByteForByte) {
  WriteFiles();
  for (const char* name : {"ANL.DAT", "KRE.DAT", "SACH.DAT", "KSAKDATA.DAT", "KSKKDATA.DAT"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> before = m_dir.ReadFile(name);
    const testsupport::ProgramResult dump = Run({"dump", name});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const testsupport::ProgramResult write = Run({"write", name}, dump.out);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(m_dir.ReadFile(name), before);
  }
  const testsupport::ProgramResult dump = Run({"dump", "KSKKDATA.DAT"});
  EXPECT_NE(dump.out.find("\"ByRate\""), std::string::npos);
  EXPECT_NE(dump.out.find("\"Version\": \"Stand 2\""), std::string::npos) << dump.out;
}

TEST_F(CliCalculatorsTest, ConditionsWithoutTheSecondCollectionAreRefused) {
  WriteFiles();
  std::vector<std::uint8_t> bytes = m_dir.ReadFile("KSAKDATA.DAT");
  bytes.resize(bytes.size() / 2 + 1);
  m_dir.WriteFile("KSAKDATA.DAT", bytes);
  EXPECT_EQ(Run({"dump", "KSAKDATA.DAT"}).exitCode, 2);
}

struct CalcCase {
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;  // a part of standard error
};

TEST_F(CliCalculatorsTest, CalcPrintsTheFieldsAfterTheCalculation) {
  const std::vector<CalcCase> cases = {
      {{"investment", "--anlagebetrag", "10000", "--zinssatz", "5", "--anlagedauer", "18"},
       0,
       "anlagebetrag;zinssatz;endbetrag;anlagedauer\n10000,00;5,00;10762,50;18\n",
       ""},
      {{"investment", "--endbetrag", "20000", "--anlagedauer", "12"},
       0,
       "anlagebetrag;zinssatz;endbetrag;anlagedauer\n;;20000,00;12\n",
       "Anlagerechner: Mit den vorliegenden Informationen"},
      {{"credit", "--darlehensbetrag", "10000", "--nominalzinssatz", "6", "--laufzeit", "12"},
       0,
       "gesamtbetrag;eigenanteil;darlehensbetrag;auszahlungsbetrag;auszahlungssatz;disagio;"
       "nominalzinssatz;laufzeit;rate;effektivzins\n;;10000,00;;;;6,00;12;860,66;\n",
       "Kreditrechner: Mit den vorliegenden Informationen ist es nicht möglich, den Kredit"},
      {{"asset", "--aktueller-wert", "10000", "--wertsteigerung", "5", "--wertdatum", "15.06.1995",
        "--today", "15.06.1996"},
       0,
       "aktueller-wert;wertsteigerung;wertdatum\n10500,00;5,00;15.06.1995\n",
       ""},
      {{"credit", "--laufzeit", "1"}, 2, "", "Fehler: Wenn Sie hier einen Wert angeben möchten"},
      {{"investment", "--zinssatz", "fünf"}, 2, "", "Falsche Zahleneingabe!"},
      {{"investment", "--laufzeit", "12"}, 2, "", "unbekannte Angabe"},
      {{"loan"}, 2, "", "Aufruf:"},
      // Amounts of a million and more: the fields group them twice, the CSV not at all.
      {{"investment", "--anlagebetrag", "1000000", "--zinssatz", "5", "--anlagedauer", "12"},
       0,
       "anlagebetrag;zinssatz;endbetrag;anlagedauer\n1000000,00;5,00;1050000,00;12\n",
       ""},
  };
  for (const CalcCase& test : cases) {
    std::vector<std::string> args = {"calc"};
    args.insert(args.end(), test.args.begin(), test.args.end());
    SCOPED_TRACE(test.args[0] + (test.args.size() > 1 ? " " + test.args[1] : ""));
    const testsupport::ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, test.exitCode) << result.err;
    EXPECT_EQ(result.out, test.out);
    EXPECT_NE(result.err.find(test.err), std::string::npos) << result.err;
  }
}

}  // namespace

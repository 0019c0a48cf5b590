/*
 * Checks the loan calculator from its formulas up to its dialog fields and files. The formula
 * tests run a value forward and let a solver find it again, with tolerances where the search is
 * approximate. The CalculateCredit tests fill numbered fields, script the expected message box
 * beforehand and then read what the calculation wrote back. The file tests save, load and save
 * again, and demand identical bytes.
 */
#include "calculators/credit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/number_parser.h"
#include "base/stream_registry.h"
#include "base/string_table.h"
#include "calculators/calculate_credit.h"
#include "calculators/credit_formulas.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

TEST(CreditFormulasTest, AnnuityAndPresentValueAreInverse) {
  // 10000 × 1.005^12 × 0.005 / (1.005^12 − 1)
  EXPECT_NEAR(AnnuityRate(6.0, 10000.0, 12.0), 860.664, 0.001);
  EXPECT_NEAR(PresentValue(6.0, AnnuityRate(6.0, 10000.0, 12.0), 12.0), 10000.0, 1e-6);
  // At rate 0 the annuity formula would divide 0 by 0, so this case needs plain division: 1200 /
  // 12 = 100.
  EXPECT_DOUBLE_EQ(AnnuityRate(0.0, 1200.0, 12.0), 100.0);
  EXPECT_DOUBLE_EQ(PresentValue(0.0, 100.0, 12.0), 1200.0);
}

TEST(CreditFormulasTest, SolversFindMonthsAndRate) {
  // 860.66 is slightly below the exact 860.664 and would need a little more than 12 months; the
  // solver still has to return whole months.
  EXPECT_EQ(SolveLoanMonths(10000.0, 6.0, 860.66), 12.0);
  EXPECT_EQ(SolveLoanMonths(100000.0, 7.5, AnnuityRate(7.5, 100000.0, 240.0)), 240.0);
  EXPECT_EQ(SolveLoanMonths(1200.0, 0.0, 100.0), 12.0);
  EXPECT_NEAR(SolveNominalRate(10000.0, 860.66, 12.0), 6.0, 0.01);
}

TEST(CreditFormulasTest, EffectiveRateGrowsWithTheDisagio) {
  const double repayment = RepaymentRate(AnnuityRate(6.0, 10000.0, 12.0), 10000.0, 6.0);
  // Paid out in full, the value function's yearly compounding with simple interest inside
  // the year (and its payment at the end) makes 6 % nominal over one year 6.24 %.
  EXPECT_NEAR(EffectiveRate(100.0, repayment, 6.0, 12.0), 6.2394, 0.0001);
  // 95 % paid out costs much more over one year.
  EXPECT_GT(EffectiveRate(95.0, repayment, 6.0, 12.0), 15.0);
}

TEST(CreditFormulasTest, EffectiveSolversInvertEachOther) {
  const double monthly = AnnuityRate(7.0, 50000.0, 120.0);
  // The effective rate is calculated forward once, with 96 % paid out, and then handed to the
  // solvers in place of the value each has to find. The tolerance of 5.0 for the monthly rate is
  // below 1 % of its roughly 580.
  const double effective = EffectiveRate(96.0, RepaymentRate(monthly, 50000.0, 7.0), 7.0, 120.0);
  EXPECT_NEAR(NominalFromEffective(50000.0, 96.0, effective, monthly), 7.0, 0.05);
  EXPECT_NEAR(RateFromEffective(50000.0, 96.0, 120.0, effective), monthly, 5.0);
  // This solver is tested with full payout, so its effective rate is calculated anew; the one
  // above contains the 4 % held back and would lead to another loan.
  EXPECT_NEAR(LoanFromEffective(
                  100.0, 120.0, 7.0,
                  EffectiveRate(100.0, RepaymentRate(monthly, 50000.0, 7.0), 7.0, 120.0), monthly),
              50000.0, 100.0);
  // A target the bisection cannot meet still ends, with the last middle.
  const double unreachable = NominalFromEffective(50000.0, 96.0, 0.5, monthly);
  // The result is held between 0 and the effective target, whatever the last step of the search
  // was.
  EXPECT_GE(unreachable, 0.0);
  EXPECT_LE(unreachable, 0.5);
}

// Reads a field back as a number, so that a rate found by searching can be compared with a
// tolerance instead of as text.
double FieldValue(const testsupport::MapFields& fields, int id) {
  return base::ParseNumber(fields.FieldText(id), 2).value;
}

// One run of the calculator. Fields absent from "given" stay empty, and "shown" names just the
// fields worth checking, so a value missing there is not thereby expected to be empty.
struct CreditCase {
  const char* name;
  std::vector<std::pair<int, std::string>> given;
  int message;  // 0: none
  std::vector<std::pair<int, std::string>> shown;
};

TEST(CalculateCreditTest, PassesDeriveWhatTheyCanAndStopWithTheirMessage) {
  // Derived values stay in the fields even when a message ends the run: 95 % of 10000 gives
  // 9.500,00 and a difference of 500,00 before the calculator reports too little. Twelve rates of
  // 100 repay 1200, less than the loan of 10000. The financing has to satisfy 199 = 200 + 204,
  // which 20000 = 5000 + 9000 does not. In the contradictory quad, 206 becomes 10000 − 9000 =
  // 1.000,00, although 95 % would leave 500. Eight given values count as "all given" only together
  // with 199 and 200.
  const std::vector<CreditCase> cases = {
      {"loan and payout percentage",
       {{202, "10000"}, {205, "95"}},
       kMsgCreditTooLittle,
       {{204, "9.500,00"}, {206, "500,00"}}},
      {"monthly rate",
       {{202, "10000"}, {207, "6"}, {208, "12"}},
       kMsgCreditTooLittle,
       {{209, "860,66"}}},
      {"rate 0 taken as 0.001 %",
       {{202, "1200"}, {207, "0"}, {208, "12"}},
       kMsgCreditTooLittle,
       {{209, "100,00"}}},
      {"rates below the loan", {{202, "10000"}, {208, "12"}, {209, "100"}}, kMsgRatesBelowLoan, {}},
      {"nothing given", {}, kMsgCreditNothingGiven, {}},
      {"financing does not add up",
       {{199, "20000"}, {200, "5000"}, {204, "9000"}},
       kMsgFinancingInconsistent,
       {}},
      {"quad does not add up",
       {{202, "10000"}, {204, "9000"}, {205, "95"}},
       kMsgQuadInconsistent,
       {{206, "1.000,00"}}},
      {"all eight without the financing",
       {{202, "10000"},
        {204, "9500"},
        {205, "95"},
        {206, "500"},
        {207, "6"},
        {208, "12"},
        {209, "860,66"},
        {210, "16"}},
       kMsgCreditTooLittle,
       {}},
      {"all eight with the financing",
       {{199, "10500"},
        {200, "1000"},
        {202, "10000"},
        {204, "9500"},
        {205, "95"},
        {206, "500"},
        {207, "6"},
        {208, "12"},
        {209, "860,66"},
        {210, "16"}},
       kMsgCreditAllGiven,
       {}},
      {"loan from payout and effective rate, paid out in full while s is empty",
       {{204, "10000"}, {207, "6"}, {208, "12"}, {209, "860,66"}, {210, "6,24"}},
       kMsgCreditTooLittle,
       {{202, "9.999,95"}, {205, "100,00"}, {206, "-0,05"}}},
      {"complete from loan, payout percentage, rate and months",
       {{200, "1000"}, {202, "10000"}, {205, "100"}, {207, "6"}, {208, "12"}},
       0,
       {{199, "11.000,00"}, {204, "10.000,00"}, {206, "0,00"}, {209, "860,66"}, {210, "6,24"}}},
  };
  for (const CreditCase& test : cases) {
    SCOPED_TRACE(test.name);
    testsupport::MapFields fields;
    for (const auto& [id, text] : test.given) fields.texts[id] = text;
    testsupport::ScriptedResponder responder;
    // The box opens inside CalculateCredit, so its expectation has to be in place before the call.
    if (test.message != 0) responder.ExpectBox(kCreditCaption, base::StringText(test.message));
    const CreditCalculation result = CalculateCredit(fields);
    // Too few or contradictory values still count as accepted fields; false is left for a field
    // whose own value is refused.
    EXPECT_TRUE(result.fieldsAccepted);
    EXPECT_EQ(result.message, test.message);
    for (const auto& [id, text] : test.shown) EXPECT_EQ(fields.FieldText(id), text) << id;
  }
}

TEST(CalculateCreditTest, FindsNominalRateAndMonthsFromTheEffectiveRate) {
  testsupport::MapFields fields;
  fields.texts = {{199, "10000"}, {200, "0"},      {202, "10000"},
                  {205, "100"},   {209, "860,66"}, {210, "6,24"}};
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(kCreditCaption, base::StringText(kMsgRepaymentInconsistent));
  const CreditCalculation result = CalculateCredit(fields);
  // One digit each for fields 202 and 204 to 210, 1 meaning filled in by the user. The string
  // keeps the state before the calculation, so 207 and 208 stay 0 although both are found. Fields
  // 199 and 200 do not appear in it.
  EXPECT_EQ(result.pattern, "10100011");
  // The found values remain in the fields although the run ends with a message about the
  // repayment.
  EXPECT_NEAR(FieldValue(fields, 207), 6.0, 0.05);
  EXPECT_EQ(fields.FieldText(208), "12");
}

TEST(CalculateCreditTest, RefusedFieldStopsBeforeAnything) {
  const std::vector<std::pair<int, std::string>> refused = {
      {199, "1"}, {200, "-1"}, {205, "0"}, {208, "1"}, {210, "-0,5"}};
  for (const auto& [id, text] : refused) {
    SCOPED_TRACE(id);
    testsupport::MapFields fields;
    fields.texts = {{202, "10000"}, {207, "6"}, {id, text}};
    testsupport::ScriptedResponder responder;
    // The texts differ from field to field, so the box is merely answered here and its caption
    // checked afterwards.
    responder.Answer(platform::IDOK);
    EXPECT_FALSE(CalculateCredit(fields).fieldsAccepted);
    EXPECT_EQ(responder.Last().caption, "Fehler");
    EXPECT_EQ(fields.focused, id);
    // With 208 refused, loan and rate are present and a usable number of months would have given a
    // monthly rate; the empty field shows that nothing was calculated.
    EXPECT_EQ(fields.FieldText(209), "");
  }
}

class CreditFileTest : public ::testing::Test {
protected:
  CreditFileTest() { RegisterCreditTypes(base::StreamRegistry()); }
  testsupport::TempDataDir m_dir;
};

TEST_F(CreditFileTest, ListAndConditionsRoundTripByteForByte) {
  CreditList list = MakeCreditList();
  Credit credit;
  credit.Lender = "Bausparkasse Süd";
  credit.LoanAmount = 10000.0;
  credit.ValueDate = {15, 3, 1995};
  credit.NominalRate = 6.0;
  ASSERT_TRUE(list.Append(credit));
  ASSERT_TRUE(list.Save());
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("KRE.DAT");
  // One item makes 8 + 2 + 340 = 350 bytes. Its type number follows the 8-byte head, low byte
  // first.
  ASSERT_EQ(bytes.size(), 8u + 2 + Credit::kRecordSize);
  EXPECT_EQ(Credit::kRecordSize, 340u);
  EXPECT_EQ(bytes[8] + 256 * bytes[9], 3001);
  CreditList loaded = MakeCreditList();
  ASSERT_EQ(loaded.Load(), ListLoad::kLoaded);
  EXPECT_EQ(loaded.At(0)->Lender, "Bausparkasse Süd");
  EXPECT_EQ(loaded.At(0)->ValueDate, (base::TDate{15, 3, 1995}));
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(m_dir.ReadFile("KRE.DAT"), bytes);

  CreditConditions conditions(kCreditConditionsFileName);
  conditions.ByInstitution().Version = "Stand 3/1995";
  CreditOffer offer;
  offer.Lender = "Nordbank";
  offer.EffectiveRate = 8.9;
  // Each collection takes ownership of what is inserted, so the two orders need separate copies of
  // the same offer.
  conditions.ByInstitution().Insert(std::make_unique<CreditOffer>(offer));
  conditions.ByRateAscending().Insert(std::make_unique<CreditOffer>(offer));
  ASSERT_TRUE(conditions.Save());
  const std::vector<std::uint8_t> offers = m_dir.ReadFile("KSKKDATA.DAT");
  CreditConditions read(kCreditConditionsFileName);
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.ByRateAscending().ItemAt(0)->Lender, "Nordbank");
  ASSERT_TRUE(read.Save());
  EXPECT_EQ(m_dir.ReadFile("KSKKDATA.DAT"), offers);
}

TEST(CreditLineTest, AlignsTheColumns) {
  Credit credit;
  credit.Lender = "Nordbank";
  credit.LoanAmount = 25000.0;
  EXPECT_EQ(CreditLine(credit), std::string(19, ' ') + "25.000,00      Nordbank");
  credit.EffectiveRate = 8.9;
  credit.Months = 60.0;
  // The loan amount set above does not appear in an offer line, which shows the effective rate,
  // the months and the lender.
  EXPECT_EQ(CreditOfferLine(credit),
            std::string(12, ' ') + "8,90 " + std::string(24, ' ') + "60    Nordbank");
}

}  // namespace
}  // namespace calculators

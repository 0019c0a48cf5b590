/*
 * Checks the investment calculator: the interest formulas, the dialog calculation that fills in
 * one missing value of four, and the two kinds of files. The solvers are tested by recovering the
 * inputs of a final amount worked out by hand. CalculateInvestment reads numbered fields, writes
 * its result back into them and reports trouble through a message box, which a test scripts before
 * the call. File tests save, load and save again to show that no byte changes.
 */
#include "calculators/investment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stream_registry.h"
#include "calculators/calculate_investment.h"
#include "calculators/calculator_checks.h"
#include "calculators/investment_formulas.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

TEST(InvestmentFormulasTest, CompoundsWholeYearsAndGivesSimpleInterestForTheRest) {
  // 10000 at 5 %: one year makes 10500, six more months 6/12 × 10500 × 0.05 = 262.50.
  EXPECT_NEAR(FinalAmount(10000.0, 18.0, 5.0), 10762.50, 1e-9);
  // Whole years compound: 10000 × 1.05 × 1.05 = 11025. Less than a year gives simple interest
  // alone, as in the next check, where 10000 × 0.06 × 5/12 = 250.
  EXPECT_NEAR(FinalAmount(10000.0, 24.0, 5.0), 11025.00, 1e-9);
  EXPECT_NEAR(FinalAmount(10000.0, 5.0, 6.0), 10250.00, 1e-9);
}

TEST(InvestmentFormulasTest, SolversFindTheMissingValue) {
  // Amount and rate are compared with a tolerance, while months come back as a whole number and
  // have to match exactly.
  EXPECT_NEAR(SolveAmount(18.0, 5.0, 10762.50), 10000.0, 0.01);
  EXPECT_NEAR(SolveRate(10000.0, 18.0, 10762.50), 5.0, 0.001);
  EXPECT_EQ(SolveMonths(10000.0, 5.0, 10762.50), 18.0);
}

TEST(InvestmentFormulasTest, SolversStopAtTheirBounds) {
  // 200 % a year cannot be found: the bisection runs up against 150.
  EXPECT_NEAR(SolveRate(100.0, 12.0, 300.0), 150.0, 0.001);
  // The search approaches its upper bound without reaching it, so the result is close to 150 and
  // still below.
  EXPECT_LT(SolveRate(100.0, 12.0, 300.0), 150.0);
  // A final amount out of reach within 1000 months gives 1000.
  EXPECT_EQ(SolveMonths(100.0, 1.0, 1e9), 1000.0);
}

struct InvestmentCase {
  const char* name;
  std::vector<std::pair<int, std::string>> given;
  // One digit each for fields 202 to 205, in the order amount, rate, final amount, months; 1 means
  // the user filled it in. "1101" therefore asks for the final amount.
  std::string pattern;
  int field;              // the field written, 0 for none
  std::string fieldText;  // what it shows afterwards
  std::string message;    // the box shown, empty for none
};

TEST(CalculateInvestmentTest, DerivesTheMissingValueOrTellsWhy) {
  // A result at a bound is written, but treated in two ways: growing 100 to 300 in 12 months needs
  // 200 %, and the field shows 150,00 without a message, while months out of reach show 1.000
  // together with one. A final amount equal to the amount leaves no interest to find, so the rate
  // field stays empty and a message tells why.
  const std::vector<InvestmentCase> cases = {
      {"final amount", {{202, "10000"}, {203, "5"}, {205, "18"}}, "1101", 204, "10.762,50", ""},
      {"amount", {{203, "5"}, {204, "10762,50"}, {205, "18"}}, "0111", 202, "10.000,00", ""},
      {"rate", {{202, "10000"}, {204, "10762,50"}, {205, "18"}}, "1011", 203, "5,00", ""},
      {"months", {{202, "10000"}, {203, "5"}, {204, "10762,50"}}, "1110", 205, "18", ""},
      {"rate above 150 %", {{202, "100"}, {204, "300"}, {205, "12"}}, "1011", 203, "150,00", ""},
      {"months out of reach",
       {{202, "100"}, {203, "1"}, {204, "1000000"}},
       "1110",
       205,
       "1.000",
       kMonthsNotConsistentText},
      {"amount and rate missing",
       {{204, "20000"}, {205, "12"}},
       "0011",
       0,
       "",
       kInvestmentTooLittleText},
      {"all given",
       {{202, "10000"}, {203, "5"}, {204, "10762,50"}, {205, "18"}},
       "1111",
       0,
       "",
       kInvestmentAllGivenText},
      {"final equal to the amount",
       {{202, "1000"}, {204, "1000"}, {205, "12"}},
       "1011",
       203,
       "",
       kFinalBelowAmountText},
  };
  for (const InvestmentCase& test : cases) {
    SCOPED_TRACE(test.name);
    testsupport::MapFields fields;
    for (const auto& [id, text] : test.given) fields.texts[id] = text;
    testsupport::ScriptedResponder responder;
    // With no message expected, nothing is scripted for the responder.
    if (!test.message.empty()) responder.ExpectBox(kInvestmentCaption, test.message);
    const InvestmentCalculation result = CalculateInvestment(fields);
    // A message about missing or contradictory values does not make the fields refused; the next
    // test shows what does.
    EXPECT_TRUE(result.fieldsAccepted);
    EXPECT_EQ(result.pattern, test.pattern);
    if (test.field != 0) {
      EXPECT_EQ(fields.FieldText(test.field), test.fieldText);
    }
  }
}

TEST(CalculateInvestmentTest, RefusesAValueThatIsNotAboveZero) {
  testsupport::MapFields fields;
  // Amount, rate and months would be enough for a final amount, so the empty field 204 at the end
  // shows that the zero stopped the calculation.
  fields.texts = {{202, "10000"}, {203, "0"}, {205, "18"}};
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Fehler", kAboveZeroText);
  const InvestmentCalculation result = CalculateInvestment(fields);
  EXPECT_FALSE(result.fieldsAccepted);
  EXPECT_EQ(fields.focused, 203);
  EXPECT_EQ(fields.FieldText(204), "");
}

class InvestmentFileTest : public ::testing::Test {
protected:
  InvestmentFileTest() { RegisterInvestmentTypes(base::StreamRegistry()); }
  testsupport::TempDataDir m_dir;
};

TEST_F(InvestmentFileTest, ListRoundTripsByteForByte) {
  InvestmentList list = MakeInvestmentList();
  EXPECT_EQ(list.Load(), ListLoad::kMissing);
  Investment first;
  first.Name = "Sparkasse Köln";
  first.Amount = 10000.0;
  first.Rate = 5.0;
  first.Months = 18.0;
  ASSERT_TRUE(list.Append(first));
  // An item with nothing set goes into the file as well, to show that empty values come back as
  // empty and not as 0.
  ASSERT_TRUE(list.Append(Investment()));
  ASSERT_TRUE(list.Save());
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("ANL.DAT");
  // Collection head (type, Count, Limit, Delta), then each item's type and 288 bytes.
  ASSERT_EQ(bytes.size(), 8u + 2 * (2 + Investment::kRecordSize));
  // Low bytes come first: type 50, 2 items, limit 100, delta 10, then the first item's type 0x0BC9
  // = 3017.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10),
            (std::vector<std::uint8_t>{50, 0, 2, 0, 100, 0, 10, 0, 0xC9, 0x0B}));

  InvestmentList loaded = MakeInvestmentList();
  ASSERT_EQ(loaded.Load(), ListLoad::kLoaded);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.At(0)->Name, "Sparkasse Köln");
  EXPECT_TRUE(base::IsEmpty(loaded.At(0)->FinalAmount));
  EXPECT_TRUE(base::IsEmpty(loaded.At(1)->Amount));
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(m_dir.ReadFile("ANL.DAT"), bytes);
}

TEST_F(InvestmentFileTest, DamagedListIsEmptyAndNotOverwritten) {
  // The head announces 5 items, but the data ends halfway through the type number of the first.
  const std::vector<std::uint8_t> damaged = {50, 0, 5, 0, 100, 0, 10, 0, 0xC9};
  m_dir.WriteFile("ANL.DAT", damaged);
  InvestmentList list = MakeInvestmentList();
  EXPECT_EQ(list.Load(), ListLoad::kUnreadable);
  EXPECT_EQ(list.Count(), 0);
  ASSERT_TRUE(list.Append(Investment()));
  // The list accepts the new item in memory, but after the failed load it refuses to replace the
  // file.
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(m_dir.ReadFile("ANL.DAT"), damaged);
}

TEST_F(InvestmentFileTest, ConditionsKeepVersionOrderAndBytes) {
  InvestmentConditions conditions(kInvestmentConditionsFileName);
  // Each collection stores a version of its own, so both have to be set.
  conditions.ByInstitution().Version = "Stand 1/1995";
  conditions.ByRateAscending().Version = "Stand 1/1995";
  InvestmentOffer high;
  high.Name = "Zeta Bank";
  high.Rate = 6.5;
  InvestmentOffer low;
  low.Name = "Alpha Bank";
  low.Rate = 4.0;
  // Inserted out of alphabetical order, so that sorting on insert or on load would show. The other
  // collection gets one offer, which gives the two parts of the file different lengths.
  conditions.ByInstitution().Insert(std::make_unique<InvestmentOffer>(high));
  conditions.ByInstitution().Insert(std::make_unique<InvestmentOffer>(low));
  conditions.ByRateAscending().Insert(std::make_unique<InvestmentOffer>(low));
  ASSERT_TRUE(conditions.Save());
  // An item takes 2 + 288 = 290 bytes. With two items the first collection has 845 bytes, with one
  // the second has 555, together 1400.
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("KSAKDATA.DAT");
  // Each collection: type, version (256), Count, Limit, Delta, items, duplicates byte.
  EXPECT_EQ(bytes.size(), (2 + 256 + 6 + 2 * 290 + 1) + (2 + 256 + 6 + 290 + 1));
  EXPECT_EQ(bytes[0] + 256 * bytes[1], 3033);

  InvestmentConditions loaded(kInvestmentConditionsFileName);
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.ByInstitution().Version, "Stand 1/1995");
  ASSERT_EQ(loaded.ByInstitution().Count(), 2);
  // The order of the file, not a sorted one.
  EXPECT_EQ(loaded.ByInstitution().ItemAt(0)->Name, "Zeta Bank");
  EXPECT_EQ(loaded.ByRateAscending().Count(), 1);
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(m_dir.ReadFile("KSAKDATA.DAT"), bytes);
}

TEST_F(InvestmentFileTest, MissingConditionsGiveEmptyLists) {
  InvestmentConditions conditions(kInvestmentConditionsFileName);
  // False covers the missing file; the object stays usable with two empty lists.
  EXPECT_FALSE(conditions.Load());
  EXPECT_EQ(conditions.ByInstitution().Count(), 0);
  EXPECT_EQ(conditions.ByRateAscending().Count(), 0);
}

TEST(InvestmentLineTest, AlignsTheColumns) {
  Investment investment;
  investment.Name = "Sparkasse";
  investment.Amount = 1234.5;
  EXPECT_EQ(InvestmentLine(investment), std::string(20, ' ') + "1.234,50   Sparkasse");
  // An empty amount prints as blanks, not as 0,00.
  investment.Amount = base::EmptyDouble;
  EXPECT_EQ(InvestmentLine(investment), std::string(32, ' ') + "Sparkasse");
  investment.Amount = 5000.0;
  investment.Rate = 4.25;
  investment.Months = 24.0;
  // The columns are rate, months, amount and name, with the numbers aligned to the right.
  EXPECT_EQ(InvestmentOfferLine(investment), std::string(12, ' ') + "4,25 " + std::string(24, ' ') +
                                                 "24 " + std::string(22, ' ') +
                                                 "5.000,00    Sparkasse");
}

}  // namespace
}  // namespace calculators

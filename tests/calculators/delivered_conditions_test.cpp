// The conditions databases as the build delivers them (resources/conditions).

#include <gtest/gtest.h>

#include <filesystem>

#include "base/stream_registry.h"
#include "calculators/credit.h"
#include "calculators/investment.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

// Gives each test its own copies of both databases in a temporary data directory, where Load finds
// them under their usual names. The built files stay untouched.
class DeliveredConditionsTest : public ::testing::Test {
protected:
  DeliveredConditionsTest() {
    RegisterInvestmentTypes(base::StreamRegistry());
    RegisterCreditTypes(base::StreamRegistry());
    const std::filesystem::path built =
        std::filesystem::path(KASSIOPA_BINARY_DIR) / "generated-data" / "conditions";
    for (const char* name : {kInvestmentConditionsFileName, kCreditConditionsFileName}) {
      // copy_file throws when the source is missing, so an undelivered database fails the test
      // here instead of passing as an empty list.
      std::filesystem::copy_file(built / name, m_dir.Path() / name);
    }
  }
  testsupport::TempDataDir m_dir;
};

// Both lists hold the same offers: by institution, and by rate ascending.
template <class Conditions, class Rate, class Name>
void ExpectBothOrders(Conditions& conditions, Rate rate, Name name) {
  ASSERT_GT(conditions.ByInstitution().Count(), 5);
  // The loop below takes its bound from the first list but also indexes the second, so the counts
  // have to be equal before it runs. A failed ASSERT leaves just this helper; the calling test
  // goes on.
  ASSERT_EQ(conditions.ByInstitution().Count(), conditions.ByRateAscending().Count());
  EXPECT_EQ(conditions.ByInstitution().Version, "Stand: Dezember 1996 (Beispielangebote)");
  EXPECT_EQ(conditions.ByRateAscending().Version, conditions.ByInstitution().Version);
  // Starts at 1 to compare each offer with the one before it. Equal neighbours are allowed, since
  // one institution may have several offers and several may share a rate.
  for (int i = 1; i < conditions.ByInstitution().Count(); ++i) {
    EXPECT_LE(name(*conditions.ByInstitution().ItemAt(i - 1)),
              name(*conditions.ByInstitution().ItemAt(i)));
    EXPECT_LE(rate(*conditions.ByRateAscending().ItemAt(i - 1)),
              rate(*conditions.ByRateAscending().ItemAt(i)));
  }
}

TEST_F(DeliveredConditionsTest, InvestmentOffersLoadInBothOrders) {
  InvestmentConditions conditions(kInvestmentConditionsFileName);
  ASSERT_TRUE(conditions.Load());
  // The lambdas pick the sort keys, because investments and credits name these fields differently.
  ExpectBothOrders(
      conditions, [](const Investment& offer) { return offer.Rate; },
      [](const Investment& offer) { return offer.Name; });
  // The final amount is left to the calculator.
  EXPECT_TRUE(base::IsEmpty(conditions.ByInstitution().ItemAt(0)->FinalAmount));
}

TEST_F(DeliveredConditionsTest, CreditOffersCarryTheirEffectiveRate) {
  CreditConditions conditions(kCreditConditionsFileName);
  ASSERT_TRUE(conditions.Load());
  ExpectBothOrders(
      conditions, [](const Credit& offer) { return offer.EffectiveRate; },
      [](const Credit& offer) { return offer.Lender; });
  for (int i = 0; i < conditions.ByInstitution().Count(); ++i) {
    const Credit& offer = *conditions.ByInstitution().ItemAt(i);
    SCOPED_TRACE(offer.Lender);
    // Costs can only raise the effective rate above the nominal one, and without them both may be
    // equal. The upper bound catches slips such as 89 for 8.9.
    EXPECT_GE(offer.EffectiveRate, offer.NominalRate);
    EXPECT_LT(offer.EffectiveRate, 20.0);
  }
}

}  // namespace
}  // namespace calculators

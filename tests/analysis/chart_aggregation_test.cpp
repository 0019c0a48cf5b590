#include "analysis/chart_aggregation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/chart_params.h"
#include "chart_fixture.h"

namespace analysistest {
namespace {

using analysis::ChartItems;

// "label=value" of each item, in order, so a failure shows the whole chart.
std::vector<std::string> Shown(const ChartItems& items) {
  std::vector<std::string> out;
  for (const analysis::ChartItem& item : items) {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", item.Value);
    out.push_back(item.Label + "=" + value + (item.HasSons ? "+" : ""));
  }
  return out;
}

using ChartAggregationTest = ChartTest;

TEST_F(ChartAggregationTest, ShareSumsTheOwnPartAndEachSonsBranchByTheSignAsked) {
  struct Case {
    const char* name;
    base::TDate from, to;
    bool income;
    std::int32_t category;
    std::vector<std::string> items;
    int separated;
  };
  const std::vector<Case> cases = {
      // Lebensmittel: 20 + 5 (the refund is income, 1994 and 1996 lie outside); Auto:
      // its own 30 and Benzin's 40 (the unexecuted -1 does not count).
      {"expenses of Haushalt",
       Day(1, 1, 1995),
       Day(31, 12, 1995),
       false,
       2,
       {"Haushalt=10.00", "Lebensmittel=25.00", "Auto=70.00+"},
       1},
      // The refund on an expense category counts in the income share; no own income,
      // so nothing is drawn apart.
      {"income of Haushalt", Day(1, 1, 1995), Day(31, 12, 1995), true, 2, {"Lebensmittel=3.00"}, 0},
      {"both ends of the period count",
       Day(31, 12, 1995),
       Day(1, 1, 1996),
       false,
       3,
       {"Lebensmittel=12.00"},
       1},
      {"nothing in the period", Day(1, 6, 1995), Day(30, 6, 1995), false, 2, {}, 0},
      {"expenses of Auto",
       Day(1, 1, 1995),
       Day(31, 12, 1995),
       false,
       4,
       {"Auto=30.00", "Benzin=40.00"},
       1},
      {"income of the root",
       Day(1, 1, 1995),
       Day(31, 12, 1995),
       true,
       1,
       {"Haushalt=3.00+", "Gehalt=1100.00"},
       0},
  };
  analysis::TChartAggregation sums(Sources());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto share = sums.Share(c.from, c.to, c.income, c.category);
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(Shown(share->items), c.items);
    EXPECT_EQ(share->separated, c.separated);
  }
  EXPECT_FALSE(sums.Share(Day(1, 1, 1995), Day(31, 12, 1995), false, 99).has_value());
}

TEST_F(ChartAggregationTest, ShareOfALeafCategoryCountsOnlyItsOwnCode) {
  // Lebensmittel has no sons: its own code, not the codes that begin with it.
  analysis::TChartAggregation sums(Sources());
  const auto share = sums.Share(Day(1, 1, 1994), Day(31, 12, 1996), false, 3);
  ASSERT_TRUE(share.has_value());
  EXPECT_EQ(Shown(share->items), (std::vector<std::string>{"Lebensmittel=41.00"}));
}

TEST_F(ChartAggregationTest, ComparisonSumsEachBranchWithItsSignAndKeepsZeroTotals) {
  AddCategory(1, "AC", "Leer", 0);  // 7: no bookings at all
  AddBooking(0, 6, Day(2, 1, 1995), -1000);
  AddBooking(0, 6, Day(3, 1, 1995), -100);
  analysis::TChartAggregation sums(Sources());
  const ChartItems items = sums.Comparison(Day(1, 1, 1995), Day(31, 12, 1995), {2, 6, 7});
  // Haushalt: -10 - 20 + 3 - 5 - 30 - 40; Gehalt: 1000 + 100 - 1000 - 100 nets to 0.
  EXPECT_EQ(Shown(items),
            (std::vector<std::string>{"Haushalt=-102.00+", "Gehalt=0.00", "Leer=0.00"}));
  EXPECT_EQ(items[0].Key, 2);
}

TEST_F(ChartAggregationTest, SplitPartsCountUnderTheirOwnCategories) {
  // A main booking of -50 on Haushalt split into -20 Lebensmittel and -30 Benzin: the
  // parts carry their own categories and count there.
  const std::int32_t main = AddBooking(0, 2, Day(6, 6, 1995), -50);
  for (const auto& [category, amount] : {std::pair{3, -20.0}, std::pair{5, -30.0}}) {
    store::TKatRecord k;
    ASSERT_TRUE(Kat().ReadByKey(category, k));
    store::TBuchRecord part = store::TBookingStore::NewBooking();
    part.KONTO = 0;
    part.DATUM = Day(6, 6, 1995);
    part.BETRAG = amount;
    part.BUCHTYPE = 2;
    part.FATHERINDEX = main;
    part.AUSGEFUEHRT = 1;
    part.KATRECID = category;
    part.KATEGORIE = k.ALPHAINDEX;
    ASSERT_NE(Buch().AppendWithNewKey(part), 0);
  }
  // The main booking of a split keeps the whole amount on its own category, as it is
  // stored; the parts add to their branches.
  analysis::TChartAggregation sums(Sources());
  const auto share = sums.Share(Day(1, 1, 1995), Day(31, 12, 1995), false, 2);
  ASSERT_TRUE(share.has_value());
  EXPECT_EQ(Shown(share->items),
            (std::vector<std::string>{"Haushalt=60.00", "Lebensmittel=45.00", "Auto=100.00+"}));
}

TEST_F(ChartAggregationTest, CourseFollowsAccountBalancesAndCategoryTotalsPointByPoint) {
  analysis::TChartAggregation sums(Sources());
  // 1.1.95 ... 31.3.95 lies in one year: days, 90 points, labels a week apart.
  const analysis::CourseResult course =
      sums.Course(Day(1, 1, 1995), Day(31, 3, 1995), {analysis::kAccountCodeBase + 0, 3});
  ASSERT_EQ(course.steps.points, 90);
  ASSERT_EQ(course.series, 2);
  ASSERT_EQ(course.items.size(), 180u);
  const ChartItems& items = course.items;
  // Account 0 starts with the balance of 28.12.94 (-9); 1.1.95 has -20 and +1000, which
  // belong to the first point.
  EXPECT_EQ(items[0].Label, "01.01.95|Girokonto");
  EXPECT_DOUBLE_EQ(items[0].Value, -9 - 20 + 1000);
  EXPECT_DOUBLE_EQ(items[3].Value, 971);   // 4.1.95
  EXPECT_DOUBLE_EQ(items[4].Value, 961);   // 5.1.95: -10
  EXPECT_DOUBLE_EQ(items[32].Value, 964);  // 2.2.95: +3
  EXPECT_DOUBLE_EQ(items[89].Value, 934);  // 31.3.95: -30 on 3.3.95
  EXPECT_EQ(items[1].Label, "");
  EXPECT_EQ(items[7].Label, "08.01.95");
  // Lebensmittel starts at 0: -20, then the refund.
  EXPECT_EQ(items[90].Label, "01.01.95|Lebensmittel");
  EXPECT_DOUBLE_EQ(items[90].Value, -20);
  EXPECT_DOUBLE_EQ(items[90 + 32].Value, -17);
}

TEST_F(ChartAggregationTest, AnAccountWhoseFirstBookingLiesAfterFromStartsAtZero) {
  store::Account empty = store::NewAccount(store::AccountKind::Cash);
  empty.Name = "Kasse";
  accounts.AddAccount(empty);  // number 2
  AddBooking(2, 6, Day(15, 1, 1995), 70);
  analysis::TChartAggregation sums(Sources());
  const analysis::CourseResult course =
      sums.Course(Day(1, 1, 1995), Day(31, 1, 1995), {analysis::kAccountCodeBase + 2});
  ASSERT_EQ(course.items.size(), 31u);
  EXPECT_DOUBLE_EQ(course.items[13].Value, 0);   // 14.1.
  EXPECT_DOUBLE_EQ(course.items[14].Value, 70);  // 15.1.: the point of its own date
  // The savings account keeps its balance from before the period.
  const analysis::CourseResult savings =
      sums.Course(Day(1, 1, 1995), Day(31, 12, 1995), {analysis::kAccountCodeBase + 1});
  EXPECT_EQ(savings.steps.pointStep, analysis::TimeStep::kWeek);
  EXPECT_DOUBLE_EQ(savings.items.front().Value, 500);
  EXPECT_DOUBLE_EQ(savings.items.back().Value, 600);
}

TEST_F(ChartAggregationTest, SubcategoriesAndGrandparents) {
  analysis::TChartAggregation sums(Sources());
  bool more = true;
  EXPECT_EQ(sums.Subcategories(2, &more), (std::vector<std::int32_t>{3, 4}));
  EXPECT_FALSE(more);
  EXPECT_EQ(sums.GrandparentOf(5), 2);
  EXPECT_EQ(sums.GrandparentOf(3), 1);
  EXPECT_EQ(sums.GrandparentOf(99), 0);
  for (int i = 0; i < 11; ++i) AddCategory(6, "AB" + std::string(1, char('A' + i)), "S", 0);
  EXPECT_EQ(sums.Subcategories(6, &more).size(), 10u);
  EXPECT_TRUE(more);
}

TEST(RemoveEmptyItemsTest, DropsExactZerosAndKeepsTheOrder) {
  analysis::ChartItems items = {
      {1, 0.0, "a", false}, {2, -1.0, "b", false}, {3, 0.0, "c", false}, {4, 1e-9, "d", false}};
  EXPECT_EQ(analysis::RemoveEmptyItems(items), 2u);
  EXPECT_EQ(items[0].Label, "b");
  EXPECT_EQ(items[1].Label, "d");
}

TEST(BranchEndTest, AppendsZWithinTheSixteenCharactersOfTheKey) {
  EXPECT_EQ(analysis::BranchEnd("AB"), "ABZ");
  EXPECT_EQ(analysis::BranchEnd("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
}

}  // namespace
}  // namespace analysistest

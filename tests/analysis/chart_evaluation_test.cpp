/*
 * Runs share, comparison and course charts through TChartEvaluation without opening real windows.
 * The fixture swaps in a window maker that stores each window in a list, so a test can read back
 * what was shown. A test first calls a Show method, which makes the window, then puts a category
 * key into window.info.Key and asks for a drill up or down. Drilling refills the same window, so
 * the checks compare its labels, title and refill count before and after.
 */
#include "analysis/chart_evaluation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "support/scripted_responder.h"

namespace analysistest {
namespace {

// The evaluations with a window maker that keeps every window it made.
class ChartEvaluationTest : public ChartTest {
protected:
  void SetUp() override {
    ChartTest::SetUp();
    // The call hands back the maker that was active, which TearDown needs to put back.
    previous = analysis::SetChartWindowMaker(
        [this](platform::WindowHandle, const analysis::ChartContent& content) {
          windows.push_back(std::make_unique<KeptWindow>(content));
          // The list keeps ownership and the caller gets a bare pointer. Because each window sits
          // behind a unique_ptr, a reference such as *windows[0] stays valid when the list grows.
          return windows.back().get();
        });
  }
  // The installed maker captures this fixture, so it must be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    analysis::SetChartWindowMaker(std::move(previous));
    ChartTest::TearDown();
  }

  static std::vector<std::string> Labels(const KeptWindow& window) {
    std::vector<std::string> out;
    for (const analysis::ChartItem& item : window.picture.Items()) out.push_back(item.Label);
    return out;
  }

  testsupport::ScriptedResponder responder;
  std::vector<std::unique_ptr<KeptWindow>> windows;
  analysis::ChartWindowMaker previous;
};

TEST_F(ChartEvaluationTest, ShareDrillsDownTwoLevelsAndBackUp) {
  analysis::TChartEvaluation charts(Sources());
  ASSERT_TRUE(charts.ShowShareChart(0, nullptr, Day(1, 1, 1995), Day(31, 12, 1995), false, 1));
  ASSERT_EQ(windows.size(), 1u);
  KeptWindow& window = *windows[0];
  EXPECT_EQ(window.shown.caption, "Tortendiagramm");
  EXPECT_EQ(window.shown.kind, analysis::ChartKind::kPie);
  EXPECT_EQ(*window.shown.title, "Anteile im Zweig 'Kategorien' (Ausgaben, 01.01.95 - 31.12.95)");
  // Gehalt has no expenses in the period, so only Haushalt remains under the root.
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Haushalt"}));
  EXPECT_FALSE(window.shown.levelAbove);
  EXPECT_EQ(window.info.Kind, analysis::EvaluationKind::kShare);

  window.info.Key = 2;  // Haushalt, as the window sets it before its request
  charts.DrillDown(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Haushalt", "Lebensmittel", "Auto"}));
  // The first item is Haushalt's own part, and that one slice is drawn apart.
  EXPECT_EQ(window.shown.separated, 1);
  EXPECT_TRUE(window.shown.levelAbove);
  window.info.Key = 4;
  charts.DrillDown(0, window);
  EXPECT_EQ(*window.shown.title, "Anteile im Zweig 'Auto' (Ausgaben, 01.01.95 - 31.12.95)");
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Auto", "Benzin"}));

  window.info.Key = window.picture.Items().front().Key;
  charts.DrillUp(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Haushalt", "Lebensmittel", "Auto"}));
  // The key is not set again here; the second step up still has to reach the root's chart.
  charts.DrillUp(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Haushalt"}));
  EXPECT_EQ(windows.size(), 1u);
  // Two steps down and two up make four refills; the first showing is not counted.
  EXPECT_EQ(window.refills, 4);
}

TEST_F(ChartEvaluationTest, AShareWithoutBookingsSaysSoAndLeavesTheWindowAsItWas) {
  analysis::TChartEvaluation charts(Sources());
  responder.ExpectBox("Fehler", analysis::kTooFewBookingsText, platform::IDOK);
  EXPECT_FALSE(charts.ShowShareChart(0, nullptr, Day(1, 6, 1995), Day(30, 6, 1995), false, 2));
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Exclamation);

  ASSERT_TRUE(charts.ShowShareChart(0, nullptr, Day(1, 1, 1995), Day(31, 12, 1995), false, 2));
  KeptWindow& window = *windows[0];
  // Neither new category has a booking, so drilling into this branch finds nothing to draw.
  const std::int32_t empty = AddCategory(1, "AC", "Leer", 1);
  AddCategory(empty, "ACA", "Leer 2", 0);
  responder.ExpectBox("Fehler", analysis::kTooFewBookingsText, platform::IDOK);
  window.info.Key = empty;
  charts.DrillDown(0, window);
  EXPECT_EQ(window.refills, 0);
  EXPECT_EQ(std::get<analysis::ShareParams>(window.info.Params).fatherIndex, 1);
}

TEST_F(ChartEvaluationTest, ComparisonDrillsDownTwoLevelsAndBackToTheChosenList) {
  analysis::TChartEvaluation charts(Sources());
  ASSERT_TRUE(
      charts.ShowComparisonChart(0, nullptr, Day(1, 1, 1995), Day(31, 12, 1995), {6, 2}, false));
  KeptWindow& window = *windows[0];
  EXPECT_EQ(window.shown.kind, analysis::ChartKind::kBars);
  EXPECT_EQ(window.shown.caption, "Säulendiagramm");
  EXPECT_EQ(*window.shown.title, "Gesamtbuchungen im Vergleich, 01.01.95 - 31.12.95");
  // The items follow the order of the list passed in, {6, 2}, not the order of the keys.
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Gehalt", "Haushalt"}));

  window.info.Key = 2;
  charts.DrillDown(0, window);
  // Unlike the share chart, the comparison lists only the sons, without an item for Haushalt's own
  // bookings.
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Lebensmittel", "Auto"}));
  EXPECT_TRUE(window.shown.levelAbove);
  EXPECT_EQ(window.picture.Kind(), analysis::ChartKind::kBars);
  window.info.Key = 4;
  charts.DrillDown(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Benzin"}));
  EXPECT_EQ(std::get<analysis::ComparisonParams>(window.info.Params).drillLevel, 2);

  // Up from Benzin: the sons of Benzin's grandfather Haushalt.
  window.info.Key = 5;
  charts.DrillUp(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Lebensmittel", "Auto"}));
  window.info.Key = 3;
  // The grandfather of Lebensmittel (3) is the root (1), but the top level returns to the chosen
  // list: Gehalt comes before Haushalt again, as in {6, 2}.
  charts.DrillUp(0, window);
  EXPECT_EQ(Labels(window), (std::vector<std::string>{"Gehalt", "Haushalt"}));
  EXPECT_FALSE(window.shown.levelAbove);
}

TEST_F(ChartEvaluationTest, DrillingIntoMoreThanTenSonsWarnsOnceAndShowsTheFirstTen) {
  // None of the twelve sons has bookings. The comparison keeps zero totals, so they still appear
  // as items, S0 to S9 after the cut at ten.
  for (int i = 0; i < 12; ++i)
    AddCategory(6, "AB" + std::string(1, char('A' + i)), "S" + std::to_string(i), 0);
  analysis::TChartEvaluation charts(Sources());
  ASSERT_TRUE(
      charts.ShowComparisonChart(0, nullptr, Day(1, 1, 1995), Day(31, 12, 1995), {6}, true));
  KeptWindow& window = *windows[0];
  responder.ExpectBox("Fehler", analysis::kTooManySonsText, platform::IDOK);
  window.info.Key = 6;
  charts.DrillDown(0, window);
  EXPECT_EQ(window.picture.Items().size(), 10u);
  EXPECT_EQ(window.picture.Items().back().Label, "S9");
}

TEST_F(ChartEvaluationTest, CourseCountsSeriesTimes256PlusPointsAndOffersNoDrilling) {
  analysis::TChartEvaluation charts(Sources());
  ASSERT_TRUE(
      charts.ShowCourseChart(0, nullptr, Day(1, 1, 1995), Day(31, 12, 1995),
                             {analysis::kAccountCodeBase, 3, analysis::kAccountCodeBase + 1}));
  KeptWindow& window = *windows[0];
  EXPECT_EQ(window.shown.caption, "Liniendiagramm");
  // The series count sits above the low byte and the point count in it: 3 * 256 + 53 = 821. Weekly
  // points from 01.01.95 reach 31.12.95 after 52 steps, which gives 53 points with both ends
  // counted.
  EXPECT_EQ(window.shown.count, 3 * 256 + 53);
  EXPECT_EQ(window.picture.Series(), 3);
  EXPECT_EQ(window.picture.Points(), 53);
  const auto& params = std::get<analysis::CourseParams>(window.info.Params);
  EXPECT_EQ(params.count, 3);
  EXPECT_EQ(params.step, static_cast<std::uint8_t>(analysis::TimeStep::kWeek));
  window.info.Key = 3;
  charts.DrillDown(0, window);
  charts.DrillUp(0, window);
  // Both requests on a course chart leave the window untouched, even with a valid category key
  // set.
  EXPECT_EQ(window.refills, 0);
}

}  // namespace
}  // namespace analysistest

// PLAN_ALG's rules: the fields open for each choice, the start date, and what OK reads.

#include <gtest/gtest.h>

#include "base/empty_values.h"
#include "planning/plan_dialog.h"
#include "planning_fixture.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"

namespace planningtest {
namespace {

using namespace planning::plan_ids;

TEST(PlanDialogTest, FieldsOpenForTheirChoiceOnly) {
  const auto states = [](bool one, bool date) {
    const planning::PlanFieldStates s = planning::PlanFieldsEnabled(one, date);
    return std::tuple{s.list, s.date, s.amount};
  };
  EXPECT_EQ(states(true, true), std::tuple(true, true, false));
  EXPECT_EQ(states(false, true), std::tuple(false, true, false));
  EXPECT_EQ(states(true, false), std::tuple(true, false, true));
  EXPECT_EQ(planning::DefaultPlanDate(Day(3, 5, 2027)), Day(31, 12, 2027));
}

TEST(PlanDialogTest, OkReadsTheChoiceOrRefusesIt) {
  testsupport::ScriptedResponder responder;
  testsupport::MapFields fields;
  fields.texts[kDate] = "30.06.2031";
  fields.texts[kAmount] = "12.500,50";
  planning::SimulationParams params;

  // "ein Konto" without a chosen entry.
  responder.ExpectBox("Fehler", planning::kNoAccountChosenText);
  EXPECT_FALSE(planning::ReadPlanFields(fields, true, std::nullopt, true, params));
  EXPECT_TRUE(base::IsEmpty(params.targetDate));

  ASSERT_TRUE(planning::ReadPlanFields(fields, true, 4, true, params));
  EXPECT_EQ(params.account, 4);
  EXPECT_EQ(params.targetDate, Day(30, 6, 2031));
  EXPECT_TRUE(base::IsEmpty(params.targetAmount));

  ASSERT_TRUE(planning::ReadPlanFields(fields, false, 4, false, params));
  EXPECT_TRUE(base::IsEmptyLong(params.account));
  EXPECT_TRUE(base::IsEmpty(params.targetDate));
  EXPECT_EQ(params.targetAmount, 12500.5);

  // A bad date is told by the date reader and changes nothing.
  fields.texts[kDate] = "31.02.2031";
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(planning::ReadPlanFields(fields, false, std::nullopt, true, params));
  EXPECT_EQ(fields.focused, kDate);
  EXPECT_EQ(params.targetAmount, 12500.5);
}

}  // namespace
}  // namespace planningtest

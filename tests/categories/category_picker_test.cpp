/*
 * Exercises the amount arithmetic behind the category picker, and then the call that opens its
 * dialog. Each accepted category goes through Take, which fills the choice and returns true when
 * the picker should close. In split mode the picker keeps the running rest between calls, so the
 * order of the picks matters; in choice mode the first pick ends it.
 */
#include "categories/category_picker.h"

#include <gtest/gtest.h>

#include "categories/category_node.h"
#include "support/scripted_responder.h"

namespace categoriestest {
namespace {

using categories::CategoryChoice;
using categories::PickerMode;
using categories::TCategoryPickerLogic;

categories::CategoryNode Node(const char* name, std::int32_t index, int sons) {
  categories::CategoryNode n;
  n.Name = name;
  n.Index = index;
  n.Sons = static_cast<std::uint8_t>(sons);
  return n;
}

TEST(CategoryPickerTest, SplitHundredIntoThirtyAndSeventy) {
  TCategoryPickerLogic picker(PickerMode::kSplit, 100.0);
  EXPECT_EQ(picker.Total(), 100.0);
  EXPECT_FALSE(picker.ShowsRest());
  CategoryChoice choice;
  const auto auto_ = Node("Auto", 7, 2);
  // 30 of 100 leaves 70, so the picker stays open and the choice is marked partial, not final.
  EXPECT_FALSE(picker.Take(&auto_, 100.0, 30.0, choice));
  EXPECT_EQ(choice.Name, "Auto");
  EXPECT_EQ(choice.Index, 7);
  EXPECT_EQ(choice.Sons, 2);
  EXPECT_EQ(choice.Amount, 30.0);
  EXPECT_TRUE(choice.Partial);
  EXPECT_FALSE(choice.Final);
  EXPECT_EQ(picker.Total(), 70.0);
  EXPECT_TRUE(picker.ShowsRest());

  const auto bank = Node("Bank", 8, 0);
  EXPECT_TRUE(picker.Take(&bank, 70.0, 70.0, choice));
  EXPECT_EQ(choice.Name, "Bank");
  EXPECT_EQ(choice.Amount, 70.0);
  EXPECT_TRUE(choice.Final);
  EXPECT_TRUE(choice.Partial);  // stays set once a part was taken
}

TEST(CategoryPickerTest, RestsAreWholePfennigAndAnOverdrawnSingleTakesTheTotal) {
  struct Case {
    double total;
    double single;
    bool closes;
    double amount;
    // Total() after the pick: the new rest while the picker stays open, or the unchanged total
    // once it closes.
    double shown;
  };
  // In the last case -5 is greater than -20 in signed order; the pick closes with the whole -20
  // and leaves no rest of -15.
  const Case cases[] = {
      {0.3, 0.1, false, 0.1, 0.2},  // 0.3 - 0.1 leaves 0.20, not 0.19999...
      {70.1, 70.1, true, 70.1, 70.1},
      {50.0, 80.0, true, 50.0, 50.0},  // more than the total: the total, and done
      {-20.0, -5.0, true, -20.0, -20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.single));
    TCategoryPickerLogic picker(PickerMode::kSplit, c.total);
    CategoryChoice choice;
    // No category is passed, as only the amounts matter here; Take must accept nullptr.
    EXPECT_EQ(picker.Take(nullptr, c.total, c.single, choice), c.closes);
    EXPECT_DOUBLE_EQ(choice.Amount, c.amount);
    EXPECT_DOUBLE_EQ(picker.Total(), c.shown);
    EXPECT_EQ(choice.Final, c.closes);
    // Each case uses a fresh picker, so one that closes at its first pick has never taken a part.
    EXPECT_EQ(choice.Partial, !c.closes);
  }
}

TEST(CategoryPickerTest, ChoiceModeClosesAtOnceAndPickCategoryAsksForKatMan) {
  TCategoryPickerLogic picker(PickerMode::kChoice, 0.0);
  CategoryChoice choice;
  const auto zins = Node("Zins", 12, 0);
  EXPECT_TRUE(picker.Take(&zins, 0.0, 0.0, choice));
  EXPECT_EQ(choice.Index, 12);
  EXPECT_TRUE(choice.Final);

  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("Kat_Man", platform::IDOK, [](platform::DialogRequest& request) {
    auto* data = dynamic_cast<categories::CategoryPickerData*>(request.data);
    // Stops the handler before the pointer is used; the assertion returns from this lambda only,
    // not from the test.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mode, PickerMode::kSplit);
    EXPECT_EQ(data->total, 12.5);
    EXPECT_EQ(data->receiver, 77u);
    // data->choice points at the caller's own variable, which is how the 3 reaches picked below.
    data->choice->Index = 3;
  });
  CategoryChoice picked;
  EXPECT_EQ(categories::PickCategory(77, PickerMode::kSplit, 12.5, picked), platform::IDOK);
  EXPECT_EQ(picked.Index, 3);
}

}  // namespace
}  // namespace categoriestest

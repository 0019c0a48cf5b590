/*
 * Checks assets from the dialog to the disk: growing a value to a given day, reading the input
 * fields into an Asset, and keeping a collection of them in SACH.DAT. The day is passed in as a
 * parameter, so results do not depend on the clock. The file tests write into a temporary data
 * directory and compare raw bytes, which ties them to the stored format as well as to the values.
 */
#include "calculators/asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stream_registry.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

constexpr base::TDate kToday{15, 6, 1996};

TEST(GrowAssetValueTest, GrowsByThirtyThreeSixtyDays) {
  struct Case {
    const char* name;
    double value;
    double growth;
    base::TDate valueDate;
    double expected;
    base::TDate today = kToday;
  };
  // Months count 30 days and years 360. From 15.12.1994 to 15.6.1996 are 540 days: the full year
  // makes 10000 into 11000, and the other 180 days add 11000 × 0.10 × 180/360 = 550. A value date
  // after today leaves the value as it is.
  const std::vector<Case> cases = {
      {"one year at 5 %", 10000.0, 5.0, {15, 6, 1995}, 10500.00},
      {"540 days at 10 %", 10000.0, 10.0, {15, 12, 1994}, 11550.00},
      {"growth 0", 10000.0, 0.0, {15, 6, 1990}, 10000.00},
      {"rounded to pfennig", 100.0, 3.0, {15, 5, 1996}, 100.25},
      {"value stated after today", 10000.0, 5.0, {15, 6, 1997}, 10000.00},
      // Beyond the 32767 days of a 16-bit count (about 91 years): each year still grows.
      {"126 years and 353 days", 10000.0, 5.0, {1, 1, 1900}, 4904996.15, {24, 12, 2026}},
      {"96 years and 353 days", 10000.0, 5.0, {1, 1, 1930}, 1134905.50, {24, 12, 2026}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Asset asset;
    asset.CurrentValue = test.value;
    asset.Growth = test.growth;
    asset.ValueDate = test.valueDate;
    GrowAssetValue(asset, test.today);
    EXPECT_DOUBLE_EQ(asset.CurrentValue, test.expected);
    // The value date stays while the value changes, so a second call on the same object would
    // start from the grown amount with the old date.
    EXPECT_EQ(asset.ValueDate, test.valueDate);
  }
}

class AssetFieldsTest : public ::testing::Test {
protected:
  AssetFieldsTest() {
    // Field 103, the current value, is left out on purpose; the first test relies on it being
    // empty.
    fields.texts = {{100, "Klavier"}, {101, "01.03.1996"}, {102, "8000"}, {104, "2"}};
  }
  testsupport::MapFields fields;
  testsupport::ScriptedResponder responder;
  Asset asset;
};

TEST_F(AssetFieldsTest, EmptyCurrentValueTakesPurchasePriceAndDate) {
  ASSERT_TRUE(ReadAssetFields(fields, asset, kToday));
  EXPECT_EQ(asset.Name, "Klavier");
  EXPECT_DOUBLE_EQ(asset.CurrentValue, 8000.0);
  EXPECT_EQ(asset.ValueDate, (base::TDate{1, 3, 1996}));
  // A current value typed in counts as stated today, so the date moves from the purchase day to
  // kToday.
  fields.texts[103] = "8500";
  ASSERT_TRUE(ReadAssetFields(fields, asset, kToday));
  EXPECT_DOUBLE_EQ(asset.CurrentValue, 8500.0);
  EXPECT_EQ(asset.ValueDate, kToday);
}

TEST_F(AssetFieldsTest, RefusesFuturePurchaseAndLongName) {
  fields.texts[101] = "16.06.1996";
  responder.ExpectBox("Fehler", kPurchaseInFutureText);
  EXPECT_FALSE(ReadAssetFields(fields, asset, kToday));
  EXPECT_EQ(fields.focused, 101);
  // A purchase on kToday itself is accepted, so the second refusal comes from the name of 61
  // characters alone.
  fields.texts[101] = "15.06.1996";
  fields.texts[100] = std::string(61, 'x');
  responder.ExpectBox("Fehler", kAssetNameTooLongText);
  EXPECT_FALSE(ReadAssetFields(fields, asset, kToday));
  EXPECT_TRUE(asset.Name.empty());
}

class AssetFileTest : public ::testing::Test {
protected:
  AssetFileTest() { RegisterAssetTypes(base::StreamRegistry()); }
  testsupport::TempDataDir m_dir;
};

TEST_F(AssetFileTest, KeysFollowPositionsAndTheFileRoundTrips) {
  AssetCollection assets;
  EXPECT_EQ(assets.Load(), ListLoad::kMissing);
  for (const char* name : {"Auto", "Klavier", "Uhr"}) {
    Asset asset;
    asset.Name = name;
    asset.Notes = "Notiz zu " + std::string(name);
    ASSERT_TRUE(assets.Append(asset));
  }
  // The remaining items move up and their keys are numbered again from 0, without a gap.
  assets.Remove(0);
  ASSERT_EQ(assets.Count(), 2);
  EXPECT_EQ(assets.ItemAt(0)->Key, 0);
  EXPECT_EQ(assets.ItemAt(1)->Key, 1);
  EXPECT_EQ(assets.ItemAt(1)->Name, "Uhr");
  ASSERT_TRUE(assets.Save());
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("SACH.DAT");
  // An 8-byte head, then a 2-byte type number before each record: 8 + 2 × (2 + 357) = 726.
  ASSERT_EQ(bytes.size(), 8u + 2 * (2 + Asset::kRecordSize));
  EXPECT_EQ(Asset::kRecordSize, 357u);
  EXPECT_EQ(bytes[0] + 256 * bytes[1], 7098);
  AssetCollection loaded;
  ASSERT_EQ(loaded.Load(), ListLoad::kLoaded);
  EXPECT_EQ(loaded.ItemAt(0)->Notes, "Notiz zu Klavier");
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(m_dir.ReadFile("SACH.DAT"), bytes);
}

TEST_F(AssetFileTest, UnreadableFileIsNotOverwritten) {
  // The type number reads 0x1B42 = 6978 instead of 7098, and the data ends after four bytes.
  const std::vector<std::uint8_t> damaged = {0x42, 0x1B, 1, 0};
  m_dir.WriteFile("SACH.DAT", damaged);
  AssetCollection assets;
  EXPECT_EQ(assets.Load(), ListLoad::kUnreadable);
  ASSERT_TRUE(assets.Append(Asset()));
  // After a failed load the list still takes items in memory, but Save refuses, so the user's file
  // survives.
  EXPECT_FALSE(assets.Save());
  EXPECT_EQ(m_dir.ReadFile("SACH.DAT"), damaged);
}

}  // namespace
}  // namespace calculators

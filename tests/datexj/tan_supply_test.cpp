// The TANs of the transfers: at least two in the list, the first one taken and gone from
// the file at once, given back to its place when the bank cannot have taken it.

#include "datexj/tan_supply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datexj/tan_file.h"
#include "datexj/tan_list.h"
#include "store/data_set_transaction.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"
#include "tan_test_helper.h"

namespace datexj {
namespace {

using tantest::ContentOf;
using tantest::Giro4711;
using tantest::PutTanFile;

std::vector<std::string> TansOnDisk() {
  return FindTanFile(Giro4711()).content.tans;
}

TEST(TanSupplyTest, ATransferTakesTheFirstOfAtLeastTwoTans) {
  testsupport::TempDataDir dir;
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222", "333333"})));
  EXPECT_TRUE(HasTansForTransfer(Giro4711()));
  TakenTan taken;
  ASSERT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kTaken);
  EXPECT_EQ(taken.tan, "111111");
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"222222", "333333"}));

  // Exactly two: still enough.
  ASSERT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kTaken);
  EXPECT_EQ(taken.tan, "222222");
  // One left: not enough, and the last one stays.
  EXPECT_FALSE(HasTansForTransfer(Giro4711()));
  EXPECT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kNotEnough);
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"333333"}));
}

TEST(TanSupplyTest, NoListOrADamagedOneGivesNoTan) {
  testsupport::TempDataDir dir;
  TakenTan taken;
  EXPECT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kNotEnough);
  EXPECT_EQ(TakeNextTan(tantest::AccountWith(0, 10020030), taken), TakeResult::kNotEnough);
  std::vector<std::uint8_t> damaged = EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222"}));
  damaged.pop_back();
  PutTanFile(dir, 0, damaged);
  std::string error;
  EXPECT_EQ(TakeNextTan(Giro4711(), taken, &error), TakeResult::kDamaged);
  EXPECT_EQ(error,
            "Die Transaktionsnummernliste KTO_TAN\\KontoTan.000 ist beschädigt: die Datei endet "
            "vorzeitig (Transaktionsnummer 2).");
  EXPECT_EQ(dir.ReadFile(tantest::TanFileName(0)), damaged);
}

TEST(TanSupplyTest, AGivenBackTanReturnsToItsPlaceOnce) {
  testsupport::TempDataDir dir;
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222", "333333"})));
  TakenTan taken;
  ASSERT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kTaken);
  ASSERT_TRUE(GiveBackTan(Giro4711(), taken));
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"111111", "222222", "333333"}));
  ASSERT_TRUE(GiveBackTan(Giro4711(), taken));  // there already: not twice
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"111111", "222222", "333333"}));
  std::string error;
  EXPECT_FALSE(GiveBackTan(Giro4711(), TakenTan{"12a456", 0}, &error));
  EXPECT_EQ(error, kTanFormatText);
}

TEST(TanSupplyTest, ATakeInsideAStepThatIsNotStoredLeavesTheTan) {
  testsupport::TempDataDir dir;
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222"})));
  {
    store::TDataSetTransaction step;
    TakenTan taken;
    ASSERT_EQ(TakeNextTan(Giro4711(), taken), TakeResult::kTaken);
    // The booking's part of the step fails: neither is stored.
  }
  EXPECT_EQ(TansOnDisk(), (std::vector<std::string>{"111111", "222222"}));
}

TEST(TanSupplyTest, TooFewTansAreToldInTheAttentionBox) {
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Achtung",
                      "Nicht genügend TANn vorhanden, Buchung per Datex-J nicht möglich.",
                      platform::IDOK);
  ShowNotEnoughTans();
  EXPECT_EQ(responder.Shown().at(0).icon, platform::BoxIcon::Exclamation);
}

}  // namespace
}  // namespace datexj

#include "datexj/learning_mode_rules.h"

#include <gtest/gtest.h>

#include "base/checks.h"

namespace datexj {
namespace {

LearnedProcedures Learned(const std::array<std::string, 5>& texts) {
  LearnedProcedures list;
  list.entries.push_back({texts});
  return list;
}

TEST(LearningModeRules, OverviewLinesAndTheDialogueOfferedFirst) {
  const LearnedProcedures list = Learned({"10020030x", "y", "", "z", ""});
  const auto lines = DatexJOverview({{"Giro", 10020030}, {"Spar", 50010060}}, list);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Text(), " Giro\t ja\t ja\t ja");
  EXPECT_EQ(lines[1].Text(), " Spar\tnein\tnein\tnein");

  struct Case {
    std::array<std::string, 5> texts;
    std::array<bool, 3> enabled;
    int selected;
  };
  const Case cases[] = {
      {{"10020030", "", "", "", ""}, {true, false, false}, 1},
      {{"10020030x", "", "", "", ""}, {true, true, false}, 2},
      {{"10020030x", "y", "", "", ""}, {true, true, true}, 3},
      {{"99999999x", "y", "", "", ""}, {true, false, false}, 1},  // another bank
  };
  for (const Case& c : cases) {
    const LearnChoice choice = LearnChoiceFor(Learned(c.texts), "10020030");
    EXPECT_EQ(choice.enabled, c.enabled) << c.texts[0];
    EXPECT_EQ(choice.selected, c.selected) << c.texts[0];
  }
}

TEST(LearningModeRules, TestTransferFieldsAndChecks) {
  TransferRecord r = DefaultTestTransfer("NoName", "Bank", 10020030, 4711, 2);
  r.amount = 12.34;
  TestTransferInput in = TestTransferFields(r);
  EXPECT_EQ(in.amountDm, "12");
  EXPECT_EQ(in.amountPf, "34");
  EXPECT_EQ(in.senderAccount, "4711");
  TestTransferCheck check = CheckTestTransfer(in, r);
  ASSERT_TRUE(check.record) << check.message;
  EXPECT_EQ(*check.record, r);

  struct Case {
    void (*spoil)(TestTransferInput&);
    int field;
    std::string message;
  };
  const Case cases[] = {
      {[](TestTransferInput& i) { i.recipientBankCode = "1234567"; }, 665, kBankCodeRuleText},
      {[](TestTransferInput& i) { i.senderBankCode = "abc"; }, 662,
       "Hier ist nur eine positive ganze Zahl zulässig."},
      {[](TestTransferInput& i) { i.recipientName.clear(); }, 667, base::MissingInputText()},
      {[](TestTransferInput& i) { i.amountPf = "100"; }, 669,
       "Als Pfennigbetrag ist nur eine Zahl von 0 bis 99 zulässig."},
      {[](TestTransferInput& i) { i.recipientAccount.clear(); }, 664, base::MissingInputText()},
  };
  for (const Case& c : cases) {
    TestTransferInput bad = in;
    c.spoil(bad);
    check = CheckTestTransfer(bad, r);
    EXPECT_FALSE(check.record);
    EXPECT_EQ(check.field, c.field);
    EXPECT_EQ(check.message, c.message);
  }
  in.senderBank.clear();
  in.purpose.clear();
  EXPECT_TRUE(CheckTestTransfer(in, r).record) << "bank names and purpose may be empty";
}

}  // namespace
}  // namespace datexj

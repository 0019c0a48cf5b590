#include "recipients/bank_lookup.h"

#include <string>
#include <vector>

#include "recipient_fixture.h"
#include "recipients/recipient_dialogs.h"
#include "store/blz_table.h"
#include "support/scripted_responder.h"

namespace recipientstest {
namespace {

using recipients::BankOrder;
using recipients::TBankLookup;

class BankLookupTest : public RecipientTest {
protected:
  void SetUp() override {
    RecipientTest::SetUp();
    // Four banks in code order and, in the same records, in name order.
    const std::vector<std::pair<std::string, std::string>> byCode = {
        {"10000000", "Bundesbank Berlin"},
        {"37050198", "Sparkasse KölnBonn"},
        {"37069520", "Volksbank Köln"},
        {"50010517", "ING-DiBa"}};
    const std::vector<std::pair<std::string, std::string>> byName = {
        {"10000000", "Bundesbank Berlin"},
        {"50010517", "ING-DiBa"},
        {"37050198", "Sparkasse KölnBonn"},
        {"37069520", "Volksbank Köln"}};
    ASSERT_TRUE(database->Blz().Acquire());
    for (std::size_t i = 0; i < byCode.size(); ++i) {
      store::TBlzRecord r;
      r.BLZ1 = byCode[i].first;
      r.NAME1 = byCode[i].second;
      r.BLZ2 = byName[i].first;
      r.NAME2 = byName[i].second;
      ASSERT_EQ(database->Blz().AppendWithNewKey(r), static_cast<std::int32_t>(i + 1));
    }
    database->Blz().Release();
  }
};

TEST_F(BankLookupTest, ListsEveryRecordInBothOrders) {
  TBankLookup lookup(database->Blz());
  ASSERT_TRUE(lookup.Open());
  EXPECT_TRUE(database->Blz().IsOpen());
  ASSERT_EQ(lookup.Count(), 4);
  EXPECT_EQ(lookup.Line(1, BankOrder::kByCode).code, "37050198");
  EXPECT_EQ(lookup.Line(1, BankOrder::kByName).name, "ING-DiBa");
  EXPECT_EQ(lookup.Line(4, BankOrder::kByName).name, "???");
  const recipients::BankChoice choice = lookup.Choice(2, BankOrder::kByName);
  EXPECT_EQ(choice.code, 37050198.0);
  EXPECT_EQ(choice.name, "Sparkasse KölnBonn");
}

TEST_F(BankLookupTest, TypingFindsTheFirstRecordAtOrAfterTheText) {
  TBankLookup lookup(database->Blz());
  ASSERT_TRUE(lookup.Open());
  struct Case {
    BankOrder order;
    const char* typed;
    int line;
  };
  const Case cases[] = {
      {BankOrder::kByCode, "3705", 1},      // a prefix: the first bank with it
      {BankOrder::kByCode, "37050198", 1},  // exact
      {BankOrder::kByCode, "3706", 2},      // none with it: the next higher
      {BankOrder::kByCode, "9", 3},         // beyond the last: the last
      {BankOrder::kByCode, "", 0},
      {BankOrder::kByName, "spark", 2},  // names in upper case, the order ignores case
      {BankOrder::kByName, "i", 1},
      {BankOrder::kByName, "Zz", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(lookup.Search(c.typed, c.order), c.line);
  }
  EXPECT_EQ(recipients::UpperCase("köln straße"), "KÖLN STRAßE");
}

TEST_F(BankLookupTest, LookUpBankCodeAsksForBlzdbAndHandsBackItsChoice) {
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("BLZDB", platform::IDOK, [](platform::DialogRequest& r) {
    EXPECT_EQ(r.caption, "Bankleitzahl - Datenbank");
    static_cast<recipients::BankLookupData*>(r.data)->choice = {37069520.0, "Volksbank Köln"};
  });
  recipients::BankChoice bank;
  ASSERT_TRUE(recipients::LookUpBankCode(platform::kNoWindow, bank));
  EXPECT_EQ(bank.code, 37069520.0);
  responder.ExpectDialog("BLZDB", platform::IDCANCEL);
  recipients::BankChoice none;
  EXPECT_FALSE(recipients::LookUpBankCode(platform::kNoWindow, none));
  EXPECT_EQ(none.code, 0.0);
}

}  // namespace
}  // namespace recipientstest

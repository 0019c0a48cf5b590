// The interest page "KONTO_ZNS" and the fee page "KONTO_GEB": sections, tiers, days,
// categories and close checks.

#include <gtest/gtest.h>

#include <string>

#include "base/empty_values.h"
#include "base/periods.h"
#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/category.h"
#include "ledger/accounts/fee_page.h"
#include "ledger/accounts/general_page.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/interest_page.h"
#include "platform/window_messages.h"
#include "store/runtime_error.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

using store::AccountKind;
namespace zid = ledger::interest_id;
namespace gid = ledger::fee_id;
namespace page = ledger::page_id;

int Amount(int tier) {
  return zid::kAmountZero + tier;
}
int Rate(int tier) {
  return zid::kRateZero + tier;
}

class InterestPageTest : public AccountDataTest {
protected:
  ledger::TAccountInterestPage& Open(AccountKind kind, std::int16_t period = 3) {
    account = store::NewAccount(kind);
    account.InterestPeriod = period;
    page = std::make_unique<ledger::TAccountInterestPage>(account, *kat);
    page->Setup(view);
    view.Type(Rate(0), "0,5");
    if (kind == AccountKind::Current) {
      view.Type(Amount(-1), "5.000,00");
      view.Type(Rate(-1), "11,5");
      view.Type(Rate(-2), "15");
    }
    return *page;
  }

  store::Account account;
  std::unique_ptr<ledger::TAccountInterestPage> page;
  MapPageView view;
};

TEST_F(InterestPageTest, TiersMustAscend) {
  testsupport::ScriptedResponder responder;
  Open(AccountKind::Savings);
  view.Type(Amount(1), "5.000,00");
  view.Type(Rate(1), "2");
  view.Type(Amount(2), "1.000,00");
  view.Type(Rate(2), "3");
  responder.ExpectBox(ledger::kErrorCaption, ledger::kAscendingText);
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), Amount(2));

  // A tier left empty is skipped: the next one compares with the last filled one.
  view.Type(Amount(2), "");
  view.Type(Rate(2), "");
  view.Type(Amount(3), "10.000,00");
  view.Type(Rate(3), "3");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.Tier(0), (store::InterestTier{0.0, 0.5}));
  EXPECT_EQ(account.Tier(1), (store::InterestTier{5000.0, 2.0}));
  EXPECT_TRUE(base::IsEmpty(account.Tier(2).Amount));
  EXPECT_TRUE(base::IsEmpty(account.Tier(2).Rate));
  EXPECT_EQ(account.Tier(3), (store::InterestTier{10000.0, 3.0}));
}

TEST_F(InterestPageTest, CreditLimitIsStoredNegativeAndShownAsTyped) {
  Open(AccountKind::Current);
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.Tier(-1), (store::InterestTier{-5000.0, 11.5}));
  EXPECT_TRUE(base::IsEmpty(account.Tier(-2).Amount));
  EXPECT_EQ(account.Tier(-2).Rate, 15.0);

  MapPageView again;
  ledger::TAccountInterestPage(account, *kat).Setup(again);
  EXPECT_EQ(again.FieldText(Amount(-1)), "5.000,00");
  EXPECT_EQ(again.FieldText(Rate(-1)), "11,50");
  EXPECT_EQ(again.FieldText(Amount(0)), "0,00");
  EXPECT_FALSE(again.Enabled(Amount(0)));
  EXPECT_FALSE(again.Shown(Amount(-2)));
  EXPECT_TRUE(again.Enabled(Rate(-2)));
  EXPECT_TRUE(again.Enabled(zid::kDebitCategory));
}

TEST_F(InterestPageTest, AmountAndRateOfATierGoTogether) {
  struct Case {
    AccountKind kind;
    int tier;
    const char* amount;
    const char* rate;
    const char* text;
    int focus;
  };
  const Case cases[] = {
      {AccountKind::Savings, 1, "", "2", ledger::kRateWithoutAmountText, Amount(1)},
      {AccountKind::Savings, 3, "500", "", ledger::kAmountWithoutRateText, Rate(3)},
      {AccountKind::Savings, 0, "", "", nullptr, Rate(0)},  // "Guthaben" needs its rate
      {AccountKind::Current, -1, "", "11", nullptr, Amount(-1)},
      {AccountKind::Savings, 2, "100", "101", "Prozentangabe unzulässig", Rate(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    testsupport::ScriptedResponder responder;
    if (c.text != nullptr) {
      responder.ExpectBox(ledger::kErrorCaption, c.text);
    } else {
      responder.Answer(platform::IDOK);
    }
    view = MapPageView();
    Open(c.kind);
    view.Type(Amount(c.tier), c.amount);
    view.Type(Rate(c.tier), c.rate);
    EXPECT_FALSE(page->Close(view));
    EXPECT_EQ(view.Focused(), c.focus);
  }
}

TEST_F(InterestPageTest, PostingDayMustNameADayOfThePeriod) {
  testsupport::ScriptedResponder responder;
  Open(AccountKind::Savings);
  EXPECT_TRUE(view.IsControlChecked(zid::kDayEnd));  // the default -2
  EXPECT_EQ(view.FieldText(zid::kDayLabel), "des Quartals");
  EXPECT_TRUE(view.IsControlChecked(zid::kPeriodFirst + 2));
  page->RadioClicked(view, zid::kDayOn);
  view.Click(zid::kDayStart, zid::kDayOn, zid::kDayOn);
  EXPECT_TRUE(view.Enabled(zid::kDay));
  for (const char* day : {"0", "367"}) {
    SCOPED_TRACE(day);
    view.Type(zid::kDay, day);
    responder.ExpectBox(ledger::kErrorCaption, ledger::kDayRangeText);
    EXPECT_FALSE(page->Close(view));
    EXPECT_EQ(view.Focused(), zid::kDay);
  }
  view.Type(zid::kDay, "45");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.InterestDay, 45);
}

TEST_F(InterestPageTest, WithoutPeriodNothingIsEnabledOrChecked) {
  Open(AccountKind::Current, 0);
  view.Type(Rate(0), "");
  for (const int control : {zid::kDayStart, zid::kDay, Rate(0), Amount(1), Rate(-1),
                            zid::kDebitCategory, zid::kCreditCategory}) {
    EXPECT_FALSE(view.Enabled(control)) << control;
  }
  EXPECT_TRUE(page->Close(view));
  page->RadioClicked(view, zid::kPeriodFirst + 4);
  EXPECT_EQ(account.InterestPeriod, 12);
  EXPECT_TRUE(view.Enabled(Rate(0)));
  EXPECT_EQ(view.FieldText(zid::kDayLabel), "des Jahres");
}

TEST_F(InterestPageTest, FixedTermShowsItsPeriodAndEndsTheChain) {
  account = store::NewAccount(AccountKind::FixedTerm);
  account.InterestPeriod = 3;
  account.InterestDay = 15;
  ledger::TAccountInterestPage fixed(account, *kat);
  fixed.Setup(view);
  EXPECT_FALSE(view.Shown(zid::kPeriodFirst));
  EXPECT_EQ(view.FieldText(zid::kFixedPeriodText), "alle 3 Monate");
  EXPECT_EQ(view.FieldText(zid::kDayLabel), "des Monats");
  EXPECT_EQ(view.FieldText(zid::kDay), "15");
  EXPECT_FALSE(view.Enabled(zid::kDayStart));
  EXPECT_FALSE(view.Enabled(zid::kDay));
  EXPECT_TRUE(view.Shown(page::kOk));
  EXPECT_FALSE(view.Shown(page::kNext));
  EXPECT_FALSE(view.Enabled(Rate(-1)));
}

// A fixed-term deposit turned into a current account on the first page: a term that is
// no calendar period goes, so the interest page and the postings agree; a term of three
// months stays the quarterly period it is.
TEST_F(InterestPageTest, AFixedTermTurnedCurrentKeepsOnlyACalendarPeriod) {
  struct Case {
    std::int16_t term;
    std::int16_t period;
  };
  for (const Case c : {Case{24, 0}, Case{7, 0}, Case{3, 3}}) {
    SCOPED_TRACE(std::to_string(c.term) + " months");
    account = store::NewAccount(AccountKind::FixedTerm);
    account.AvailDate = Day(15, 3, 1995);
    account.AvailMonths = c.term;
    account.InterestPeriod = c.term;
    account.InterestDay = 15;
    MapPageView general;
    ledger::TAccountGeneralPage first(account, accounts);
    first.Setup(general);
    first.KindClicked(general, ledger::general_id::kKindCurrent);
    EXPECT_EQ(account.InterestPeriod, c.period);

    view = MapPageView();
    ledger::TAccountInterestPage interest(account, *kat);
    interest.Setup(view);
    EXPECT_TRUE(view.IsControlChecked(zid::kPeriodFirst + base::PeriodIndex(c.period)));
    EXPECT_EQ(view.Enabled(Rate(0)), c.period != 0);
  }
}

TEST_F(InterestPageTest, CategoriesShowTheirNamesAndFallBack) {
  account = store::NewAccount(AccountKind::Current);
  account.CreditInterestCat = 77;  // not in KAT
  ledger::TAccountInterestPage(account, *kat).Setup(view);
  EXPECT_EQ(view.FieldText(zid::kDebitCategoryName), "Sollzinsen");
  EXPECT_EQ(view.FieldText(zid::kCreditCategoryName), "Allgemein");
  EXPECT_EQ(account.CreditInterestCat, 2);
  EXPECT_EQ(account.CreditInterestCode, "AA");

  ledger::TAccountInterestPage interest(account, *kat);
  interest.CategoryChosen(view, zid::kCreditCategory, 25);
  EXPECT_EQ(account.CreditInterestCat, 25);
  EXPECT_EQ(account.CreditInterestCode, "AAEC");
  EXPECT_EQ(view.FieldText(zid::kCreditCategoryName), "Habenzinsen");

  store::ScopedRuntimeErrorTrap trap;
  try {
    interest.CategoryChosen(view, zid::kCreditCategory, 99);
    ADD_FAILURE() << "a missing category must end the program";
  } catch (const store::RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), ledger::kRuntimeCategoryMissing);
  }
  EXPECT_EQ(account.CreditInterestCat, 25);
}

class FeePageTest : public AccountDataTest {
protected:
  void Open() {
    account = store::NewAccount(AccountKind::Current);
    page = std::make_unique<ledger::TAccountFeePage>(account, *kat);
    page->Setup(view);
  }
  store::Account account;
  std::unique_ptr<ledger::TAccountFeePage> page;
  MapPageView view;
};

TEST_F(FeePageTest, PeriodsSetTheFreeBookingPeriodAndTheirLabels) {
  Open();
  EXPECT_TRUE(view.IsControlChecked(gid::kPeriodFirst));
  EXPECT_FALSE(view.Enabled(gid::kBaseFee));
  EXPECT_FALSE(view.Shown(page::kNext));  // the TAN page is not part of the program yet
  EXPECT_EQ(view.FieldText(gid::kCategoryName), "Gebühren");

  page->ButtonClicked(view, gid::kPeriodFirst + 1);  // monthly
  EXPECT_EQ(account.FeePeriod, 1);
  EXPECT_EQ(account.FreePeriod, 1);
  EXPECT_TRUE(view.Enabled(gid::kBaseFee));
  EXPECT_FALSE(view.Enabled(gid::kFreeToggle));

  page->ButtonClicked(view, gid::kPeriodFirst + 2);  // quarterly
  EXPECT_EQ(account.FreePeriod, 3);
  EXPECT_EQ(view.FieldText(gid::kDayLabel), "des Quartals");
  EXPECT_EQ(view.FieldText(gid::kBaseFeeLabel), "je Quartal");
  EXPECT_EQ(view.FieldText(gid::kFreeLabel), "je Quartal");
  EXPECT_EQ(view.FieldText(gid::kFreeToggleText), "je Monat");
  EXPECT_TRUE(view.Enabled(gid::kFreeToggle));

  page->ButtonClicked(view, gid::kFreeToggle);
  EXPECT_EQ(account.FreePeriod, 1);
  EXPECT_EQ(view.FieldText(gid::kFreeLabel), "je Monat");
  EXPECT_EQ(view.FieldText(gid::kFreeToggleText), "je Quartal");
  page->ButtonClicked(view, gid::kFreeToggle);
  EXPECT_EQ(account.FreePeriod, 3);

  page->ButtonClicked(view, gid::kPeriodFirst);
  EXPECT_EQ(account.FeePeriod, 0);
  EXPECT_EQ(account.FreePeriod, 1);
  EXPECT_FALSE(view.Enabled(gid::kFreeBookings));
}

TEST_F(FeePageTest, CloseNeedsEveryFeeWhenThereIsAPeriod) {
  testsupport::ScriptedResponder responder;
  Open();
  EXPECT_TRUE(page->Close(view));  // no period: nothing to check
  page->ButtonClicked(view, gid::kPeriodFirst + 2);
  view.Type(gid::kBaseFee, "7,50");
  view.Type(gid::kFeePerBooking, "");
  view.Type(gid::kFreeBookings, "10");
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), gid::kFeePerBooking);

  view.Type(gid::kFeePerBooking, "0,35");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.BaseFee, 7.5);
  EXPECT_EQ(account.FeePerBooking, 0.35);
  EXPECT_EQ(account.FreeBookings, 10);
  EXPECT_EQ(account.FeeDay, -2);

  page->CategoryChosen(view, 29);
  EXPECT_EQ(account.FeeCat, 29);
  EXPECT_EQ(account.FeeCode, "AAGB");
}

}  // namespace
}  // namespace ledgertest

#include "ledger/accounts/interest_page.h"

#include <string>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/periods.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/posting_day.h"
#include "ledger/accounts/text.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace ledger {

namespace {

using store::AccountKind;
namespace id = interest_id;

constexpr PostingDayIds kDayIds{id::kDayStart, id::kDayEnd, id::kDayOn, id::kDay};
constexpr int kPeriods[] = {0, 1, 3, 6, 12};

int AmountId(int tier) {
  return id::kAmountZero + tier;
}
int RateId(int tier) {
  return id::kRateZero + tier;
}
int LabelId(int tier) {
  return id::kLabelZero + tier;
}

}  // namespace

TAccountInterestPage::TAccountInterestPage(store::Account& account, store::TDbTable& kat)
    : m_account(account), m_kat(kat) {}

bool TAccountInterestPage::HasNextPage() const {
  return m_account.Kind != AccountKind::FixedTerm;
}

void TAccountInterestPage::Setup(TAccountPageView& view) {
  for (int tier = store::Account::kFirstTier; tier <= store::Account::kLastTier; ++tier) {
    const store::InterestTier& t = m_account.Tier(tier);
    // The overdraft rows hold the credit limit as a negative number; the page shows it
    // as the user typed it.
    view.SetFieldText(AmountId(tier),
                      MoneyText(tier < 0 ? base::NegateKeepEmpty(t.Amount) : t.Amount));
    view.SetFieldText(RateId(tier), MoneyText(t.Rate));
  }
  // Beyond the limit there is no amount, and credit interest from 0 starts at 0.
  view.ShowControl(AmountId(-2), false);
  view.EnableControl(AmountId(0), false);
  const AccountCategory debit = ShownCategory(m_kat, m_account.DebitInterestCat);
  const AccountCategory credit = ShownCategory(m_kat, m_account.CreditInterestCat);
  m_account.DebitInterestCat = debit.index;
  m_account.DebitInterestCode = debit.code;
  m_account.CreditInterestCat = credit.index;
  m_account.CreditInterestCode = credit.code;
  view.SetFieldText(id::kDebitCategoryName, debit.name);
  view.SetFieldText(id::kCreditCategoryName, credit.name);
  const bool next = HasNextPage();
  view.ShowControl(page_id::kNext, next);
  view.ShowControl(page_id::kOk, !next);
  ShowPeriod(view);
}

void TAccountInterestPage::ShowPeriod(TAccountPageView& view) {
  const store::Account& a = m_account;
  const bool fixedTerm = a.Kind == AccountKind::FixedTerm;
  const bool on = a.InterestPeriod != 0;
  const bool overdraft = on && a.Kind == AccountKind::Current;
  for (int tier = store::Account::kFirstTier; tier <= store::Account::kLastTier; ++tier) {
    const bool rowOn = tier < 0 ? overdraft : on;
    view.EnableControl(RateId(tier), rowOn);
    view.EnableControl(LabelId(tier), rowOn);
    if (tier != 0 && tier != -2) view.EnableControl(AmountId(tier), rowOn);
  }
  view.EnableControl(id::kDebitCategory, overdraft);
  view.EnableControl(id::kDebitCategoryName, overdraft);
  view.EnableControl(id::kCreditCategory, on);
  view.EnableControl(id::kCreditCategoryName, on);
  view.EnableControl(id::kDayLabel, on);

  for (int radio = id::kPeriodFirst; radio <= id::kPeriodLast; ++radio) {
    view.ShowControl(radio, !fixedTerm);
  }
  view.ShowControl(id::kFixedPeriodText, fixedTerm);
  if (fixedTerm) {
    view.SetFieldText(id::kFixedPeriodText,
                      a.InterestPeriod == 1
                          ? std::string("jeden Monat")
                          : "alle " + std::to_string(a.InterestPeriod) + " Monate");
    view.SetFieldText(id::kDayLabel, "des Monats");
  } else {
    view.SetFieldText(id::kDayLabel, std::string(base::PeriodText(a.InterestPeriod, true)));
    view.CheckRadio(id::kPeriodFirst, id::kPeriodLast,
                    id::kPeriodFirst + base::PeriodIndex(a.InterestPeriod));
  }
  ShowPostingDay(view, kDayIds, a.InterestDay, fixedTerm, on);
}

bool TAccountInterestPage::RadioClicked(TAccountPageView& view, int radio) {
  if (radio >= id::kPeriodFirst && radio <= id::kPeriodLast) {
    m_account.InterestPeriod = static_cast<std::int16_t>(kPeriods[radio - id::kPeriodFirst]);
  } else if (!PostingDayClicked(kDayIds, radio, m_account.InterestDay)) {
    return false;
  }
  ShowPeriod(view);
  return true;
}

void TAccountInterestPage::CategoryChosen(TAccountPageView& view, int button,
                                          std::int32_t category) {
  const AccountCategory chosen = ChosenCategory(m_kat, category);
  if (button == id::kDebitCategory) {
    m_account.DebitInterestCat = chosen.index;
    m_account.DebitInterestCode = chosen.code;
    view.SetFieldText(id::kDebitCategoryName, chosen.name);
  } else if (button == id::kCreditCategory) {
    m_account.CreditInterestCat = chosen.index;
    m_account.CreditInterestCode = chosen.code;
    view.SetFieldText(id::kCreditCategoryName, chosen.name);
  }
}

// The pair check of one tier and, for tiers 0 ... 3, the ascending check. The values go
// into the record only once the tier passed.
bool TAccountInterestPage::CheckTier(TAccountPageView& view, int tier, double& previous) {
  const bool current = m_account.Kind == AccountKind::Current;
  double amount = base::EmptyDouble;
  double rate = base::EmptyDouble;
  if (tier == 0 || (tier == -2 && current)) {
    if (!platform::ReadNumber(view, RateId(tier), rate, 2, &platform::Percent, true)) return false;
    amount = tier == 0 ? 0.0 : base::EmptyDouble;
  } else if (tier == -1 && current) {
    if (!platform::ReadNumber(view, AmountId(tier), amount, 2, &platform::NotNegative, true) ||
        !platform::ReadNumber(view, RateId(tier), rate, 2, &platform::NotNegative, true)) {
      return false;
    }
  } else {
    if (!platform::ReadNumber(view, AmountId(tier), amount, 2, &platform::NotNegative, true,
                              base::EmptyDouble) ||
        !platform::ReadNumber(view, RateId(tier), rate, 2, &platform::Percent, true,
                              base::EmptyDouble)) {
      return false;
    }
    if (!base::IsEmpty(rate) && base::IsEmpty(amount)) {
      return RefuseField(view, AmountId(tier), kRateWithoutAmountText);
    }
    if (base::IsEmpty(rate) && !base::IsEmpty(amount)) {
      if (tier != -2) return RefuseField(view, RateId(tier), kAmountWithoutRateText);
      amount = base::EmptyDouble;
    }
  }
  if (tier >= 0 && !base::IsEmpty(amount)) {
    if (!(amount > previous)) return RefuseField(view, AmountId(tier), kAscendingText);
    previous = amount;
  }
  store::InterestTier& t = m_account.Tier(tier);
  t.Amount = tier < 0 ? base::NegateKeepEmpty(amount) : amount;
  t.Rate = rate;
  return true;
}

bool TAccountInterestPage::Close(TAccountPageView& view) {
  if (m_account.InterestPeriod == 0) return true;
  std::int16_t day = m_account.InterestDay;
  if (!ReadPostingDay(view, kDayIds, day)) return false;
  m_account.InterestDay = day;
  double previous = -1.0;
  for (const int tier : {0, 1, 2, 3, -1, -2}) {
    if (!CheckTier(view, tier, previous)) return false;
  }
  return true;
}

}  // namespace ledger

#include "ledger/accounts/fee_page.h"

#include <cmath>
#include <string>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/periods.h"
#include "ledger/accounts/category.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/posting_day.h"
#include "ledger/accounts/text.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace ledger {

namespace {

namespace id = fee_id;

constexpr PostingDayIds kDayIds{id::kDayStart, id::kDayEnd, id::kDayOn, id::kDay};
constexpr int kPeriods[] = {0, 1, 3, 6, 12};

}  // namespace

TAccountFeePage::TAccountFeePage(store::Account& account, store::TDbTable& kat, bool tanPage)
    : m_account(account), m_kat(kat), m_tanPage(tanPage) {}

void TAccountFeePage::Setup(TAccountPageView& view) {
  view.SetFieldText(id::kBaseFee, MoneyText(m_account.BaseFee));
  view.SetFieldText(id::kFeePerBooking, MoneyText(m_account.FeePerBooking));
  view.SetFieldText(id::kFreeBookings, base::IsEmpty(m_account.FreeBookings)
                                           ? std::string()
                                           : std::to_string(m_account.FreeBookings));
  const AccountCategory category = ShownCategory(m_kat, m_account.FeeCat);
  m_account.FeeCat = category.index;
  m_account.FeeCode = category.code;
  view.SetFieldText(id::kCategoryName, category.name);
  view.ShowControl(page_id::kNext, HasNextPage());
  view.ShowControl(page_id::kOk, !HasNextPage());
  ShowPeriod(view);
}

void TAccountFeePage::ShowPeriod(TAccountPageView& view) {
  const store::Account& a = m_account;
  const bool on = a.FeePeriod != 0;
  view.CheckRadio(id::kPeriodFirst, id::kPeriodLast,
                  id::kPeriodFirst + base::PeriodIndex(a.FeePeriod));
  if (on) {
    view.SetFieldText(id::kDayLabel, std::string(base::PeriodText(a.FeePeriod, true)));
    view.SetFieldText(id::kBaseFeeLabel, std::string(base::PeriodText(a.FeePeriod)));
    view.SetFieldText(id::kFreeLabel, std::string(base::PeriodText(a.FreePeriod)));
    view.SetFieldText(id::kFreeToggleText,
                      std::string(base::PeriodText(a.FreePeriod == a.FeePeriod ? 1 : a.FeePeriod)));
  }
  for (const int control :
       {id::kDayLabel, id::kBaseFeeLabel, id::kFreeLabel, id::kCategory, id::kCategoryName,
        id::kBaseFee, id::kFeePerBooking, id::kFreeBookings}) {
    view.EnableControl(control, on);
  }
  // With monthly fees there is no other period for the free bookings to refer to.
  const bool toggle = on && !(a.FeePeriod == 1 && a.FreePeriod == 1);
  for (const int control :
       {id::kFreeToggleText, id::kFreeToggle, id::kBracketOpen, id::kBracketClose}) {
    view.EnableControl(control, toggle);
  }
  ShowPostingDay(view, kDayIds, a.FeeDay, false, on);
}

bool TAccountFeePage::ButtonClicked(TAccountPageView& view, int control) {
  if (control >= id::kPeriodFirst && control <= id::kPeriodLast) {
    const int period = kPeriods[control - id::kPeriodFirst];
    m_account.FeePeriod = static_cast<std::int16_t>(period);
    m_account.FreePeriod = static_cast<std::int16_t>(period == 0 ? 1 : period);
  } else if (control == id::kFreeToggle) {
    m_account.FreePeriod = m_account.FreePeriod == 1 ? m_account.FeePeriod : 1;
  } else if (!PostingDayClicked(kDayIds, control, m_account.FeeDay)) {
    return false;
  }
  ShowPeriod(view);
  return true;
}

void TAccountFeePage::CategoryChosen(TAccountPageView& view, std::int32_t category) {
  const AccountCategory chosen = ChosenCategory(m_kat, category);
  m_account.FeeCat = chosen.index;
  m_account.FeeCode = chosen.code;
  view.SetFieldText(id::kCategoryName, chosen.name);
}

bool TAccountFeePage::Close(TAccountPageView& view) {
  if (m_account.FeePeriod == 0) return true;
  std::int16_t day = m_account.FeeDay;
  double baseFee = 0;
  double perBooking = 0;
  double free = 0;
  if (!ReadPostingDay(view, kDayIds, day) ||
      !platform::ReadNumber(view, id::kBaseFee, baseFee, 2, &platform::NotNegative, true) ||
      !platform::ReadNumber(view, id::kFeePerBooking, perBooking, 2, &platform::NotNegative,
                            true) ||
      !platform::ReadNumber(view, id::kFreeBookings, free, 0, &platform::NotNegative, false)) {
    return false;
  }
  // FreeBookings is a 16-bit field.
  if (std::round(free) > 32767) return RefuseField(view, id::kFreeBookings, kFreeBookingsRangeText);
  m_account.FeeDay = day;
  m_account.BaseFee = baseFee;
  m_account.FeePerBooking = perBooking;
  m_account.FreeBookings = static_cast<std::int16_t>(std::round(free));
  return true;
}

}  // namespace ledger

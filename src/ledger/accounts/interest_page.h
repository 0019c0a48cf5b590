#pragma once

// The rules of the interest page "KONTO_ZNS": the period section (hidden for a
// fixed-term deposit, whose period follows its availability), the day section, the
// interest tiers -2 ... 3 and the categories for debit and credit interest, and the
// close check of the day and the tiers.

#include "ledger/accounts/category.h"
#include "ledger/accounts/page_view.h"
#include "store/account.h"

namespace store {
class TDbTable;
}

namespace ledger {

class TAccountInterestPage {
public:
  // `kat`: the category table the names are looked up in.
  TAccountInterestPage(store::Account& account, store::TDbTable& kat);

  void Setup(TAccountPageView& view);
  // A period (140 ... 144) or day radio (150 ... 152) was clicked; answers whether it
  // was one of them.
  bool RadioClicked(TAccountPageView& view, int radio);
  // The category picker chose `category` for debit (155) or credit interest (157).
  void CategoryChosen(TAccountPageView& view, int button, std::int32_t category);

  bool Close(TAccountPageView& view);
  // ">>" (the fee page follows) rather than "ok": every kind but the fixed-term deposit.
  bool HasNextPage() const;

private:
  void ShowPeriod(TAccountPageView& view);
  bool CheckTier(TAccountPageView& view, int tier, double& previous);

  store::Account& m_account;
  store::TDbTable& m_kat;
};

}  // namespace ledger

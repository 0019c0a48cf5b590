#pragma once

// The rules of the fee page "KONTO_GEB": the fee period with the period of the free
// bookings, the posting day, base fee, fee per booking and free bookings, the fee
// category, and the close check. The TAN list that ">>" would open belongs to the
// Datex-J part; until it exists the page always ends the chain with "ok".

#include "ledger/accounts/page_view.h"
#include "store/account.h"

namespace store {
class TDbTable;
}

namespace ledger {

class TAccountFeePage {
public:
  TAccountFeePage(store::Account& account, store::TDbTable& kat);

  void Setup(TAccountPageView& view);
  // A period (190 ... 194) or day radio (200 ... 202), or the toggle 217; answers
  // whether it was one of them.
  bool ButtonClicked(TAccountPageView& view, int id);
  void CategoryChosen(TAccountPageView& view, std::int32_t category);

  bool Close(TAccountPageView& view);
  // The TAN page is not part of this program yet.
  bool HasNextPage() const { return false; }

private:
  void ShowPeriod(TAccountPageView& view);

  store::Account& m_account;
  store::TDbTable& m_kat;
};

}  // namespace ledger

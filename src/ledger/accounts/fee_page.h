#pragma once

// The rules of the fee page "KONTO_GEB": the fee period with the period of the free
// bookings, the posting day, base fee, fee per booking and free bookings, the fee
// category, and the close check. For an account with the option "Datex-J" the page goes
// on (">>") to the account's TAN list, except in simulation mode; otherwise it ends the
// chain with "ok".

#include "ledger/accounts/page_view.h"
#include "store/account.h"

namespace store {
class TDbTable;
}

namespace ledger {

class TAccountFeePage {
public:
  // `tanPage`: the TAN list can follow (not in simulation mode).
  TAccountFeePage(store::Account& account, store::TDbTable& kat, bool tanPage = false);

  void Setup(TAccountPageView& view);
  // A period (190 ... 194) or day radio (200 ... 202), or the toggle 217; answers
  // whether it was one of them.
  bool ButtonClicked(TAccountPageView& view, int id);
  void CategoryChosen(TAccountPageView& view, std::int32_t category);

  bool Close(TAccountPageView& view);
  bool HasNextPage() const { return m_tanPage && m_account.DatexJ; }

private:
  void ShowPeriod(TAccountPageView& view);

  store::Account& m_account;
  store::TDbTable& m_kat;
  bool m_tanPage;
};

}  // namespace ledger

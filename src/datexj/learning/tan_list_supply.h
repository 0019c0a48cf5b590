#pragma once

// The accounts' TAN lists (KTO_TAN, tan_supply.h) as the TANs of replayed transfers.
//
// Take removes the TAN from the account's file at once, before the replay can send it
// (TakeNextTan): whatever ends the program afterwards, a TAN that may have reached the
// bank is never offered again. Spent then has nothing left to do; GiveBack puts the TAN
// back at its place, for a replay that stopped before the TAN went out.

#include <map>
#include <string>

#include "datexj/learning/transaction_number_supply.h"
#include "datexj/tan_supply.h"

namespace datexj {

class TTanListSupply : public TransactionNumberSupply {
public:
  int Count(const TanAccount& account) override;
  std::optional<std::string> Take(const TanAccount& account) override;
  bool Spent(const TanAccount& account, const std::string& tan) override;
  void GiveBack(const TanAccount& account, const std::string& tan) override;
  bool Holds(const TanAccount& account, const std::string& text) override;

private:
  // The TANs taken and not yet spent or given back, with their places in the lists.
  std::map<std::string, TakenTan> m_taken;
};

}  // namespace datexj

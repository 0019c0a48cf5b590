#pragma once

// TransactionNumberSupply: where a replayed transfer gets its TAN. The account's TAN list
// stands behind it in the program; tests use a list in memory.
//
// A TAN goes through Take, then exactly one of Spent or GiveBack:
//   Spent    - the TAN went out on the line: the bank took it (or may have: a line that
//              dropped after the TAN was sent cannot tell), so it is removed from the list
//              and never sent again.
//   GiveBack - the replay stopped before the TAN was sent: it stays first in the list.

#include <optional>
#include <string>

namespace datexj {

// The paying account as the TAN list knows it.
struct TanAccount {
  double bankCode = 0;
  double accountNo = 0;
};

class TransactionNumberSupply {
public:
  virtual ~TransactionNumberSupply() = default;
  // The number of TANs the account has left; -1 when it has no list.
  virtual int Count(const TanAccount& account) = 0;
  // The next TAN of the account (the first in list order); nothing when none is left.
  virtual std::optional<std::string> Take(const TanAccount& account) = 0;
  // True when it was removed from the list (false: the list could not be written).
  virtual bool Spent(const TanAccount& account, const std::string& tan) = 0;
  virtual void GiveBack(const TanAccount& account, const std::string& tan) = 0;
  // Whether `text` is one of the account's TANs (learning recognises the TAN typed).
  virtual bool Holds(const TanAccount& account, const std::string& text) = 0;
};

}  // namespace datexj

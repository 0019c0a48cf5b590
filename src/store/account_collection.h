#pragma once

#include <cstdint>

#include "base/collection.h"
#include "store/account.h"

namespace base {
class TStreamRegistry;
}

namespace store {

// All accounts of the user (stream type 3089), held in memory for the whole run and kept
// as the whole content of KONTO.DAT. An account's number is its index here: accounts are
// never removed, a deleted one leaves a `Deleted` placeholder in its slot, so the KONTO
// fields of bookings, the agenda and the user file stay valid.
//
// Besides Count, Limit and Delta the collection has two values that are not stored: the
// last error code and the cursor of FirstAccount / NextAccount.
class AccountCollection : public base::TTypedCollection<Account> {
public:
  static constexpr std::uint16_t kTypeNumber = 3089;
  static constexpr const char* kFileName = "KONTO.DAT";

  // Error codes of TakeError.
  static constexpr std::int16_t kNoError = 0;
  static constexpr std::int16_t kIndexError = -1;  // At with a number outside 0..Count-1
  static constexpr std::int16_t kOverflow = -2;    // AddAccount on a collection that cannot grow

  AccountCollection() : TTypedCollection(10, 5) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  // Reads KONTO.DAT of the data directory into this collection. On success the error
  // code and the cursor are cleared; on failure (missing, unreadable or damaged file)
  // the object stream has beeped, the collection keeps what it held and the answer is
  // false.
  bool LoadAccounts();
  // Writes the whole collection to KONTO.DAT. A failed save beeps, leaves the old file as
  // it was and answers false; the collection stays as it is.
  bool SaveAccounts() const;

  // The account with this number, or nullptr (recording kIndexError) for a number outside
  // 0..Count-1.
  Account* At(int number) const;
  // Appends `account` with Number set to the current Count and answers that number, or -1
  // (recording kOverflow) when the collection cannot grow.
  int AddAccount(Account account);
  // Puts NewAccount(Deleted) with the same Number into the slot of account `number`;
  // false (recording kIndexError) for an unknown number.
  bool DeleteAccount(int number);
  // Answers the recorded error code and resets it to kNoError.
  std::int16_t TakeError();

  // Iteration in number order, deleted placeholders included: FirstAccount sets the
  // cursor to 0 and answers At(0); NextAccount advances it and answers that account, or
  // nullptr (clearing the error code) after the last one.
  Account* FirstAccount();
  Account* NextAccount();

private:
  mutable std::int16_t m_error = kNoError;
  int m_cursor = 0;
};

// The run-time error that ends the start when KONTO.DAT cannot be loaded.
inline constexpr int kRuntimeAccountsUnreadable = 221;

// The start-up step of the accounts: loads KONTO.DAT into `accounts`; when it cannot be
// loaded (the stream has beeped) the program ends with kRuntimeAccountsUnreadable.
void LoadAccountsAtStart(AccountCollection& accounts);

// Registers the stream types of KONTO.DAT (3089 collection, 3090 account).
void RegisterAccountTypes(base::TStreamRegistry& registry);

}  // namespace store

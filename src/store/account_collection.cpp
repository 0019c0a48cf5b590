/*
 * Keeps the accounts in memory so that an account's number equals its slot, and loads or saves
 * them as one file. Adding numbers a record from the current count, and deleting replaces it in
 * place, so no other number moves. Failures of lookup, adding and deletion are recorded in
 * m_error, which TakeError hands out and resets.
 */
#include "store/account_collection.h"

#include <memory>
#include <utility>

#include "base/obj_file.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "store/runtime_error.h"

namespace store {

namespace {

// KONTO.DAT read into an existing collection: the type number must be the account
// collection's, and a failed read leaves the collection as it was.
class AccountFile : public base::TObjFile {
public:
  explicit AccountFile(AccountCollection& target)
      : TObjFile(AccountCollection::kFileName), m_target(target) {}

protected:
  void ReadStep(base::TObjectReader& in) override { in.ReadObjectInto(m_target); }

private:
  AccountCollection& m_target;
};

}  // namespace

bool AccountCollection::LoadAccounts() {
  AccountFile file(*this);
  // Returning before the resets keeps the error code and the cursor too when the load fails.
  if (!file.Load()) return false;
  m_error = kNoError;
  m_cursor = 0;
  return true;
}

bool AccountCollection::SaveAccounts() const {
  base::TObjFile file(kFileName);
  file.SetObject(this);
  return file.Save();
}

Account* AccountCollection::At(int number) const {
  Account* account = ItemAt(number);
  if (account == nullptr) m_error = kIndexError;
  return account;
}

int AccountCollection::AddAccount(Account account) {
  // The count before the insertion is the slot the record will get: with 3 accounts held, the new
  // one becomes number 3.
  account.Number = Count();
  if (Insert(std::make_unique<Account>(std::move(account))) < 0) {
    m_error = kOverflow;
    return -1;
  }
  return Count() - 1;
}

bool AccountCollection::DeleteAccount(int number) {
  if (number < 0 || number >= Count()) {
    m_error = kIndexError;
    return false;
  }
  auto placeholder = std::make_unique<Account>(NewAccount(AccountKind::Deleted));
  // NewAccount leaves Number empty, so the slot's number has to be put back.
  placeholder->Number = number;
  return AtPut(number, std::move(placeholder));
}

std::int16_t AccountCollection::TakeError() {
  return std::exchange(m_error, kNoError);
}

Account* AccountCollection::FirstAccount() {
  m_cursor = 0;
  return At(0);
}

Account* AccountCollection::NextAccount() {
  // With 3 accounts and the cursor at 2, 3 < 3 fails; the cursor stays, so a further call answers
  // nullptr again.
  if (m_cursor + 1 < Count()) {
    ++m_cursor;
    return At(m_cursor);
  }
  m_error = kNoError;
  return nullptr;
}

void LoadAccountsAtStart(AccountCollection& accounts) {
  if (!accounts.LoadAccounts()) {
    RuntimeError(kRuntimeAccountsUnreadable,
                 "KONTO.DAT fehlt oder kann nicht geladen werden (beschädigt oder nicht lesbar)");
  }
}

void RegisterAccountTypes(base::TStreamRegistry& registry) {
  registry.Register<Account>();
  registry.Register<AccountCollection>();
}

}  // namespace store

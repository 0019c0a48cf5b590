#pragma once

// The store steps of account management, callable without windows: what "ok" of the
// page chain runs for a new or a changed account, what Cancel on an existing account
// undoes, and the correction booking of an opening balance. The account manager and
// kassiopa-cli both run exactly these.
//
// Each step is one data-set step (store::TDataSetTransaction): the rows it changes and the
// object-stream files it saves (KONTO.DAT, TRANS.DAT, FSA.DAT, the user file) are all
// stored together or not at all, whatever ends it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/date.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/iban_file.h"

namespace safety {
class UserRecord;
}
namespace store {
class TBookingStore;
class TDataSetTransaction;
class TDbTable;
class TransColl;
}  // namespace store

namespace ledger {

// What the steps work on: the program's accounts, agenda, booking table and deadline
// table (FRIST), and the account list of the user file with the way to save it.
struct TAccountData {
  store::AccountCollection& accounts;
  store::TransColl& agenda;
  store::TBookingStore& buch;
  store::TDbTable& frist;
  base::TDate today;
  // The account list kept in step; nullptr keeps none (the steps then leave the user
  // file alone).
  safety::UserRecord* userRecord = nullptr;
  std::function<bool()> saveUserRecord;
};

// The program's user record and its save with the current credentials.
void UseProgramUserFile(TAccountData& data);

// How a step ended. When `stored` is false nothing of it is stored: the tables, the files
// and the collections in memory are as before the step, and `errorText` says why.
struct AccountStoreReport {
  std::int32_t number = 0;  // the account's number
  bool stored = true;
  std::string errorText;
  bool ok() const { return stored; }
};

// The memory side of a step: a step that cannot commit leaves the files as they were,
// and the collections and the account list in memory are brought back to them.
class TAccountStepUndo {
public:
  explicit TAccountStepUndo(TAccountData& data);
  ~TAccountStepUndo();
  TAccountStepUndo(const TAccountStepUndo&) = delete;
  TAccountStepUndo& operator=(const TAccountStepUndo&) = delete;

  // Commits `step`; on failure fills `report` (stored false, the step's text) and
  // reloads KONTO.DAT and TRANS.DAT and puts the account list back. Answers committed.
  bool Finish(store::TDataSetTransaction& step, AccountStoreReport& report);

private:
  TAccountData& m_data;
  std::unique_ptr<safety::UserRecord> m_user;
};

// Saves the account list of `data` (nothing to save without one).
bool SaveUserList(TAccountData& data);

// The run-time error when the collection cannot take another account.
inline constexpr int kRuntimeAccountsFull = 232;
// A new account is refused while the account list is full (it holds 50 at most).
inline constexpr const char* kAccountListFullText =
    "Es können höchstens 50 Konten verwaltet werden.";

// "ok" on a new account (filled by the pages or by the command line): adds it to the
// collection, posts the opening balance as a correction booking dated `today` when it is
// not 0, saves KONTO.DAT (plain account passwords become digests first), plans its
// interest and fee dates and saves TRANS.DAT, registers its bank with the tax exemption
// orders, and appends its entry to the account list and saves the user file.
// Refused (nothing stored, kAccountListFullText) while the account list is full; an
// account the collection cannot take ends the program with kRuntimeAccountsFull.
// `foreign`: the account's foreign IBAN and BIC for IBAN.DAT (an empty IBAN removes the
// account's entry), stored in the same step; nullptr leaves IBAN.DAT alone. A file that
// cannot be read refuses the step before it begins (nothing stored).
AccountStoreReport StoreNewAccount(TAccountData& data, store::Account account,
                                   const store::IbanSideEntry* foreign = nullptr);

// "ok" on an existing account edited in place: as for a new one, except that the
// correction booking is posted when the opening balance is given, and the list entry's
// name and secret flag are updated.
AccountStoreReport StoreChangedAccount(TAccountData& data, std::int32_t number,
                                       const store::IbanSideEntry* foreign = nullptr);

// Cancel on an existing account: the collection is loaded again from KONTO.DAT, which
// undoes everything the pages changed. False (the collection as it was) when the file
// cannot be read.
bool CancelAccountEdit(store::AccountCollection& accounts);

// Saves the agenda so that an open data-set step takes the file (TransColl's own save
// writes TRANS.DAT at once).
bool SaveAgenda(const store::TransColl& agenda);

// Posts a correction booking ("Korrekturbuchung", kind 3, amount type 3) that sets the
// account's balance to `balance` on `date`, and brings the running balances up to date.
// Failure to insert or update ends the program with a run-time error. Answers the
// booking's INDEX.
std::int32_t PostCorrection(store::TBookingStore& buch, std::int32_t number,
                            const base::TDate& date, double balance);

}  // namespace ledger

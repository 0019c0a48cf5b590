#include "ledger/accounts/store.h"

#include <optional>
#include <utility>

#include "base/empty_values.h"
#include "base/obj_file.h"
#include "calculators/exemption_order.h"
#include "datexj/tan_file.h"
#include "ledger/accounts/list.h"
#include "safety/account_password.h"
#include "safety/login.h"
#include "safety/user_record.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/iban_file.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"

namespace ledger {

namespace {

constexpr const char* kCorrectionName = "Korrekturbuchung";
constexpr std::uint8_t kCorrectionKind = 3;

// The files both "ok" steps save, in the order the program has always written them.
void SaveAccountFiles(TAccountData& data, const store::Account& account) {
  // A legacy plain password must not be written again in the clear.
  safety::UpgradeAccountPasswords(data.accounts);
  data.accounts.SaveAccounts();
  data.agenda.PlanItem(store::TransKind::InterestDue, account, data.today);
  data.agenda.PlanItem(store::TransKind::FeesDue, account, data.today);
  SaveAgenda(data.agenda);
  if (!base::IsEmpty(account.BankCode)) {
    calculators::EnsureExemptionOrder(account.BankName, account.BankCode);
  }
}

}  // namespace

TAccountStepUndo::TAccountStepUndo(TAccountData& data) : m_data(data) {
  if (data.userRecord != nullptr) m_user = std::make_unique<safety::UserRecord>(*data.userRecord);
}

TAccountStepUndo::~TAccountStepUndo() = default;

bool TAccountStepUndo::Finish(store::TDataSetTransaction& step, AccountStoreReport& report) {
  if (step.Commit()) return true;
  report.stored = false;
  report.errorText = step.ErrorText();
  // The files are as before the step: the collections come back from them.
  m_data.accounts.LoadAccounts();
  m_data.agenda.LoadTransColl();
  if (m_user) *m_data.userRecord = *m_user;
  return false;
}

bool SaveUserList(TAccountData& data) {
  return !data.saveUserRecord || data.saveUserRecord();
}

void UseProgramUserFile(TAccountData& data) {
  data.userRecord = &safety::CurrentUserRecord();
  data.saveUserRecord = [] {
    return safety::SaveUserRecord(safety::CurrentUserName(), safety::CurrentPassword());
  };
}

namespace {

// IBAN.DAT as it is before a step that sets the account's entry; false (the step must
// not begin, the file's other entries would be lost) when it cannot be read.
bool ReadIbanFileFor(const store::IbanSideEntry* foreign, store::TIbanDirectory& directory,
                     AccountStoreReport& report) {
  if (foreign == nullptr || store::LoadIbanDirectory(directory)) return true;
  report.stored = false;
  report.errorText = std::string("Die Datei ") + store::kIbanFileName +
                     " kann nicht gelesen werden. Die Änderungen wurden nicht gespeichert.";
  return false;
}

// Inside the step: the account's entry, saved when it changed (a failed save fails the
// step).
void SaveIbanEntry(const store::IbanSideEntry* foreign, store::TIbanDirectory& directory,
                   std::int32_t number) {
  if (foreign == nullptr) return;
  const store::IbanSideEntry* old = directory.Find(store::IbanOwner::kAccount, number);
  const store::IbanSideEntry& entry = *foreign;
  if (old == nullptr ? entry.iban.empty() : *old == entry) return;
  directory.Set(store::IbanOwner::kAccount, number, entry);
  store::SaveIbanDirectory(directory);
}

}  // namespace

bool SaveAgenda(const store::TransColl& agenda) {
  if (store::TDataSetTransaction::Current() == nullptr) return agenda.SaveTransColl();
  base::TObjFile file(store::TransColl::kFileName);
  file.SetObject(&agenda);
  return file.Save();
}

std::int32_t PostCorrection(store::TBookingStore& buch, std::int32_t number,
                            const base::TDate& date, double balance) {
  buch.Acquire();
  store::TTransactionBracket bracket(buch.Session());
  store::TBuchRecord booking = store::TBookingStore::NewBooking();
  booking.KONTO = number;
  booking.DATUM = date;
  booking.KATNAME = kCorrectionName;
  booking.BUCHTYPE = kCorrectionKind;
  booking.BETRAGTYPE = kCorrectionKind;
  booking.BETRAG = balance;
  const std::int32_t index = buch.AppendWithNewKey(booking);
  if (index == 0) {
    store::RuntimeError(
        store::kRuntimeBookingUnwritable,
        "BUCH: Korrekturbuchung für Konto " + std::to_string(number) + " nicht speicherbar");
  }
  buch.RecomputeBalances(index);
  bracket.Commit();
  buch.Release();
  return index;
}

AccountStoreReport StoreNewAccount(TAccountData& data, store::Account account,
                                   const store::IbanSideEntry* foreign) {
  AccountStoreReport report;
  if (data.userRecord != nullptr && !CanAddAccountListEntry(*data.userRecord)) {
    // An account the lists cannot show would be lost to the user.
    report.stored = false;
    report.errorText = kAccountListFullText;
    return report;
  }
  const bool secret = account.Kind == store::AccountKind::Secret;
  store::TIbanDirectory ibans;
  if (!ReadIbanFileFor(foreign, ibans, report)) return report;
  TAccountStepUndo undo(data);
  store::TDataSetTransaction step(data.buch.Session());
  const int number = data.accounts.AddAccount(std::move(account));
  if (number < 0) {
    store::RuntimeError(kRuntimeAccountsFull, "KONTO.DAT: kein Platz für ein weiteres Konto");
  }
  report.number = number;
  const store::Account& added = *data.accounts.At(number);
  if (!base::IsEmpty(added.OpeningBalance) && added.OpeningBalance != 0.0) {
    PostCorrection(data.buch, number, data.today, added.OpeningBalance);
  }
  SaveAccountFiles(data, added);
  SaveIbanEntry(foreign, ibans, number);
  if (data.userRecord != nullptr) {
    AppendAccountListEntry(*data.userRecord, added.Name, number, secret);
    SaveUserList(data);
  }
  undo.Finish(step, report);
  return report;
}

AccountStoreReport StoreChangedAccount(TAccountData& data, std::int32_t number,
                                       const store::IbanSideEntry* foreign) {
  AccountStoreReport report;
  report.number = number;
  const store::Account* account = data.accounts.At(number);
  if (account == nullptr) {
    data.accounts.TakeError();
    report.stored = false;
    report.errorText = "Das Konto " + std::to_string(number) + " gibt es nicht.";
    return report;
  }
  store::TIbanDirectory ibans;
  if (!ReadIbanFileFor(foreign, ibans, report)) {
    // The pages changed the record in memory: it comes back from KONTO.DAT.
    data.accounts.LoadAccounts();
    return report;
  }
  TAccountStepUndo undo(data);
  store::TDataSetTransaction step(data.buch.Session());
  if (!base::IsEmpty(account->OpeningBalance)) {
    PostCorrection(data.buch, number, data.today, account->OpeningBalance);
  }
  // The pages changed the record in place; KONTO.DAT still has it as it was. A corrected
  // account number or bank code takes the account's TAN list along.
  store::AccountCollection stored;
  if (stored.LoadAccounts() && stored.At(number) != nullptr) {
    datexj::CarryTanList(*stored.At(number), *account);
  }
  SaveAccountFiles(data, *account);
  SaveIbanEntry(foreign, ibans, number);
  if (data.userRecord != nullptr) {
    const int position = FindAccountListEntry(*data.userRecord, number);
    if (position >= 0) {
      UpdateAccountListEntry(*data.userRecord, position, account->Name,
                             account->Kind == store::AccountKind::Secret);
      SaveUserList(data);
    }
  }
  undo.Finish(step, report);
  return report;
}

bool CancelAccountEdit(store::AccountCollection& accounts) {
  return accounts.LoadAccounts();
}

}  // namespace ledger

#include "ledger/account_store.h"

#include <utility>

#include "base/empty_values.h"
#include "calculators/exemption_order.h"
#include "ledger/account_list.h"
#include "safety/account_password.h"
#include "safety/login.h"
#include "store/booking_store.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"

namespace ledger {

namespace {

constexpr const char* kCorrectionName = "Korrekturbuchung";
constexpr std::uint8_t kCorrectionKind = 3;

// What both "ok" steps do once the tables are committed: the files in the order the
// program has always written them.
void SaveAccountFiles(TAccountData& data, const store::Account& account,
                      AccountStoreReport& report) {
  // A legacy plain password must not be written again in the clear.
  safety::UpgradeAccountPasswords(data.accounts);
  report.accountsSaved = data.accounts.SaveAccounts();
  data.agenda.PlanItem(store::TransKind::InterestDue, account, data.today);
  data.agenda.PlanItem(store::TransKind::FeesDue, account, data.today);
  report.agendaSaved = data.agenda.SaveTransColl();
  if (!base::IsEmpty(account.BankCode)) {
    calculators::EnsureExemptionOrder(account.BankName, account.BankCode);
  }
}

bool SaveUserFile(TAccountData& data) {
  return !data.saveUserRecord || data.saveUserRecord();
}

}  // namespace

void UseProgramUserFile(TAccountData& data) {
  data.userRecord = &safety::CurrentUserRecord();
  data.saveUserRecord = [] {
    return safety::SaveUserRecord(safety::CurrentUserName(), safety::CurrentPassword());
  };
}

std::string StoreFailureText(const AccountStoreReport& report) {
  std::string text;
  if (!report.accountsSaved) text += "Die Konten konnten nicht in KONTO.DAT gespeichert werden.\n";
  if (!report.agendaSaved) text += "Die Termine konnten nicht in TRANS.DAT gespeichert werden.\n";
  if (!report.userFileSaved) {
    text += "Die Kontenliste konnte nicht in Kassiopa.grp gespeichert werden.\n";
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::int32_t PostCorrection(store::TBookingStore& buch, std::int32_t number,
                            const base::TDate& date, double balance) {
  buch.Acquire();
  store::TBuchRecord booking = store::TBookingStore::NewBooking();
  booking.KONTO = number;
  booking.DATUM = date;
  booking.KATNAME = kCorrectionName;
  booking.BUCHTYPE = kCorrectionKind;
  booking.BETRAGTYPE = kCorrectionKind;
  booking.BETRAG = balance;
  const std::int32_t index = buch.AppendWithNewKey(booking);
  if (index == 0) {
    store::RuntimeError(store::kRuntimeBookingUnwritable,
                        "BUCH: Korrekturbuchung für Konto " + std::to_string(number) +
                            " nicht speicherbar");
  }
  buch.RecomputeBalances(index);
  buch.Release();
  return index;
}

AccountStoreReport StoreNewAccount(TAccountData& data, store::Account account) {
  AccountStoreReport report;
  const bool secret = account.Kind == store::AccountKind::Secret;
  {
    store::TTransactionBracket bracket(data.buch.Session());
    const int number = data.accounts.AddAccount(std::move(account));
    if (number < 0) {
      store::RuntimeError(kRuntimeAccountsFull, "KONTO.DAT: kein Platz für ein weiteres Konto");
    }
    report.number = number;
    const store::Account& added = *data.accounts.At(number);
    if (!base::IsEmpty(added.OpeningBalance) && added.OpeningBalance != 0.0) {
      PostCorrection(data.buch, number, data.today, added.OpeningBalance);
    }
    bracket.Commit();
  }
  const store::Account& added = *data.accounts.At(report.number);
  SaveAccountFiles(data, added, report);
  if (data.userRecord != nullptr &&
      AppendAccountListEntry(*data.userRecord, added.Name, report.number, secret) >= 0) {
    report.userFileSaved = SaveUserFile(data);
  }
  return report;
}

AccountStoreReport StoreChangedAccount(TAccountData& data, std::int32_t number) {
  AccountStoreReport report;
  report.number = number;
  const store::Account* account = data.accounts.At(number);
  if (account == nullptr) {
    data.accounts.TakeError();
    report.accountsSaved = false;
    return report;
  }
  {
    store::TTransactionBracket bracket(data.buch.Session());
    if (!base::IsEmpty(account->OpeningBalance)) {
      PostCorrection(data.buch, number, data.today, account->OpeningBalance);
    }
    bracket.Commit();
  }
  SaveAccountFiles(data, *account, report);
  if (data.userRecord != nullptr) {
    const int position = FindAccountListEntry(*data.userRecord, number);
    if (position >= 0) {
      UpdateAccountListEntry(*data.userRecord, position, account->Name,
                             account->Kind == store::AccountKind::Secret);
      report.userFileSaved = SaveUserFile(data);
    }
  }
  return report;
}

bool CancelAccountEdit(store::AccountCollection& accounts) {
  return accounts.LoadAccounts();
}

}  // namespace ledger

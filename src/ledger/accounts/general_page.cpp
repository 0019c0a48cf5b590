#include "ledger/accounts/general_page.h"

#include <cmath>
#include <string>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/periods.h"
#include "base/utf8.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/text.h"
#include "payments/bic_directory.h"
#include "payments/iban.h"
#include "payments/iban_entry.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"
#include "safety/account_password.h"

namespace ledger {

namespace {

using store::AccountKind;
namespace id = general_id;

std::string ShownDate(const base::TDate& date) {
  return base::IsEmpty(date) ? std::string()
                             : base::FormatDate(date, base::DateFormat::kDayMonthYear);
}

int KindRadio(AccountKind kind) {
  return id::kKindFirst + static_cast<int>(kind);
}

}  // namespace

bool IsBankAccount(AccountKind kind) {
  return kind == AccountKind::Current || kind == AccountKind::FixedTerm ||
         kind == AccountKind::Savings;
}

TAccountGeneralPage::TAccountGeneralPage(store::Account& account,
                                         const store::AccountCollection& accounts,
                                         store::IbanSideEntry* foreign)
    : m_account(account), m_accounts(accounts), m_foreign(foreign), m_originalKind(account.Kind) {}

bool TAccountGeneralPage::HasNextPage() const {
  return IsBankAccount(m_account.Kind);
}

void TAccountGeneralPage::Setup(TAccountPageView& view) {
  view.SetFieldText(id::kName, m_account.Name);
  view.SetFieldText(id::kAccountNo, WholeNumberText(m_account.AccountNo));
  view.SetFieldText(id::kBankCode, WholeNumberText(m_account.BankCode));
  view.SetFieldText(id::kBankName, m_account.BankName);
  // The German IBAN follows from account number and bank code, its BIC from the bank
  // directory; a foreign one is the account's entry of IBAN.DAT.
  const std::string foreignIban = m_foreign != nullptr ? m_foreign->iban : std::string();
  m_shownIban = payments::IbanFieldText(m_account.BankCode, m_account.AccountNo, foreignIban);
  view.SetFieldText(id::kIban, m_shownIban);
  view.SetFieldText(id::kBic, !foreignIban.empty() ? m_foreign->bic
                              : payments::GermanIban(m_account.BankCode, m_account.AccountNo)
                                  ? payments::InstalledBicOf(m_account.BankCode)
                                  : std::string());
  view.SetFieldText(id::kBalance, "");
  // The field never shows a stored password.
  view.SetFieldText(id::kPassword, "");
  const bool current = m_account.Kind == AccountKind::Current;
  view.CheckControl(id::kTransferPrint, current && m_account.TransferPrint);
  view.CheckControl(id::kDatexJ, current && m_account.DatexJ);
  view.CheckControl(id::kDiskClearing, current && m_account.DiskClearing);
  ShowKind(view);
  ShowAvailability(view);
}

void TAccountGeneralPage::ShowKind(TAccountPageView& view) {
  const AccountKind kind = m_account.Kind;
  view.CheckRadio(id::kKindFirst, id::kKindLast, KindRadio(kind));
  const bool bank = IsBankAccount(kind);
  const bool secret = kind == AccountKind::Secret;
  for (const int field :
       {id::kAccountNo, id::kBankCode, id::kBankName, id::kBankLookup, id::kIban, id::kBic}) {
    view.EnableControl(field, bank);
  }
  // A cash account stays what it is; no other account can become one.
  view.EnableControl(id::kKindFirst, kind == AccountKind::Cash);
  view.EnableControls(id::kKindSecret, id::kKindLast, kind != AccountKind::Cash);
  for (const int option : {id::kTransferPrint, id::kDatexJ, id::kDiskClearing}) {
    view.ShowControl(option, !secret);
    view.EnableControl(option, kind == AccountKind::Current);
  }
  view.ShowControl(id::kPassword, secret);
  view.ShowControl(id::kPasswordLabel, secret);
  view.EnableControl(id::kPassword, secret);
  view.ShowControl(page_id::kNext, bank);
  view.ShowControl(page_id::kOk, !bank);
}

void TAccountGeneralPage::ShowAvailability(TAccountPageView& view) {
  const int availability = m_account.Availability;
  view.CheckRadio(id::kAvailFirst, id::kAvailLast, id::kAvailFirst + availability);
  const bool bank = IsBankAccount(m_account.Kind);
  const bool fixedTerm = m_account.Kind == AccountKind::FixedTerm;
  const auto showRepeat = [&](bool on) {
    for (const int field :
         {id::kRepeatDate, id::kRepeatDays, id::kRepeatLabel, id::kRepeatDaysLabel}) {
      view.EnableControl(field, on);
    }
  };
  if (availability == store::Account::kAvailableRepeated) {
    // A fixed-term deposit is always available "am".
    view.EnableControl(id::kAvailFirst, !fixedTerm);
    view.EnableControl(id::kAvailAfter, !fixedTerm);
    view.EnableControl(id::kAvailLast, true);
    view.SetFieldText(id::kAfterDate, "");
    view.EnableControl(id::kAfterDate, false);
    view.SetFieldText(id::kRepeatDate, ShownDate(m_account.AvailDate));
    view.SetFieldText(id::kRepeatDays, base::IsEmpty(m_account.AvailMonths)
                                           ? std::string()
                                           : std::to_string(m_account.AvailMonths * 30));
    showRepeat(true);
    return;
  }
  view.EnableControl(id::kAvailFirst, true);
  view.EnableControl(id::kAvailAfter, bank);
  view.EnableControl(id::kAvailLast, bank);
  view.SetFieldText(id::kRepeatDate, "");
  view.SetFieldText(id::kRepeatDays, "");
  showRepeat(false);
  if (availability == store::Account::kAvailableAfter) {
    view.SetFieldText(id::kAfterDate, ShownDate(m_account.AvailDate));
    view.EnableControl(id::kAfterDate, true);
  } else {
    view.SetFieldText(id::kAfterDate, "");
    view.EnableControl(id::kAfterDate, false);
  }
}

void TAccountGeneralPage::KindClicked(TAccountPageView& view, int radio) {
  store::Account& a = m_account;
  const auto clearOptions = [&] {
    a.DatexJ = false;
    a.DiskClearing = false;
    a.TransferPrint = false;
  };
  switch (radio) {
    case id::kKindCurrent:
      a.Kind = AccountKind::Current;
      a.Availability = store::Account::kAvailableNow;
      a.DatexJ = false;
      a.DiskClearing = false;
      a.TransferPrint = true;
      break;
    case id::kKindSecret:
      a.Kind = AccountKind::Secret;
      a.Availability = store::Account::kAvailableNow;
      a.AccountNo = base::EmptyDouble;
      a.BankCode = base::EmptyDouble;
      a.BankName.clear();
      view.SetFieldText(id::kAccountNo, "");
      view.SetFieldText(id::kBankCode, "");
      view.SetFieldText(id::kBankName, "");
      clearOptions();
      a.InterestPeriod = 0;
      a.FeePeriod = 0;
      break;
    case id::kKindFixedTerm:
      a.Kind = AccountKind::FixedTerm;
      a.Availability = store::Account::kAvailableRepeated;
      a.AvailDate = base::EmptyDate;
      a.AvailMonths = base::EmptyInt;
      clearOptions();
      a.FeePeriod = 0;
      break;
    case id::kKindLast:
      a.Kind = AccountKind::Savings;
      a.Availability = store::Account::kAvailableNow;
      clearOptions();
      a.FeePeriod = 0;
      a.InterestPeriod = 12;
      break;
    default:
      // The cash radio is only ever enabled on a cash account, which it leaves as it is.
      ShowKind(view);
      return;
  }
  // A fixed-term deposit's term may be any number of months; on another kind only the
  // calendar periods post, so a term left behind would accrue and post unseen while the
  // interest page shows "nicht".
  if (a.Kind != AccountKind::FixedTerm && base::PeriodIndex(a.InterestPeriod) == 0) {
    a.InterestPeriod = 0;
  }
  a.Password.clear();
  if (a.Availability == store::Account::kAvailableNow) {
    a.AvailDate = base::EmptyDate;
    a.AvailMonths = base::EmptyInt;
  }
  view.CheckControl(id::kTransferPrint, a.TransferPrint);
  view.CheckControl(id::kDatexJ, a.DatexJ);
  view.CheckControl(id::kDiskClearing, a.DiskClearing);
  ShowKind(view);
  ShowAvailability(view);
}

void TAccountGeneralPage::AvailabilityClicked(TAccountPageView& view, int radio) {
  if (radio < id::kAvailFirst || radio > id::kAvailLast) return;
  m_account.Availability = static_cast<std::uint8_t>(radio - id::kAvailFirst);
  m_account.AvailDate = base::EmptyDate;
  m_account.AvailMonths = base::EmptyInt;
  ShowAvailability(view);
}

void TAccountGeneralPage::BankChosen(TAccountPageView& view, std::string_view name, double code) {
  m_account.BankCode = code;
  m_account.BankName = FirstCharacters(name, store::Account::kNameCapacity);
  view.SetFieldText(id::kBankCode, WholeNumberText(code));
  view.SetFieldText(id::kBankName, m_account.BankName);
}

bool TAccountGeneralPage::CheckName(TAccountPageView& view, std::string& name) {
  if (!platform::ReadText(view, id::kName, name)) return false;
  if (base::Utf8Length(name) > store::Account::kNameMaxInput) {
    return RefuseField(view, id::kName, kNameTooLongText);
  }
  return true;
}

bool TAccountGeneralPage::CheckBankData(TAccountPageView& view, double& accountNo,
                                        double& bankCode) {
  accountNo = base::EmptyDouble;
  bankCode = base::EmptyDouble;
  if (IsBankAccount(m_account.Kind)) {
    if (!platform::ReadNumber(view, id::kAccountNo, accountNo, 0, &platform::AccountNumber,
                              false)) {
      return false;
    }
    if (!platform::ReadNumber(view, id::kBankCode, bankCode, 0, &platform::BankCode, false)) {
      return false;
    }
  }
  if (base::IsEmpty(accountNo)) return true;
  for (int number = 0; number < m_accounts.Count(); ++number) {
    const store::Account* other = m_accounts.At(number);
    if (other == nullptr || other->IsDeleted() || other->Number == m_account.Number) continue;
    if (other->AccountNo == accountNo && other->BankCode == bankCode) {
      return RefuseField(view, id::kAccountNo, kDuplicateAccountText);
    }
  }
  return true;
}

bool TAccountGeneralPage::CheckAvailability(TAccountPageView& view) {
  switch (view.CheckedRadio(id::kAvailFirst, id::kAvailLast)) {
    case id::kAvailAfter: {
      base::TDate date;
      if (!platform::ReadDate(view, id::kAfterDate, date, base::DateFormat::kDayMonthYear)) {
        return false;
      }
      m_account.Availability = store::Account::kAvailableAfter;
      m_account.AvailDate = date;
      m_account.AvailMonths = base::EmptyInt;
      return true;
    }
    case id::kAvailLast: {
      base::TDate date;
      double days = 0;
      if (!platform::ReadDate(view, id::kRepeatDate, date, base::DateFormat::kDayMonthYear) ||
          !platform::ReadNumber(view, id::kRepeatDays, days, 0, nullptr, false)) {
        return false;
      }
      // AvailMonths is a 16-bit field.
      if (days <= 0 || std::fmod(days, 30.0) != 0.0 || days / 30 > 32767) {
        return RefuseField(view, id::kRepeatDays, kDaysMultipleText);
      }
      m_account.Availability = store::Account::kAvailableRepeated;
      m_account.AvailDate = date;
      m_account.AvailMonths = static_cast<std::int16_t>(days / 30);
      return true;
    }
    default:
      m_account.Availability = store::Account::kAvailableNow;
      m_account.AvailDate = base::EmptyDate;
      m_account.AvailMonths = base::EmptyInt;
      return true;
  }
}

bool TAccountGeneralPage::CheckPassword(TAccountPageView& view) {
  if (m_account.Kind != AccountKind::Secret) return true;
  // Taken as typed: blanks belong to a password.
  const std::string typed = view.FieldText(id::kPassword);
  const bool needsOne = m_originalKind != AccountKind::Secret || m_account.Password.empty();
  if (typed.empty()) {
    if (!needsOne) return true;
    view.FocusField(id::kPassword);
    platform::ShowMissingInputBox(view.FieldWindow());
    view.FocusField(id::kPassword);
    return false;
  }
  return true;
}

bool TAccountGeneralPage::CheckBalance(TAccountPageView& view) {
  const platform::NumberCheck check = m_account.Kind == AccountKind::Current
                                          ? &platform::BelowMillion
                                          : &platform::PositiveBelowMillion;
  double balance = base::EmptyDouble;
  const bool isNew = base::IsEmptyLong(m_account.Number);
  const bool read =
      isNew ? platform::ReadNumber(view, id::kBalance, balance, 2, check, true)
            : platform::ReadNumber(view, id::kBalance, balance, 2, check, true, base::EmptyDouble);
  if (!read) return false;
  m_account.OpeningBalance = balance;
  return true;
}

bool TAccountGeneralPage::Close(TAccountPageView& view) {
  std::string name;
  double accountNo = base::EmptyDouble;
  double bankCode = base::EmptyDouble;
  // The IBAN first: a German one fills account number and bank code, which are then
  // checked as if typed.
  payments::ForeignConnection foreign;
  if (IsBankAccount(m_account.Kind) &&
      !payments::TakeIbanField(view, {id::kIban, id::kBankCode, id::kAccountNo, id::kBic}, foreign,
                               m_shownIban)) {
    return false;
  }
  if (!CheckName(view, name) || !CheckBankData(view, accountNo, bankCode)) return false;
  std::string bankName = m_account.BankName;
  if (IsBankAccount(m_account.Kind)) {
    if (!platform::ReadText(view, id::kBankName, bankName)) return false;
  } else {
    bankName.clear();
  }
  if (!CheckAvailability(view) || !CheckPassword(view) || !CheckBalance(view)) return false;

  store::Account& a = m_account;
  a.Name = name;
  a.BankName = FirstCharacters(bankName, store::Account::kNameCapacity);
  a.AccountNo = accountNo;
  a.BankCode = bankCode;
  if (m_foreign != nullptr) *m_foreign = {foreign.iban, foreign.bic};
  if (a.Kind == AccountKind::Secret) {
    const std::string typed = view.FieldText(id::kPassword);
    if (!typed.empty() && !safety::SetAccountPassword(a, typed)) {
      return RefuseField(view, id::kPassword, "Das Paßwort kann nicht gespeichert werden.");
    }
    // Once stored, the page's next close check (the ok cascade) keeps it.
    m_originalKind = AccountKind::Secret;
  } else {
    a.Password.clear();
  }
  const int kindRadio = view.CheckedRadio(id::kKindCurrent, id::kKindLast);
  if (IsBankAccount(a.Kind) && kindRadio != 0) {
    a.Kind = static_cast<AccountKind>(kindRadio - id::kKindFirst);
  }
  a.TransferPrint = view.IsControlChecked(id::kTransferPrint);
  a.DatexJ = view.IsControlChecked(id::kDatexJ);
  a.DiskClearing = view.IsControlChecked(id::kDiskClearing);
  if (a.Kind != AccountKind::Current) {
    a.TransferPrint = false;
    a.DatexJ = false;
    a.DiskClearing = false;
  }
  if (a.Kind == AccountKind::FixedTerm && !base::IsEmpty(a.AvailMonths)) {
    a.InterestPeriod = a.AvailMonths;
    const int day = a.AvailDate.day;
    if (day == 1) {
      a.InterestDay = base::kFirstDayOfPeriod;
    } else if (day == base::DaysInMonth(a.AvailDate.month, a.AvailDate.year)) {
      a.InterestDay = base::kLastDayOfPeriod;
    } else {
      a.InterestDay = static_cast<std::int16_t>(day);
    }
  }
  return true;
}

}  // namespace ledger

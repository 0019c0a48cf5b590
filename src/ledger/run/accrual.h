#pragma once

// Interest and fee accrual: the engine the pending-bookings run drives to post the
// credit interest ("Habenzinsen"), debit interest ("Sollzinsen") and fees ("Gebühren")
// that an account's conditions imply. One AccountState per account accrues between the
// account's executed top-level bookings; the postings are ordinary BUCH bookings.
//
// Every walk over an account's bookings uses the BUCH index 4/17/18/5 (KONTO,
// FATHERINDEX, AUSGEFUEHRT, DATUM), in which bookings of equal key follow each other in
// INDEX order: the walks rely on it to stop exactly after LastIndex.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "ledger/accounts/state.h"
#include "store/account.h"
#include "store/buch_record.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TDbCursor;
class TDbTable;
}  // namespace store

namespace ledger {

// The exemption orders of FSA.DAT as the accrual and the run change them.
class TExemptionOrders {
public:
  virtual ~TExemptionOrders() = default;
  // Adds credited interest to the order of the bank; false when the bank has none.
  virtual bool AddInterest(double bankCode, double amount) = 0;
  // Sets the interest of the order of the bank (the yearly reset passes 0).
  virtual bool SetInterest(double bankCode, double amount) = 0;
};

// The texts that begin the automatic postings; CatchUp recognises postings by them.
inline constexpr std::string_view kCreditInterestText = "Habenzinsen für ";
inline constexpr std::string_view kDebitInterestText = "Sollzinsen für ";
inline constexpr std::string_view kFeesText = "Gebühren für ";

// The interest tier a balance falls in, -2 ... 3: the highest tier whose threshold the
// balance reaches; below every threshold -2 for a current account (an overdraft beyond
// the credit limit) and 0 for any other.
int TierIndex(const store::Account& account, double balance);

// Interest on `balance` for the 30/360 days from `from` to `to`, added to `credit` (tier
// ≥ 0: the whole balance at the rate of its tier) or to `debit` (an overdraft: tier -1's
// rate on the part within the credit limit, tier -2's on the part beyond it, rounded
// together). Each call adds one amount rounded to cents. Nothing without an interest
// period, from an empty date, or for a stretch of no days.
void AccrueInterest(const store::Account& account, const base::TDate& from, const base::TDate& to,
                    double balance, double& debit, double& credit);

// One booking on `date` for the fees, `previous` being the date of the booking before it:
// uses a free booking while any is left, else adds the fee per booking. A monthly
// allowance of a longer fee period starts afresh with the first booking of each month.
// `counts` is false for bookings that cost nothing (corrections, automatic postings);
// they still start the month's allowance. Nothing without a fee period.
void CountFee(const store::Account& account, const base::TDate& previous, const base::TDate& date,
              bool counts, double& fees, std::int16_t& freeLeft);

// The interest posting date before `ref` (strictly), where the interest period running
// at `ref` accrues from. Calendar periods of the account's InterestPeriod and
// InterestDay; a fixed-term deposit counts its terms of InterestPeriod months (any
// number) from AvailDate, forwards and backwards, so a term of 7, 18 or 24 months gives
// real dates.
base::TDate PrevInterestDate(const store::Account& account, const base::TDate& ref);
// The fee posting date before `ref` (strictly).
base::TDate PrevFeeDate(const store::Account& account, const base::TDate& ref);

// "<prefix>TT.MM.JJJJ-TT.MM.JJJJ": the period from the day after `start` to `date`.
std::string PostingText(std::string_view prefix, const base::TDate& start, const base::TDate& date);

// Whether a booking is one of the account's automatic interest or fee postings.
bool IsInterestPosting(const store::Account& account, const store::TBuchRecord& booking);
bool IsFeePosting(const store::Account& account, const store::TBuchRecord& booking);

// What LastExecutedBefore finds: the last executed top-level booking of an account dated
// strictly before a date.
struct LastExecuted {
  bool found = false;
  std::int32_t index = 0;  // EmptyLong when not found
  base::TDate date;        // EmptyDate when not found
  double balance = 0.0;    // its SOLLHABEN; 0.0 when not found
};

// The accrual of one run. It holds a cursor of its own on 4/17/18/5 and one state per
// account; the booking store must stay acquired while it lives. Postings are appended
// with the store's next number. Failures to read or store a booking end the program with
// a run-time error.
class TAccrual {
public:
  // `kat` (acquired, may be nullptr) gives the postings their KATNAME; `orders` (may be
  // nullptr) receives the credited interest.
  TAccrual(store::TBookingStore& buch, const store::AccountCollection& accounts,
           store::TDbTable* kat, TExemptionOrders* orders);
  ~TAccrual();
  TAccrual(const TAccrual&) = delete;
  TAccrual& operator=(const TAccrual&) = delete;

  // The run's forecast balance: every booking the run executes or posts changes it.
  double ForecastBalance() const { return m_forecast; }
  void SetForecastBalance(double balance) { m_forecast = balance; }
  void AddToForecast(double amount) { m_forecast += amount; }
  // Once tracking started, CatchUp no longer walks the table: every executed booking
  // lies before that point and the run's own are taken in by Advance.
  bool TrackingStarted() const { return m_trackingStarted; }
  void SetTrackingStarted() { m_trackingStarted = true; }
  // How many postings (interest and fees) were appended.
  int Postings() const { return m_postings; }
  TExemptionOrders* ExemptionOrders() const { return m_orders; }

  // The account of that number, nullptr for none.
  const store::Account* AccountAt(std::int32_t number) const;
  // The state of the account; made by InitState(account, date) on first use. nullptr
  // for an unknown account number.
  AccountState* StateOf(std::int32_t account, const base::TDate& date);
  LastExecuted LastExecutedBefore(std::int32_t account, const base::TDate& date);
  // A fresh state for the account as the run first needs it at `date`: the balance
  // after the last executed booking before that date, and the interest and fees accrued
  // since the start of the running periods.
  AccountState InitState(const store::Account& account, const base::TDate& date);
  // Takes into the state the executed bookings of the table dated before `date`, and
  // those dated `date` whose INDEX is below `limit` (all of that date for EmptyLong);
  // repairs the running balances it walks over.
  void CatchUp(std::int32_t account, const base::TDate& date, std::int32_t limit);
  // Takes a booking the run executes on `date` into the state of its account: sets its
  // SOLLHABEN (a correction: its BETRAG), accrues the stretch before it and counts it
  // for the fees (a correction costs no fee). A split part changes nothing.
  void Advance(AccountState& state, store::TBuchRecord& booking, const base::TDate& date);

  // The three postings of a posting date, each after CatchUp(account, date, EmptyLong).
  // A posting that rounds to less than 0.01 is not stored and resets nothing.
  void PostCreditInterest(std::int32_t account, const base::TDate& date);
  void PostDebitInterest(std::int32_t account, const base::TDate& date);
  void PostFees(std::int32_t account, const base::TDate& date);

private:
  enum class PostingKind { kCredit, kDebit, kFees };
  void Post(PostingKind kind, std::int32_t account, const base::TDate& date);
  store::TDbCursor& Walk();
  // Puts the walk cursor on the first record whose key is not smaller than (account,
  // EmptyLong, 1, date); false when every key is smaller.
  bool SeekExecuted(std::int32_t account, const base::TDate& date);
  // Reads the walk cursor's record; false when it is not an executed top-level booking
  // of `account`.
  bool ReadOwn(std::int32_t account, store::TBuchRecord& booking);
  bool Step(std::int32_t account, store::TBuchRecord& booking);
  std::string CategoryName(std::int32_t category, const std::string& fallback);
  bool Costs(const store::Account& account, const store::TBuchRecord& booking) const;

  store::TBookingStore& m_buch;
  const store::AccountCollection& m_accounts;
  store::TDbTable* m_kat;
  TExemptionOrders* m_orders;
  std::vector<std::optional<AccountState>> m_states;
  std::unique_ptr<store::TDbCursor> m_walk;
  double m_forecast = 0.0;
  bool m_trackingStarted = false;
  int m_postings = 0;
};

}  // namespace ledger

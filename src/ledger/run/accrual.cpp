#include "ledger/run/accrual.h"

#include <algorithm>
#include <cmath>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/periods.h"
#include "engine/engine.h"
#include "ledger/run/pending_failure_p.h"
#include "ledger/run/round_cents.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/db_cursor.h"
#include "store/db_status.h"
#include "store/index_cursor.h"
#include "store/kat_record.h"
#include "store/runtime_error.h"

namespace ledger {

namespace {

// An empty amount or rate in the conditions counts as nothing, so that a condition the
// user left blank cannot carry the empty marker (-1.7E308) into a posting.
double ValueOr0(double value) {
  return base::IsEmpty(value) ? 0.0 : value;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

base::TDate DayAfter(base::TDate date) {
  base::AddToDate(date, 1, 0, 0);
  return date;
}

// Term n of a fixed-term deposit: AvailDate moved by n × period months in one step, so
// the end-of-month rule applies to the start day (a deposit of 31 January has its terms
// on the last day of each month, one of 30 January on the 30th or the month's end).
base::TDate TermDate(const store::Account& account, long long n) {
  base::TDate date = account.AvailDate;
  const long long months = n * account.InterestPeriod;
  if (months >= 0) {
    base::AddToDate(date, 0, static_cast<int>(months), 0);
  } else {
    base::SubFromDate(date, 0, static_cast<int>(-months), 0);
  }
  return date;
}

}  // namespace

int TierIndex(const store::Account& account, double balance) {
  const int lower = account.Kind == store::AccountKind::Current ? -2 : 0;
  for (int t = store::Account::kLastTier; t > lower; --t) {
    const double amount = account.Tier(t).Amount;
    if (!base::IsEmpty(amount) && balance >= amount) return t;
  }
  return lower;
}

void AccrueInterest(const store::Account& account, const base::TDate& from, const base::TDate& to,
                    double balance, double& debit, double& credit) {
  if (account.InterestPeriod == 0 || base::IsEmpty(from)) return;
  const int days = base::Days360(from, to);
  if (days <= 0) return;
  const int t = TierIndex(account, balance);
  const auto rate = [&](int k) { return ValueOr0(account.Tier(k).Rate) / 100.0; };
  if (t >= 0) {
    credit += RoundCents(balance * rate(t) * days / 360.0);
    return;
  }
  // An overdraft: tier -2 pays on the part beyond the credit limit, tier -1 on the limit
  // (or on the whole overdraft within it). A limit left empty is no limit at all: the
  // whole overdraft is beyond it.
  double part = balance - ValueOr0(account.Tier(t + 1).Amount);
  double sum = 0.0;
  for (int k = t; k <= -1; ++k) {
    sum += part * rate(k) * days / 360.0;
    part = ValueOr0(account.Tier(k + 1).Amount);
  }
  debit += RoundCents(sum);
}

void CountFee(const store::Account& account, const base::TDate& previous, const base::TDate& date,
              bool counts, double& fees, std::int16_t& freeLeft) {
  if (account.FeePeriod == 0) return;
  if (account.FreePeriod != account.FeePeriod) {
    if (base::IsEmpty(previous) || date.month != previous.month || date.year != previous.year) {
      freeLeft = account.FreeBookings;
    }
  }
  if (!counts) return;
  if (freeLeft > 0) {
    --freeLeft;
  } else {
    fees += ValueOr0(account.FeePerBooking);
  }
}

base::TDate PrevInterestDate(const store::Account& account, const base::TDate& ref) {
  if (account.InterestPeriod <= 0 || base::IsEmpty(ref)) return base::EmptyDate;
  if (account.Kind != store::AccountKind::FixedTerm || base::IsEmpty(account.AvailDate)) {
    return base::PrevPostingDate(ref, account.InterestPeriod, account.InterestDay);
  }
  // The term holding `ref`: a first guess from the months between, then corrected by
  // whole terms (the end-of-month rule can put a term date a few days either way).
  const long long months = (static_cast<long long>(ref.year) - account.AvailDate.year) * 12 +
                           (static_cast<long long>(ref.month) - account.AvailDate.month);
  long long n = months >= 0 ? months / account.InterestPeriod
                            : -((-months + account.InterestPeriod - 1) / account.InterestPeriod);
  while (TermDate(account, n) >= ref) --n;
  while (TermDate(account, n + 1) < ref) ++n;
  return TermDate(account, n);
}

base::TDate PrevFeeDate(const store::Account& account, const base::TDate& ref) {
  return base::PrevPostingDate(ref, account.FeePeriod, account.FeeDay);
}

std::string PostingText(std::string_view prefix, const base::TDate& start,
                        const base::TDate& date) {
  return std::string(prefix) + base::DateText(DayAfter(start)) + "-" + base::DateText(date);
}

bool IsInterestPosting(const store::Account& account, const store::TBuchRecord& booking) {
  return (booking.KATRECID == account.CreditInterestCat &&
          StartsWith(booking.BUCHTEXT, kCreditInterestText)) ||
         (booking.KATRECID == account.DebitInterestCat &&
          StartsWith(booking.BUCHTEXT, kDebitInterestText));
}

bool IsFeePosting(const store::Account& account, const store::TBuchRecord& booking) {
  return booking.KATRECID == account.FeeCat && StartsWith(booking.BUCHTEXT, kFeesText);
}

// ---------------------------------------------------------------------------------------

TAccrual::TAccrual(store::TBookingStore& buch, const store::AccountCollection& accounts,
                   store::TDbTable* kat, TExemptionOrders* orders)
    : m_buch(buch), m_accounts(accounts), m_kat(kat), m_orders(orders) {
  m_states.resize(static_cast<std::size_t>(std::max(0, accounts.Count())));
}

TAccrual::~TAccrual() = default;

const store::Account* TAccrual::AccountAt(std::int32_t number) const {
  if (number < 0 || number >= m_accounts.Count()) return nullptr;
  return m_accounts.At(number);
}

store::TDbCursor& TAccrual::Walk() {
  if (m_walk && m_walk->IsOpen()) return *m_walk;
  m_walk = std::make_unique<store::TDbCursor>();
  const store::TDbStatus status = store::OpenCompositeCursor(
      m_buch.Session(), m_buch.Name(), store::buch_index::kBalanceWalk, *m_walk, nullptr);
  if (status != store::kDbOk) IndexFailure(m_buch.Name(), "4/17/18/5", status);
  return *m_walk;
}

bool TAccrual::SeekExecuted(std::int32_t account, const base::TDate& date) {
  store::TDbCursor& walk = Walk();
  store::TBuchRecord probe = store::TBookingStore::NewBooking();
  probe.KONTO = account;
  probe.FATHERINDEX = base::EmptyLong;
  probe.SetExecuted(true);
  probe.DATUM = date;
  const store::TDbStatus status = walk.Search(probe, engine::kClosestRecord, 4);
  if (status == store::kDbOk || status == store::kDbRecordNotFound) return true;
  if (status == store::kDbEndOfTable) {
    walk.GotoEnd();
    return false;
  }
  store::SetLastTableStatus(status);
  BookingFailure(store::kRuntimeBookingUnreadable, "Konto nicht lesbar", account);
}

bool TAccrual::ReadOwn(std::int32_t account, store::TBuchRecord& booking) {
  const store::TDbStatus status = Walk().Read(booking);
  if (status != store::kDbOk) {
    store::SetLastTableStatus(status);
    BookingFailure(store::kRuntimeBookingUnreadable, "Buchung nicht lesbar", account);
  }
  return booking.KONTO == account && base::IsEmptyLong(booking.FATHERINDEX) && booking.IsExecuted();
}

bool TAccrual::Step(std::int32_t account, store::TBuchRecord& booking) {
  const store::TDbStatus status = Walk().Next();
  if (status == store::kDbEndOfTable) return false;
  if (status != store::kDbOk) {
    store::SetLastTableStatus(status);
    BookingFailure(store::kRuntimeBookingUnreadable, "Konto nicht lesbar", account);
  }
  return ReadOwn(account, booking);
}

LastExecuted TAccrual::LastExecutedBefore(std::int32_t account, const base::TDate& date) {
  LastExecuted result;
  result.index = base::EmptyLong;
  result.date = base::EmptyDate;
  SeekExecuted(account, date);
  // One back from the first key not smaller (from behind the end: the last record).
  if (Walk().Prev() != store::kDbOk) return result;
  store::TBuchRecord booking;
  if (!ReadOwn(account, booking)) return result;
  result.found = true;
  result.index = booking.INDEX;
  result.date = booking.DATUM;
  result.balance = booking.SOLLHABEN;
  return result;
}

bool TAccrual::Costs(const store::Account& account, const store::TBuchRecord& booking) const {
  // A correction costs nothing, and neither does the bank's own posting of interest or
  // fees: the run's postings never count, so those found in the table must not either,
  // or the fees of a period would depend on whether one run or several posted it.
  return booking.Kind() != store::BookingKind::kCorrection &&
         !IsInterestPosting(account, booking) && !IsFeePosting(account, booking);
}

AccountState TAccrual::InitState(const store::Account& account, const base::TDate& date) {
  AccountState state;
  state.FreeLeft = account.FreeBookings;
  base::TDate scan = date;
  if (account.InterestPeriod != 0) {
    state.PeriodStart = PrevInterestDate(account, date);
    if (scan > state.PeriodStart) scan = DayAfter(state.PeriodStart);
  }
  base::TDate feeStart = base::EmptyDate;
  if (account.FeePeriod != 0) {
    feeStart = PrevFeeDate(account, date);
    if (scan > feeStart) scan = DayAfter(feeStart);
  }
  const LastExecuted last = LastExecutedBefore(account.Number, date);
  state.LastIndex = last.index;
  state.LastDate = last.date;
  state.Balance = last.found ? ValueOr0(last.balance) : 0.0;
  if (!last.found || scan == date) return state;

  // The running periods began before `date`: accrue them again from their start over
  // the bookings already in the table, up to LastIndex, the last one before `date`.
  // The walk starts on the last booking before the periods (the walk cursor stands on
  // it), or on the account's first. That first booking accrues and counts nothing, as it
  // lies before both periods; it only sets where the first stretch begins, and it may
  // be LastIndex itself.
  base::TDate prev = base::EmptyDate;
  double prevBalance = 0.0;
  store::TBuchRecord booking;
  const bool before = LastExecutedBefore(account.Number, scan).found;
  bool on = before
                ? ReadOwn(account.Number, booking)
                : SeekExecuted(account.Number, base::EmptyDate) && ReadOwn(account.Number, booking);
  for (; on; on = Step(account.Number, booking)) {
    // Past LastIndex every booking is dated `date` or later: CatchUp takes those.
    if (booking.DATUM >= date) break;
    if (!base::IsEmpty(state.PeriodStart) && booking.DATUM > state.PeriodStart) {
      AccrueInterest(account, base::LaterDate(state.PeriodStart, prev), booking.DATUM, prevBalance,
                     state.DebitInterest, state.CreditInterest);
    }
    if (!base::IsEmpty(feeStart) && booking.DATUM > feeStart) {
      CountFee(account, prev, booking.DATUM, Costs(account, booking), state.Fees, state.FreeLeft);
    }
    prev = booking.DATUM;
    prevBalance = ValueOr0(booking.SOLLHABEN);
    if (booking.INDEX == state.LastIndex) break;
  }
  return state;
}

AccountState* TAccrual::StateOf(std::int32_t account, const base::TDate& date) {
  const store::Account* record = AccountAt(account);
  if (record == nullptr) return nullptr;
  std::optional<AccountState>& slot = m_states[static_cast<std::size_t>(account)];
  if (!slot) slot = InitState(*record, date);
  return &*slot;
}

void TAccrual::CatchUp(std::int32_t account, const base::TDate& date, std::int32_t limit) {
  AccountState* state = StateOf(account, date);
  if (state == nullptr || m_trackingStarted) return;
  const store::Account& conditions = *AccountAt(account);

  store::TBuchRecord booking;
  bool on = SeekExecuted(account, state->LastDate) && ReadOwn(account, booking);
  if (!base::IsEmpty(state->LastDate)) {
    // Pass over what the state holds already: the bookings of LastDate up to LastIndex.
    while (on && booking.DATUM == state->LastDate && booking.INDEX <= state->LastIndex) {
      on = Step(account, booking);
    }
  }
  for (; on; on = Step(account, booking)) {
    if (booking.DATUM > date) break;
    if (booking.DATUM == date && !base::IsEmptyLong(limit) && booking.INDEX >= limit) break;
    AccrueInterest(conditions, base::LaterDate(state->PeriodStart, state->LastDate), booking.DATUM,
                   state->Balance, state->DebitInterest, state->CreditInterest);
    CountFee(conditions, state->LastDate, booking.DATUM, Costs(conditions, booking), state->Fees,
             state->FreeLeft);
    state->LastIndex = booking.INDEX;
    state->LastDate = booking.DATUM;
    if (conditions.InterestPeriod != 0 && IsInterestPosting(conditions, booking)) {
      state->DebitInterest = 0.0;
      state->CreditInterest = 0.0;
      state->PeriodStart = state->LastDate;
    }
    if (conditions.FeePeriod > 0 && IsFeePosting(conditions, booking)) {
      state->Fees = 0.0;
      state->FreeLeft = conditions.FreeBookings;
    }
    // The balance rule, repairing the running balance of a booking that was inserted in
    // the past.
    const double oldAmount = booking.BETRAG;
    const double oldBalance = booking.SOLLHABEN;
    state->Balance = store::ApplyBalanceRule(state->Balance, booking);
    if (booking.BETRAG != oldAmount || booking.SOLLHABEN != oldBalance) {
      if (!m_buch.Update(booking)) {
        BookingFailure(store::kRuntimeBookingUnwritable, "Buchung nicht speicherbar",
                       booking.INDEX);
      }
    }
  }
}

void TAccrual::Advance(AccountState& state, store::TBuchRecord& booking, const base::TDate& date) {
  if (booking.Kind() == store::BookingKind::kSplitPart) return;
  const store::Account* conditions = AccountAt(booking.KONTO);
  if (conditions != nullptr) {
    // The stretch up to the booking earns interest on the balance before it, for a
    // correction as well: the same bookings give the same interest whether a run
    // executes them or finds them executed in the table.
    AccrueInterest(*conditions, base::LaterDate(state.PeriodStart, state.LastDate), date,
                   state.Balance, state.DebitInterest, state.CreditInterest);
    CountFee(*conditions, state.LastDate, date, booking.Kind() != store::BookingKind::kCorrection,
             state.Fees, state.FreeLeft);
  }
  const double before = state.Balance;
  const double after =
      store::ApplyBalanceRule(before, true, booking.BUCHTYPE, booking.BETRAG, booking.SOLLHABEN);
  m_forecast += after - before;
  state.LastIndex = booking.INDEX;
  state.LastDate = date;
  state.Balance = after;
}

std::string TAccrual::CategoryName(std::int32_t category, const std::string& fallback) {
  if (m_kat == nullptr || !m_kat->IsOpen()) return fallback;
  store::TKatRecord record;
  if (!m_kat->ReadByKey(category, record)) return fallback;
  return record.NAME;
}

void TAccrual::PostCreditInterest(std::int32_t account, const base::TDate& date) {
  Post(PostingKind::kCredit, account, date);
}

void TAccrual::PostDebitInterest(std::int32_t account, const base::TDate& date) {
  Post(PostingKind::kDebit, account, date);
}

void TAccrual::PostFees(std::int32_t account, const base::TDate& date) {
  Post(PostingKind::kFees, account, date);
}

void TAccrual::Post(PostingKind kind, std::int32_t number, const base::TDate& date) {
  const store::Account* account = AccountAt(number);
  AccountState* state = StateOf(number, date);
  if (account == nullptr || state == nullptr) return;
  if (kind != PostingKind::kFees && account->InterestPeriod == 0) return;
  if (kind == PostingKind::kFees && account->FeePeriod == 0) return;

  // The last stretch up to the posting date, accrued on copies: a posting that is not
  // stored leaves the state as it was.
  double debit = state->DebitInterest;
  double credit = state->CreditInterest;
  AccrueInterest(*account, base::LaterDate(state->PeriodStart, state->LastDate), date,
                 state->Balance, debit, credit);

  store::TBuchRecord posting = store::TBookingStore::NewBooking();
  posting.KONTO = account->Number;
  posting.DATUM = date;
  posting.SetExecuted(true);
  switch (kind) {
    case PostingKind::kCredit:
      posting.BETRAG = RoundCents(credit);
      posting.SetAmountKind(store::AmountType::kIncome);
      posting.KATRECID = account->CreditInterestCat;
      posting.KATEGORIE = account->CreditInterestCode;
      posting.STEUER = 1;
      posting.BUCHTEXT = PostingText(kCreditInterestText, PrevInterestDate(*account, date), date);
      break;
    case PostingKind::kDebit:
      posting.BETRAG = RoundCents(debit);
      posting.SetAmountKind(store::AmountType::kExpense);
      posting.KATRECID = account->DebitInterestCat;
      posting.KATEGORIE = account->DebitInterestCode;
      posting.BUCHTEXT = PostingText(kDebitInterestText, PrevInterestDate(*account, date), date);
      break;
    case PostingKind::kFees:
      posting.BETRAG = -RoundCents(ValueOr0(account->BaseFee) + state->Fees);
      posting.SetAmountKind(store::AmountType::kExpense);
      posting.KATRECID = account->FeeCat;
      posting.KATEGORIE = account->FeeCode;
      posting.BUCHTEXT = PostingText(kFeesText, PrevFeeDate(*account, date), date);
      break;
  }
  if (posting.BETRAG == 0.0) posting.BETRAG = 0.0;  // no "-0,00" from a negated zero
  posting.KATNAME = CategoryName(posting.KATRECID, posting.KATNAME);
  posting.SOLLHABEN = state->Balance + posting.BETRAG;

  // The bank's order hears of every credit posting, also of one that rounds to nothing.
  if (kind == PostingKind::kCredit && m_orders != nullptr) {
    m_orders->AddInterest(account->BankCode, posting.BETRAG);
  }
  if (std::fabs(posting.BETRAG) < 0.01) return;

  if (m_buch.AppendWithNewKey(posting) == 0) {
    BookingFailure(store::kRuntimeBookingUnwritable, "Zinsbuchung nicht speicherbar für Konto",
                   number);
  }
  ++m_postings;
  state->LastIndex = posting.INDEX;
  state->LastDate = posting.DATUM;
  state->Balance = posting.SOLLHABEN;
  switch (kind) {
    case PostingKind::kCredit:
      state->DebitInterest = debit;
      state->CreditInterest = 0.0;
      break;
    case PostingKind::kDebit:
      state->DebitInterest = 0.0;
      state->CreditInterest = credit;
      break;
    case PostingKind::kFees:
      state->DebitInterest = debit;
      state->CreditInterest = credit;
      state->Fees = 0.0;
      state->FreeLeft = account->FreeBookings;
      break;
  }
  m_forecast += posting.BETRAG;
}

}  // namespace ledger

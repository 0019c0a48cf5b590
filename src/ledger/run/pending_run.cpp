#include "ledger/run/pending_run.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "base/obj_file.h"
#include "base/periods.h"
#include "engine/engine.h"
#include "ledger/bookings/execution.h"
#include "ledger/run/accrual.h"
#include "ledger/run/payment_channel.h"
#include "ledger/run/pending_exemption_book.h"
#include "ledger/run/pending_failure_p.h"
#include "ledger/run/pending_lists.h"
#include "platform/clock.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "store/account_collection.h"
#include "store/acquired.h"
#include "store/agenda_snapshot.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/data_set_transaction.h"
#include "store/db_cursor.h"
#include "store/deferred_balances.h"
#include "store/frist_record.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"

namespace ledger {

namespace {

constexpr base::TDate kNoEndDate{1, 1, 3000};
constexpr double kNoTarget = 1e100;
constexpr base::TDate kLastBookingDate{31, 12, 3000};
// How many bookings between two progress reports.
constexpr int kProgressStep = 250;

// The first date of "Fällige Zahlungen".
constexpr base::TDate kFirstDueDate{1, 1, 1900};

// Holds one Acquire of a table for the time of the run; a table that cannot be acquired
// ends the program (the run cannot begin without it).
class Acquired : public store::TAcquired {
public:
  explicit Acquired(store::TDbTable& table) : TAcquired(table) {
    if (!Held()) {
      store::RuntimeError(store::kRuntimeTableUnusable, table.Name() + ": Tabelle nicht verfügbar");
    }
  }
};

// The agenda as it was before a step: a step that does not finish (a run-time error
// unwinding in a test) leaves it so, as it leaves the tables.
class AgendaGuard {
public:
  explicit AgendaGuard(store::TransColl& agenda) : m_before(agenda) {}
  ~AgendaGuard() {
    if (!m_kept) m_before.Restore();
  }
  AgendaGuard(const AgendaGuard&) = delete;
  AgendaGuard& operator=(const AgendaGuard&) = delete;
  void Keep() { m_kept = true; }

private:
  store::TAgendaSnapshot m_before;
  bool m_kept = false;
};

class PendingRun {
public:
  PendingRun(PendingRunData& data, const PendingRunParams& params)
      : m_data(data),
        m_params(params),
        m_today(base::IsEmpty(params.today) ? platform::Today() : params.today),
        m_end(base::IsEmpty(params.endDate) ? kNoEndDate : params.endDate),
        m_target(base::IsEmpty(params.targetAmount) ? kNoTarget : params.targetAmount),
        m_filtered(!base::IsEmptyLong(params.accountFilter)) {}

  PendingRunResult Run();

private:
  void PlanYearStart();
  void MainLoop();
  void StartTracking(const base::TDate& date);
  // Handles the item at `i`; answers whether it stays (then `i` is its index).
  bool HandleItem(int& i, const store::TransItem& item);
  bool HandleBooking(int& i, const store::TransItem& item);
  void PostDue(const base::TDate& date, store::TransKind kind, store::TBuchRecord& due);
  void Treat(store::TBuchRecord& booking, store::TransKind kind, const base::TDate& date,
             bool executed);
  bool Executes(const store::TBuchRecord& booking, store::TransKind kind,
                const base::TDate& date) const;
  std::vector<store::TBuchRecord> PartsOf(const store::TBuchRecord& parent);
  void Store(store::TBuchRecord& booking, bool append);
  void Wrote(const base::TDate& date);
  void SaveAgendaIn(store::TDataSetTransaction& step);
  // Commits the step; false (noted in the result) when nothing of it could be stored.
  bool Finish(store::TDataSetTransaction& step);

  // "Fällige Zahlungen" in its three steps: collect the due bookings (the manual ones due
  // by today straight into ExecuteList, the others as lines), let the user choose, and
  // execute what was chosen and the manual ones.
  void DuePayments();
  DuePaymentsData CollectDuePayments();
  bool ChooseDuePayments(DuePaymentsData& data);
  void ExecuteDuePayments(bool chosen);
  void CarryChosen();
  // One channel's run: a data-set step of its own, in which the bookings the channel
  // carried out are marked executed.
  void RunChannel(ChannelKind kind, PaymentChannel& channel, const std::vector<std::int32_t>& list);
  void Deadlines();
  void SortByBank(std::vector<std::int32_t>& list);
  void SortByDate(std::vector<std::int32_t>& list);

  PendingRunData& m_data;
  const PendingRunParams& m_params;
  base::TDate m_today;
  base::TDate m_end;
  double m_target;
  bool m_filtered;
  base::TDate m_trackingDate = base::EmptyDate;
  std::unique_ptr<TAccrual> m_accrual;
  std::unique_ptr<store::TDbCursor> m_fatherCursor;
  PendingRunResult m_result;
  int m_nextReport = kProgressStep;
};

PendingRunResult PendingRun::Run() {
  PendingRunObserver* observer = m_params.observer;
  platform::WaitCursor wait;
  if (!m_params.simulation && observer != nullptr) observer->Started();

  Acquired frist(m_data.frist);
  Acquired kat(m_data.kat);
  Acquired buch(m_data.buch);
  TExemptionBook orders;

  {
    // One data-set step: the bookings, TRANS.DAT and FSA.DAT are stored together or not
    // at all.
    AgendaGuard agenda(m_data.agenda);
    store::TDataSetTransaction step(m_data.buch.Session());
    m_accrual = std::make_unique<TAccrual>(m_data.buch, m_data.accounts, &m_data.kat, &orders);
    PlanYearStart();
    MainLoop();
    m_result.postings = m_accrual->Postings();
    m_result.forecastBalance = m_accrual->ForecastBalance();
    m_accrual.reset();
    m_fatherCursor.reset();
    SaveAgendaIn(step);
    orders.Save();
    if (!Finish(step)) return m_result;
    agenda.Keep();
  }

  if (!m_params.simulation) {
    if (observer != nullptr) observer->Finished();
    DuePayments();
    Deadlines();
  }
  if (m_params.ledgerWindow != platform::kNoWindow) {
    platform::SendMessage(m_params.ledgerWindow, platform::WM_LEDGERRELOAD);
  }
  return m_result;
}

void PendingRun::MainLoop() {
  // The day after the latest executed booking of all accounts: from there on every
  // booking the run executes lies after those of the table.
  for (std::int32_t a = 0; a < m_data.accounts.Count(); ++a) {
    const LastExecuted last = m_accrual->LastExecutedBefore(a, kLastBookingDate);
    if (!last.found) continue;
    base::TDate next = last.date;
    base::AddToDate(next, 1, 0, 0);
    if (base::IsEmpty(m_trackingDate) || next > m_trackingDate) m_trackingDate = next;
  }

  store::TransColl& agenda = m_data.agenda;
  int i = 0;
  while (i < agenda.Count()) {
    const store::TransItem item = *agenda.ItemAt(i);
    ++m_result.items;
    if (item.Date > m_end) break;
    if (m_accrual->ForecastBalance() >= m_target) {
      m_result.targetReached = true;
      break;
    }
    if (m_params.simulation && m_result.items % 10 == 1) {
      if (m_params.observer != nullptr && !m_params.observer->KeepGoing()) {
        m_result.cancelled = true;
        break;
      }
      if (m_params.statusWindow != platform::kNoWindow) {
        ForecastProgress progress{item.Date, m_accrual->ForecastBalance()};
        platform::SendMessage(m_params.statusWindow, platform::WM_FORECASTPROGRESS, 0,
                              reinterpret_cast<platform::LParam>(&progress));
      }
    }
    if (!m_accrual->TrackingStarted() && !base::IsEmpty(m_trackingDate) &&
        m_trackingDate <= item.Date) {
      StartTracking(item.Date);
    }
    if (HandleItem(i, item)) {
      ++i;
    } else {
      agenda.AtRemove(i);
    }
  }
  // Also brings every account's running balances up to date.
  if (!m_accrual->TrackingStarted()) StartTracking(m_trackingDate);
}

void PendingRun::StartTracking(const base::TDate& date) {
  double balance = 0.0;
  for (std::int32_t a = 0; a < m_data.accounts.Count(); ++a) {
    m_accrual->CatchUp(a, date, base::EmptyLong);
    // A run limited to one account forecasts that account alone: later only its
    // bookings move the balance, so it starts from its balance alone as well.
    if (m_filtered && a != m_params.accountFilter) continue;
    if (const AccountState* state = m_accrual->StateOf(a, date)) balance += state->Balance;
  }
  m_accrual->SetForecastBalance(balance);
  m_accrual->SetTrackingStarted();
}

// A year start that an earlier run planned and that is due now (no run covered 1 January)
// must still be carried out, or one year's interest is carried into the next year's
// totals: keep a pending one up to next 1 January, and plan anew only when there is none.
void PendingRun::PlanYearStart() {
  const base::TDate next{1, 1, static_cast<std::uint16_t>(m_today.year + 1)};
  for (int i = 0; i < m_data.agenda.Count(); ++i) {
    const store::TransItem* item = m_data.agenda.ItemAt(i);
    if (item->Kind == store::TransKind::YearStart && item->Date <= next) return;
  }
  m_data.agenda.PlanItem(store::TransKind::YearStart, m_today);
}

bool PendingRun::HandleItem(int& i, const store::TransItem& item) {
  switch (item.Kind) {
    case store::TransKind::YearStart:
      for (std::int32_t a = 0; a < m_data.accounts.Count(); ++a) {
        const store::Account* account = m_data.accounts.At(a);
        if (account != nullptr && !base::IsEmpty(account->BankCode)) {
          // Through the accrual's orders: the book of this run.
          m_accrual->ExemptionOrders()->SetInterest(account->BankCode, 0.0);
        }
      }
      m_data.agenda.ReplanItem(item.Date, store::TransKind::YearStart);
      return false;
    case store::TransKind::BookingDue:
    case store::TransKind::RepetitionDue:
      return HandleBooking(i, item);
    case store::TransKind::InterestDue:
    case store::TransKind::FeesDue: {
      const store::Account* account = m_accrual->AccountAt(item.Ref);
      if (account == nullptr) return false;
      if (m_filtered && item.Ref != m_params.accountFilter) return false;
      m_accrual->CatchUp(item.Ref, item.Date, base::EmptyLong);
      if (item.Kind == store::TransKind::InterestDue) {
        m_accrual->PostCreditInterest(item.Ref, item.Date);
        m_accrual->PostDebitInterest(item.Ref, item.Date);
      } else {
        m_accrual->PostFees(item.Ref, item.Date);
      }
      m_data.agenda.ReplanItem(item.Date, item.Kind, *account);
      Wrote(item.Date);
      return false;
    }
    default:
      return false;
  }
}

bool PendingRun::HandleBooking(int& i, const store::TransItem& item) {
  store::TBuchRecord due;
  if (!m_data.buch.ReadByKey(item.Ref, due)) return false;
  if (m_filtered && due.KONTO != m_params.accountFilter &&
      !(due.Recipient() == store::RecipientKind::kAccount &&
        due.EMPFAENGER == m_params.accountFilter)) {
    return false;
  }
  // A booking of an account that is not there has no balance to go into.
  if (m_accrual->AccountAt(due.KONTO) == nullptr) return false;
  const bool transfer = due.AmountKind() == store::AmountType::kTransfer;
  if (transfer && m_accrual->AccountAt(due.EMPFAENGER) == nullptr) return false;

  if (item.Kind == store::TransKind::RepetitionDue) {
    m_data.agenda.ReplanItem(item.Date, store::TransKind::RepetitionDue, due);
  }
  const std::int32_t limit =
      item.Kind == store::TransKind::BookingDue ? due.INDEX : base::EmptyLong;
  m_accrual->CatchUp(due.KONTO, item.Date, limit);
  if (transfer) m_accrual->CatchUp(due.EMPFAENGER, item.Date, limit);

  PostDue(item.Date, item.Kind, due);

  if (due.IsExecuted()) return false;
  if (item.Kind == store::TransKind::RepetitionDue) {
    // The pending instance comes up again in every later run.
    i = m_data.agenda.ChangeItem(i, store::TransKind::BookingDue, due.INDEX);
  }
  return true;
}

bool PendingRun::Executes(const store::TBuchRecord& booking, store::TransKind kind,
                          const base::TDate& date) const {
  return (booking.IsExecuted() && kind == store::TransKind::BookingDue) || m_params.simulation ||
         (booking.Route() == store::Execution::kManual && date <= m_today);
}

void PendingRun::Treat(store::TBuchRecord& booking, store::TransKind kind, const base::TDate& date,
                       bool executed) {
  booking.SetExecuted(executed);
  if (kind == store::TransKind::RepetitionDue) {
    // The instance is a single booking without deadlines.
    booking.DATUM = date;
    booking.PERIODE = 0;
    booking.ENDE = base::EmptyDate;
    booking.TERMIN = 0;
  }
  if (!executed) {
    booking.SOLLHABEN = base::EmptyDouble;
    return;
  }
  if (AccountState* state = m_accrual->StateOf(booking.KONTO, date)) {
    m_accrual->Advance(*state, booking, date);
  }
}

void PendingRun::Store(store::TBuchRecord& booking, bool append) {
  if (append) {
    const std::int32_t wanted = booking.INDEX;
    const std::int32_t got = m_data.buch.AppendWithNewKey(booking);
    if (got == 0 || got != wanted) {
      BookingFailure(store::kRuntimeBookingUnwritable, "Buchung nicht anfügbar", wanted);
    }
  } else if (!m_data.buch.Update(booking)) {
    BookingFailure(store::kRuntimeBookingUnwritable, "Buchung nicht speicherbar", booking.INDEX);
  }
  ++m_result.bookingsWritten;
}

void PendingRun::Wrote(const base::TDate& date) {
  const int written = m_result.bookingsWritten + m_accrual->Postings();
  if (written < m_nextReport) return;
  m_nextReport = written + kProgressStep;
  if (m_params.observer != nullptr) m_params.observer->Progress(date, written);
}

std::vector<store::TBuchRecord> PendingRun::PartsOf(const store::TBuchRecord& parent) {
  if (!m_fatherCursor || !m_fatherCursor->IsOpen()) {
    m_fatherCursor = std::make_unique<store::TDbCursor>();
    const store::TDbStatus status = store::OpenIndexCursor(
        m_data.buch.Session(), m_data.buch.Name(), store::buch_index::kFather, *m_fatherCursor);
    if (status != store::kDbOk) IndexFailure(m_data.buch.Name(), "FATHERINDEX", status);
  }
  std::vector<store::TBuchRecord> parts;
  store::TBuchRecord probe = store::TBookingStore::NewBooking();
  probe.FATHERINDEX = parent.INDEX;
  store::TDbStatus status = m_fatherCursor->Search(probe, engine::kSearchFirst, 1);
  while (status == store::kDbOk) {
    store::TBuchRecord part;
    status = m_fatherCursor->Read(part);
    if (status != store::kDbOk || part.FATHERINDEX != parent.INDEX) break;
    if (part.KONTO == parent.KONTO && part.DATUM >= parent.DATUM) parts.push_back(part);
    status = m_fatherCursor->Next();
  }
  if (status != store::kDbOk && status != store::kDbRecordNotFound &&
      status != store::kDbEndOfTable) {
    store::SetLastTableStatus(status);
    BookingFailure(store::kRuntimeBookingUnreadable, "Teilbuchungen nicht lesbar", parent.INDEX);
  }
  return parts;
}

void PendingRun::PostDue(const base::TDate& date, store::TransKind kind, store::TBuchRecord& due) {
  const bool repetition = kind == store::TransKind::RepetitionDue;
  const store::TBuchRecord original = due;  // INDEX and DATUM find the parts
  if (repetition) due.INDEX = m_data.buch.NextKey();
  due.FATHERINDEX = base::EmptyLong;
  const bool executed = Executes(due, kind, date);
  Treat(due, kind, date, executed);

  store::TBuchRecord counter;
  bool hasCounter = false;
  if (due.AmountKind() == store::AmountType::kTransfer && !base::IsEmptyLong(original.GEGENUEBER) &&
      m_data.buch.ReadByKey(original.GEGENUEBER, counter)) {
    hasCounter = true;
    if (repetition) {
      counter.INDEX = due.INDEX + 1;
      due.GEGENUEBER = counter.INDEX;
      counter.GEGENUEBER = due.INDEX;
    }
    counter.FATHERINDEX = base::EmptyLong;
    Treat(counter, kind, date, Executes(counter, kind, date));
    if (m_filtered) {
      // Only the filtered account's side moves its forecast.
      if (due.KONTO == m_params.accountFilter) {
        m_accrual->AddToForecast(-counter.BETRAG);
      } else if (counter.KONTO == m_params.accountFilter) {
        m_accrual->AddToForecast(-due.BETRAG);
      }
    }
  }
  Store(due, repetition);
  if (hasCounter) Store(counter, repetition);

  if (original.Kind() == store::BookingKind::kSplitParent) {
    if (repetition) {
      // The instance's parts: numbered after it, and made executed or pending with it.
      for (store::TBuchRecord& part : PartsOf(original)) {
        part.FATHERINDEX = due.INDEX;
        part.INDEX = m_data.buch.NextKey();
        Treat(part, kind, date, due.IsExecuted());
        Store(part, true);
      }
    } else if (due.IsExecuted()) {
      m_result.bookingsWritten += ExecuteSplitParts(m_data.buch, due);
    }
  }
  Wrote(date);
}

// ---------------------------------------------------------------------------------------
// After the postings: "Fällige Zahlungen", the channels, and "Termine".

void PendingRun::DuePayments() {
  DuePaymentsData data = CollectDuePayments();
  const bool chosen = ChooseDuePayments(data);
  ExecuteDuePayments(chosen);
}

DuePaymentsData PendingRun::CollectDuePayments() {
  // The top-level bookings not executed and dated up to the end date, in the order of
  // FATHERINDEX, AUSGEFUEHRT, DATUM, KONTO, AKTION (ties by INDEX). They are read from
  // the balance walk's index, where each account's pending bookings come first, and put
  // in that order here: a second index over every booking of the table would cost the
  // first run after the start a good part of a second on a large data set.
  std::vector<store::TBuchRecord> pending;
  {
    store::TDbCursor cursor;
    store::TDbStatus status =
        store::OpenCompositeCursor(m_data.buch.Session(), m_data.buch.Name(),
                                   store::buch_index::kBalanceWalk, cursor, nullptr);
    if (status != store::kDbOk) IndexFailure(m_data.buch.Name(), "4/17/18/5", status);
    for (std::int32_t account = 0; account < m_data.accounts.Count(); ++account) {
      store::TBuchRecord probe = store::TBookingStore::NewBooking();
      probe.KONTO = account;
      probe.FATHERINDEX = base::EmptyLong;
      probe.SetExecuted(false);
      probe.DATUM = kFirstDueDate;
      status = cursor.Search(probe, engine::kClosestRecord, 4);
      while (status == store::kDbOk || status == store::kDbRecordNotFound) {
        store::TBuchRecord b;
        if (cursor.Read(b) != store::kDbOk) break;
        if (b.KONTO != account || !base::IsEmptyLong(b.FATHERINDEX) || b.IsExecuted() ||
            b.DATUM > m_end) {
          break;
        }
        // The view's lower bound (EmptyLong, 0, 1 January 1900, 1, 0).
        if (!(b.DATUM == kFirstDueDate && b.KONTO < 1)) pending.push_back(b);
        status = cursor.Next();
      }
    }
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const store::TBuchRecord& a, const store::TBuchRecord& b) {
                     if (a.DATUM != b.DATUM) return a.DATUM < b.DATUM;
                     if (a.KONTO != b.KONTO) return a.KONTO < b.KONTO;
                     if (a.AKTION != b.AKTION) return a.AKTION < b.AKTION;
                     return a.INDEX < b.INDEX;
                   });

  DuePaymentsData data;
  for (const store::TBuchRecord& b : pending) {
    if (b.Route() == store::Execution::kManual && b.DATUM <= m_today) {
      m_result.executeList.push_back(b.INDEX);
    } else if (b.Route() != store::Execution::kManual) {
      data.lines.push_back(
          DuePayment{b.INDEX, b.KONTO, b.DATUM, b.KATNAME, b.EMPFNAME, b.BETRAG, b.AKTION});
    }
  }
  return data;
}

bool PendingRun::ChooseDuePayments(DuePaymentsData& data) {
  int answer = platform::IDCANCEL;
  if (!data.lines.empty()) {
    if (const DueBookingEditor& editor = CurrentDueBookingEditor()) {
      data.edit = [&](int line, platform::WindowHandle owner) {
        DuePayment& payment = data.lines[static_cast<std::size_t>(line)];
        if (!editor(owner, payment.index, payment.account)) return false;
        store::TBuchRecord b;
        if (!m_data.buch.ReadByKey(payment.index, b)) {
          BookingFailure(store::kRuntimeBookingUnreadable, "Buchung nicht lesbar", payment.index);
        }
        payment = DuePayment{b.INDEX, b.KONTO, b.DATUM, b.KATNAME, b.EMPFNAME, b.BETRAG, b.AKTION};
        return true;
      };
    }
    platform::DialogRequest request;
    request.resource = kDuePaymentsResource;
    request.owner = m_params.parent;
    request.data = &data;
    answer = platform::RunDialog(request);
  }
  if (answer == platform::IDOK) {
    for (const int line : data.chosen) {
      if (line < 0 || line >= static_cast<int>(data.lines.size())) continue;
      const DuePayment& payment = data.lines[static_cast<std::size_t>(line)];
      switch (static_cast<store::Execution>(payment.action)) {
        case store::Execution::kManual:
          m_result.executeList.push_back(payment.index);
          break;
        case store::Execution::kDatexJ:
          m_result.datexJList.push_back(payment.index);
          break;
        case store::Execution::kDiskClearing:
          m_result.clearingList.push_back(payment.index);
          break;
        case store::Execution::kTransferPrint:
        default:
          m_result.printList.push_back(payment.index);
          break;
      }
    }
  }
  SortByDate(m_result.executeList);
  SortByBank(m_result.datexJList);
  SortByBank(m_result.clearingList);
  SortByBank(m_result.printList);
  return answer == platform::IDOK;
}

void PendingRun::ExecuteDuePayments(bool chosen) {
  if (chosen) CarryChosen();

  // Whatever the dialog's result: the manual bookings due by today are executed. One
  // step of its own, so a failure leaves them pending, with their agenda items.
  if (!m_result.executeList.empty()) {
    AgendaGuard agenda(m_data.agenda);
    store::TDataSetTransaction step(m_data.buch.Session());
    // Each account's balances are walked once, after the last of its bookings.
    store::TDeferredBalances balances(m_data.buch);
    for (const std::int32_t index : m_result.executeList) {
      ExecuteBookingWithParts(m_data.buch, index);
    }
    balances.Finish();
    SaveAgendaIn(step);
    if (Finish(step)) agenda.Keep();
  }
}

void PendingRun::SaveAgendaIn(store::TDataSetTransaction& step) {
  // Through the step, so that TRANS.DAT is put in place only with the committed tables.
  base::TObjFile file(store::TransColl::kFileName);
  file.SetObject(&m_data.agenda);
  step.Save(file);
}

bool PendingRun::Finish(store::TDataSetTransaction& step) {
  if (step.Commit()) return true;
  // Nothing of the step is stored: the tables are as before it, and so are the files.
  m_result.stored = false;
  if (m_result.failure.empty()) m_result.failure = step.ErrorText();
  return false;
}

void PendingRun::CarryChosen() {
  std::string missing;
  const auto carry = [&](ChannelKind kind, const std::vector<std::int32_t>& list) {
    if (list.empty()) return;
    if (PaymentChannel* channel = PaymentChannelFor(kind)) {
      RunChannel(kind, *channel, list);
      return;
    }
    m_result.leftDue.insert(m_result.leftDue.end(), list.begin(), list.end());
    if (!missing.empty()) missing += ", ";
    missing += ChannelName(kind);
  };
  carry(ChannelKind::kTransferForms, m_result.printList);
  carry(ChannelKind::kDiskClearing, m_result.clearingList);
  carry(ChannelKind::kDatexJ, m_result.datexJList);
  if (!missing.empty()) {
    std::string text = kChannelMissingText;
    text.replace(text.find("%s"), 2, missing);
    platform::ShowMessageBox(text, "Hinweis", platform::BoxIcon::Information,
                             platform::BoxButtons::Ok, m_params.parent);
  }
}

void PendingRun::RunChannel(ChannelKind kind, PaymentChannel& channel,
                            const std::vector<std::int32_t>& list) {
  AgendaGuard agenda(m_data.agenda);
  store::TDataSetTransaction step(m_data.buch.Session());
  std::vector<std::int32_t> carried = channel.Execute(m_params.parent, list, step);
  // Only bookings of the list count: a channel cannot mark others through the run.
  std::erase_if(carried, [&](std::int32_t index) {
    return std::find(list.begin(), list.end(), index) == list.end();
  });
  {
    store::TDeferredBalances balances(m_data.buch);
    for (const std::int32_t index : carried) ExecuteBookingWithParts(m_data.buch, index);
    balances.Finish();
  }
  SaveAgendaIn(step);
  if (!Finish(step)) return;  // the bookings stay due; `failure` says why
  agenda.Keep();
  for (const std::int32_t index : carried) m_result.carried.push_back({index, kind});
}

void PendingRun::SortByDate(std::vector<std::int32_t>& list) {
  std::vector<std::pair<base::TDate, std::int32_t>> keyed;
  for (const std::int32_t index : list) {
    store::TBuchRecord b;
    keyed.emplace_back(m_data.buch.ReadByKey(index, b) ? b.DATUM : base::EmptyDate, index);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t n = 0; n < list.size(); ++n) list[n] = keyed[n].second;
}

void PendingRun::SortByBank(std::vector<std::int32_t>& list) {
  struct Keyed {
    double bankCode;
    double accountNo;
    std::int32_t index;
  };
  std::vector<Keyed> keyed;
  for (const std::int32_t index : list) {
    store::TBuchRecord b;
    Keyed k{0.0, 0.0, index};
    if (m_data.buch.ReadByKey(index, b) && b.KONTO >= 0 && b.KONTO < m_data.accounts.Count()) {
      const store::Account* account = m_data.accounts.At(b.KONTO);
      k.bankCode = account->BankCode;
      k.accountNo = account->AccountNo;
    }
    keyed.push_back(k);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.bankCode != b.bankCode ? a.bankCode < b.bankCode : a.accountNo < b.accountNo;
  });
  for (std::size_t n = 0; n < list.size(); ++n) list[n] = keyed[n].index;
}

void PendingRun::Deadlines() {
  store::TDbCursor cursor;
  store::TDbStatus status = store::OpenIndexCursor(m_data.frist.Session(), m_data.frist.Name(),
                                                   store::TFristRecord::kDatum, cursor);
  if (status != store::kDbOk) IndexFailure(m_data.frist.Name(), "DATUM", status);
  std::vector<DeadlineLine> deadlines;
  store::TFristRecord probe;
  probe.DATUM = m_today;
  status = cursor.Search(probe, engine::kClosestRecord, 1);
  while (status == store::kDbOk || status == store::kDbRecordNotFound) {
    store::TFristRecord f;
    if (cursor.Read(f) != store::kDbOk || f.DATUM > m_end) break;
    deadlines.push_back(DeadlineLine{false, f.INDEX, f.DATUM, f.MEMOTEXT});
    status = cursor.Next();
  }
  cursor.Close();
  if (deadlines.empty()) return;

  // Merged by date, a booking before a deadline of the same date.
  DeadlinesData data;
  std::size_t d = 0;
  for (const std::int32_t index : m_result.executeList) {
    store::TBuchRecord b;
    if (!m_data.buch.ReadByKey(index, b)) continue;
    while (d < deadlines.size() && deadlines[d].date < b.DATUM)
      data.lines.push_back(deadlines[d++]);
    std::string text = b.KATNAME;
    if (!b.EMPFNAME.empty()) text += (text.empty() ? "" : " ") + b.EMPFNAME;
    text += " " + base::FormatMoney(b.BETRAG);
    data.lines.push_back(DeadlineLine{true, b.INDEX, b.DATUM, text});
  }
  while (d < deadlines.size()) data.lines.push_back(deadlines[d++]);

  platform::DialogRequest request;
  request.resource = kDeadlinesResource;
  request.owner = m_params.parent;
  request.data = &data;
  platform::RunDialog(request);
}

}  // namespace

PendingRunParams FrameRunParams(platform::WindowHandle frame, std::int32_t leadDays) {
  PendingRunParams params;
  params.parent = frame;
  params.today = platform::Today();
  params.endDate = params.today;
  base::AddToDate(params.endDate, std::max(0, leadDays), 0, 0);
  params.targetAmount = kNoTarget;
  return params;
}

PendingRunResult RunPendingBookings(PendingRunData& data, const PendingRunParams& params) {
  PendingRun run(data, params);
  return run.Run();
}

}  // namespace ledger

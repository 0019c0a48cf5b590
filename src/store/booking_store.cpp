#include "store/booking_store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/empty_values.h"
#include "engine/engine.h"
#include "store/acquired.h"
#include "store/buch_indexes.h"
#include "store/db_engine.h"
#include "store/deferred_balances.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"

namespace store {

namespace {

using F = TBuchRecord::Field;

// Every kind but the parts of a split booking (whose parent carries their sum) and a
// damaged byte moves the balance.
bool IsBalanceKind(std::uint8_t byte) {
  switch (static_cast<BookingKind>(byte)) {
    case BookingKind::kPlain:
    case BookingKind::kSplitParent:
    case BookingKind::kCorrection:
    case BookingKind::kGift:
      return true;
    case BookingKind::kSplitPart:
      return false;
  }
  return false;
}

std::int32_t LongOf(TDbRecord& row, int field) {
  std::int32_t v = 0;
  row.GetLong(field, &v);
  return v;
}

double DoubleOf(TDbRecord& row, int field) {
  double v = 0;
  row.GetDouble(field, &v);
  return v;
}

base::TDate DateOf(TDbRecord& row, int field) {
  base::TDate v{};
  row.GetDate(field, &v);
  return v;
}

// Byte and flag fields keep their low 8 bits, as the record class reads them.
std::uint8_t ByteOf(TDbRecord& row, int field) {
  std::int16_t v = 0;
  row.GetShort(field, &v);
  return static_cast<std::uint8_t>(v & 0xFF);
}

std::string Cause(const TDbTable& table, const std::string& what, std::int32_t index) {
  return table.Name() + ": Buchung " + std::to_string(index) + " " + what + " (" +
         DbErrorText(table.Status()) + ")";
}

}  // namespace

double ApplyBalanceRule(double previous, bool executed, std::uint8_t kind, double& amount,
                        double& balance) {
  if (!executed || !IsBalanceKind(kind)) {
    balance = base::EmptyDouble;
    return previous;
  }
  if (kind == ToByte(BookingKind::kCorrection)) {
    // The balance to set: SOLLHABEN once the correction was executed, BETRAG while the
    // dialogs hand over a new one.
    double target = !base::IsEmpty(balance) ? balance : amount;
    if (base::IsEmpty(target)) target = previous;
    balance = target;
    amount = target - previous;
    return target;
  }
  // An amount that was never given moves nothing; it must not carry the empty marker
  // into every balance after it.
  balance = previous + (base::IsEmpty(amount) ? 0.0 : amount);
  return balance;
}

double ApplyBalanceRule(double previous, TBuchRecord& booking) {
  return ApplyBalanceRule(previous, booking.IsExecuted(), booking.BUCHTYPE, booking.BETRAG,
                          booking.SOLLHABEN);
}

bool CountsForBalance(const TBuchRecord& booking) {
  return base::IsEmptyLong(booking.FATHERINDEX) && booking.IsExecuted() &&
         IsBalanceKind(booking.BUCHTYPE);
}

TBookingStore::TBookingStore(TDbEngine& session)
    : TDbTable(session, kTableName), m_currentAccount(base::EmptyLong) {}

TBookingStore::~TBookingStore() {
  // The base class can no longer reach CloseExtras once this part is gone.
  ReleaseAll();
}

TBuchRecord TBookingStore::NewBooking() {
  TBuchRecord b;
  b.INDEX = 0;
  b.KONTO = -1;
  b.DATUM = base::EmptyDate;
  b.ENDE = base::EmptyDate;
  b.KATRECID = base::EmptyLong;
  b.EMPFAENGER = base::EmptyLong;
  b.FATHERINDEX = base::EmptyLong;
  b.GEGENUEBER = base::EmptyLong;
  b.BETRAG = base::EmptyDouble;
  b.SOLLHABEN = base::EmptyDouble;
  b.KATNAME.clear();
  b.EMPFNAME.clear();
  b.KATEGORIE.clear();
  b.BUCHTEXT.clear();
  b.SetAmountKind(AmountType::kExpense);
  b.PERIODE = 0;
  b.SetRoute(Execution::kManual);
  b.SetKind(BookingKind::kPlain);
  b.SetRecipient(RecipientKind::kAccount);
  b.SetExecuted(false);
  b.STEUER = 0;
  b.TERMIN = 0;
  return b;
}

TBuchRecord TBookingStore::CopyBooking(const TBuchRecord& booking) {
  return TBuchRecord(booking);
}

void TBookingStore::SetBoundAccounts() {
  m_lowerBound.KONTO = m_currentAccount;
  m_upperBound.KONTO = m_currentAccount;
}

void TBookingStore::SetCurrentAccount(std::int32_t account) {
  m_currentAccount = account;
  SetBoundAccounts();
  if (m_dateView) m_dateView->SetBounds(m_lowerBound, m_upperBound);
}

bool TBookingStore::OpenExtras() {
  m_lowerBound = NewBooking();
  m_upperBound = NewBooking();
  m_lowerBound.DATUM = kLowerBoundDate;
  m_upperBound.DATUM = kUpperBoundDate;
  SetBoundAccounts();
  DropCompositeIndex(Session(), Name(), buch_index::kLegacyNineFields);
  // A writer keeps the balance walk's order in the file too, so that a reader finds each
  // account's balance by a few lookups (tools/cli_balances.cpp); without it, it reads all.
  engine::TEngine* core = Session().Core();
  if (core != nullptr && core->HasDataSet()) core->PXKeyToFile(Name(), buch_index::kBalanceWalk);
  return true;
}

TRangeCursor* TBookingStore::View(std::unique_ptr<TRangeCursor>& view, int keyFieldCount,
                                  const std::vector<int>& fields, const char* name) {
  if (!IsOpen()) return nullptr;
  if (view) return view.get();
  view = std::make_unique<TRangeCursor>(*this, keyFieldCount, fields);
  if (!view->IsOpen()) {
    SetStatus(view->Status());
    RuntimeError(kRuntimeTableUnusable, Name() + ": Index " + name + " nicht verfügbar (" +
                                            DbErrorText(view->Status()) + ") " +
                                            Session().LastErrorDetail());
  }
  return view.get();
}

TRangeCursor* TBookingStore::MainByDate() {
  return View(m_mainByDate, 3, buch_index::kAccountMainByDate, "4/17/5");
}

TRangeCursor* TBookingStore::ByCategoryKey() {
  return View(m_byCategoryKey, 1, {buch_index::kCategoryKey}, "KATEGORIE");
}

TRangeCursor* TBookingStore::AccountByDate() {
  return View(m_accountByDate, 3, buch_index::kAccountByDate, "4/5/1");
}

TRangeCursor* TBookingStore::CategoryByDate() {
  return View(m_categoryByDate, 3, buch_index::kCategoryByDate, "7/5/1");
}

TDateView* TBookingStore::DateView() {
  if (!IsOpen()) return nullptr;
  if (m_dateView) return m_dateView.get();
  m_dateView = std::make_unique<TDateView>(*MainByDate(), m_lowerBound, m_upperBound);
  if (!m_dateView->IsOpen()) {
    SetStatus(m_dateView->Status());
    RuntimeError(kRuntimeTableUnusable,
                 Name() + ": Datumsansicht nicht verfügbar (" + DbErrorText(Status()) + ")");
  }
  return m_dateView.get();
}

void TBookingStore::CloseExtras() {
  m_dateView.reset();
  m_categoryByDate.reset();
  m_accountByDate.reset();
  m_byCategoryKey.reset();
  m_mainByDate.reset();
  m_walkRow.reset();
  m_walk.reset();
  m_fatherRow.reset();
  m_father.reset();
}

TDbCursor& TBookingStore::WalkCursor() {
  if (m_walk && m_walk->IsOpen()) return *m_walk;
  m_walkRow.reset();
  m_walk = std::make_unique<TDbCursor>();
  TDbStatus status =
      OpenCompositeCursor(Session(), Name(), buch_index::kBalanceWalk, *m_walk, nullptr);
  if (status == kDbOk) {
    m_walkRow = std::make_unique<TDbRecord>();
    status = m_walkRow->AttachTo(*m_walk);
  }
  if (SetStatus(status) != kDbOk) {
    RuntimeError(kRuntimeTableUnusable, Name() + ": Index 4/17/18/5 nicht verfügbar (" +
                                            DbErrorText(status) + ") " +
                                            Session().LastErrorDetail());
  }
  return *m_walk;
}

bool TBookingStore::RecomputeBalances(std::int32_t index) {
  TAcquired acquired(*this);
  TTransactionBracket bracket(Session());

  TBuchRecord booking;
  if (!ReadByKey(index, booking)) {
    RuntimeError(kRuntimeBookingUnreadable, Cause(*this, "nicht lesbar", index));
  }
  // A row written with blank key fields (an older release or an import) sorts apart
  // from the account's bookings in the walk order; stored through the record class it
  // takes its place (a blank FATHERINDEX becomes the empty long).
  bool store = !booking.IsExecuted();
  if (TDbRecord* raw = Cursor()->OwnRecord(); raw != nullptr) {
    for (const int field : {F::kKonto, F::kDatum, F::kFatherindex, F::kAusgefuehrt}) {
      if (raw->IsBlank(field)) store = true;
    }
  }
  if (store) {
    booking.SetExecuted(true);
    if (!Update(booking)) {
      RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht speicherbar", index));
    }
  }
  // The agenda lives in memory only; its event goes once the execution is committed,
  // so a run-time error in the walk leaves both as they were.
  const auto endPendingEvent = [&] {
    if (m_agenda != nullptr) m_agenda->RemoveItems(TransKind::BookingDue, booking);
  };

  if (!base::IsEmptyLong(booking.FATHERINDEX)) {
    // A part of a split booking has no balance of its own; its main booking carries it.
    if (!base::IsEmpty(booking.SOLLHABEN)) {
      booking.SOLLHABEN = base::EmptyDouble;
      if (!Update(booking)) {
        RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht speicherbar", index));
      }
    }
    bracket.Commit();
    endPendingEvent();
    SetStatus(kDbOk);
    return true;
  }

  if (m_deferred != nullptr) {
    // The step walks the account once, at its end.
    m_deferred->Note(booking.KONTO, booking.DATUM);
    bracket.Commit();
    endPendingEvent();
    SetStatus(kDbOk);
    return true;
  }

  TDbCursor& walk = WalkCursor();
  TDbRecord& row = *m_walkRow;
  const auto fail = [&](int code, const char* what, TDbStatus status) {
    SetStatus(status);
    RuntimeError(code, Cause(*this, what, index));
  };
  const auto read = [&](std::int32_t number) {
    TDbStatus status = walk.GotoRecord(number);
    if (status == kDbOk) status = walk.Read(row);
    if (status != kDbOk)
      fail(kRuntimeBookingUnreadable, "Saldenlauf: Buchung nicht lesbar", status);
  };
  const auto sameAccount = [&]() {
    return LongOf(row, F::kKonto) == booking.KONTO &&
           base::IsEmptyLong(LongOf(row, F::kFatherindex));
  };

  // The booking's place in the walk order: the first record of its key, then by INDEX
  // among bookings of the same account and day.
  TDbStatus status = walk.Search(booking, engine::kClosestRecord, 4);
  if (status != kDbOk) fail(kRuntimeBookingUnreadable, "fehlt im Index 4/17/18/5", status);
  const std::int32_t count = walk.RecordCount();
  std::int32_t pos = walk.RecordNumber();
  for (;; ++pos) {
    if (pos > count) fail(kRuntimeBookingUnreadable, "fehlt im Index 4/17/18/5", kDbEndOfTable);
    read(pos);
    if (LongOf(row, F::kIndex) == index) break;
    if (LongOf(row, F::kKonto) != booking.KONTO ||
        LongOf(row, F::kFatherindex) != booking.FATHERINDEX ||
        ByteOf(row, F::kAusgefuehrt) != booking.AUSGEFUEHRT ||
        DateOf(row, F::kDatum) != booking.DATUM) {
      fail(kRuntimeBookingUnreadable, "fehlt im Index 4/17/18/5", kDbRecordNotFound);
    }
  }

  // The balance before it: the nearest earlier executed booking of the account that has
  // one. Bookings not executed come before the executed ones in this order, so the
  // search ends at the first of them.
  double balance = 0.0;
  for (std::int32_t n = pos - 1; n >= 1; --n) {
    read(n);
    if (!sameAccount() || ByteOf(row, F::kAusgefuehrt) == 0) break;
    const double before = DoubleOf(row, F::kSollhaben);
    if (!base::IsEmpty(before)) {
      balance = before;
      break;
    }
  }

  for (std::int32_t n = pos; n <= count; ++n) {
    read(n);
    if (n > pos && !sameAccount()) break;
    const double oldAmount = DoubleOf(row, F::kBetrag);
    const double oldBalance = DoubleOf(row, F::kSollhaben);
    const bool executed = ByteOf(row, F::kAusgefuehrt) != 0;
    const std::uint8_t kind = ByteOf(row, F::kBuchtype);
    double amount = oldAmount;
    double after = oldBalance;
    balance = ApplyBalanceRule(balance, executed, kind, amount, after);
    const bool changed = amount != oldAmount || after != oldBalance;
    if (changed) {
      status = row.PutDouble(F::kBetrag, amount);
      if (status == kDbOk) status = row.PutDouble(F::kSollhaben, after);
      if (status == kDbOk) status = walk.Update(row);
      if (status != kDbOk) fail(kRuntimeBookingUnwritable, "Saldenlauf: nicht speicherbar", status);
      NoteChange();
    }
    // The changed booking itself never ends the walk: a booking inserted with its
    // balance already right, or a correction just set, still moves those after it.
    if (n > pos && executed && IsBalanceKind(kind) &&
        (kind == ToByte(BookingKind::kCorrection) || !changed))
      break;
  }

  bracket.Commit();
  endPendingEvent();
  SetStatus(kDbOk);
  return true;
}

void TBookingStore::WalkBalances(std::int32_t account, const base::TDate& from,
                                 const base::TDate& until) {
  TAcquired acquired(*this);
  TTransactionBracket bracket(Session());
  std::vector<TWalkChange> changes;
  ComputeWalk(account, from, until, changes);
  StoreWalk(changes);
  bracket.Commit();
  SetStatus(kDbOk);
}

void TBookingStore::ComputeWalk(std::int32_t account, const base::TDate& from,
                                const base::TDate& until, std::vector<TWalkChange>& changes) {
  TAcquired acquired(*this);
  TDbCursor& walk = WalkCursor();
  TDbRecord& row = *m_walkRow;
  std::int32_t at = 0;
  const auto fail = [&](TDbStatus status) {
    SetStatus(status);
    RuntimeError(kRuntimeBookingUnreadable, Name() + ": Konto " + std::to_string(account) +
                                                " Saldenlauf: Buchung nicht lesbar (Satz " +
                                                std::to_string(at) + ", " + DbErrorText(status) +
                                                ")");
  };
  const auto read = [&](std::int32_t number) {
    at = number;
    TDbStatus status = walk.GotoRecord(number);
    if (status == kDbOk) status = walk.Read(row);
    if (status != kDbOk) fail(status);
  };
  const auto sameAccount = [&]() {
    return LongOf(row, F::kKonto) == account && base::IsEmptyLong(LongOf(row, F::kFatherindex));
  };

  TBuchRecord key = NewBooking();
  key.KONTO = account;
  key.AUSGEFUEHRT = 1;
  key.DATUM = from;
  walk.Search(key, engine::kClosestRecord, 4);
  // Behind the last record: no booking of the account from `from` on.
  if (walk.State() != TCursorState::kOnRecord) return;
  const std::int32_t start = walk.RecordNumber();
  const std::int32_t count = walk.RecordCount();

  // The balance before the first booking: as in the walk after one change.
  double balance = 0.0;
  for (std::int32_t n = start - 1; n >= 1; --n) {
    read(n);
    if (!sameAccount() || ByteOf(row, F::kAusgefuehrt) == 0) break;
    const double before = DoubleOf(row, F::kSollhaben);
    if (!base::IsEmpty(before)) {
      balance = before;
      break;
    }
  }

  for (std::int32_t n = start; n <= count; ++n) {
    if (n == start) {
      read(n);
    } else {
      at = n;
      TDbStatus status = walk.Next();
      if (status == kDbOk) status = walk.Read(row);
      if (status != kDbOk) fail(status);
    }
    if (!sameAccount()) break;
    const double oldAmount = DoubleOf(row, F::kBetrag);
    const double oldBalance = DoubleOf(row, F::kSollhaben);
    const bool executed = ByteOf(row, F::kAusgefuehrt) != 0;
    const std::uint8_t kind = ByteOf(row, F::kBuchtype);
    double amount = oldAmount;
    double after = oldBalance;
    balance = ApplyBalanceRule(balance, executed, kind, amount, after);
    const bool changed = amount != oldAmount || after != oldBalance;
    if (changed) changes.push_back({n, LongOf(row, F::kIndex), amount, after});
    // Past the changes the bookings are as the last walk left them: the first one that
    // comes out unchanged, or a correction, ends the walk.
    if (DateOf(row, F::kDatum) > until && executed && IsBalanceKind(kind) &&
        (kind == 3 || !changed)) {
      break;
    }
  }
}

void TBookingStore::StoreWalk(std::vector<TWalkChange>& changes) {
  if (changes.empty()) return;
  TAcquired acquired(*this);
  TDbCursor& walk = WalkCursor();
  TDbRecord& row = *m_walkRow;
  std::sort(changes.begin(), changes.end(),
            [](const TWalkChange& a, const TWalkChange& b) { return a.index < b.index; });
  for (const TWalkChange& change : changes) {
    // A walk changes no key of this order, so the record numbers still hold.
    TDbStatus status = walk.GotoRecord(change.record);
    if (status == kDbOk) status = walk.Read(row);
    if (status == kDbOk && LongOf(row, F::kIndex) != change.index) status = kDbRecordNotFound;
    if (status == kDbOk) status = row.PutDouble(F::kBetrag, change.amount);
    if (status == kDbOk) status = row.PutDouble(F::kSollhaben, change.balance);
    if (status == kDbOk) status = walk.Update(row);
    if (status != kDbOk) {
      SetStatus(status);
      RuntimeError(kRuntimeBookingUnwritable,
                   Cause(*this, "Saldenlauf: nicht speicherbar", change.index));
    }
    NoteChange();
  }
  changes.clear();
}

void TBookingStore::SettleBalances(std::int32_t account) {
  if (m_deferred != nullptr) m_deferred->Settle(account);
}

void TBookingStore::Neutralise(TBuchRecord& booking) {
  // A booking whose amount moves no balance (pending, a part) needs nothing.
  if (!CountsForBalance(booking)) return;
  if (booking.Kind() == BookingKind::kCorrection) {
    // A correction without a balance to set, and without an amount, sets the one before
    // it: the walk gives it that balance and the amount 0. The same whether it held its
    // balance in SOLLHABEN or, as the dialogs store it, in BETRAG.
    booking.SOLLHABEN = base::EmptyDouble;
    booking.BETRAG = base::EmptyDouble;
  } else {
    booking.BETRAG = 0.0;
  }
  if (!Update(booking)) {
    RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht speicherbar", booking.INDEX));
  }
  if (!RecomputeBalances(booking.INDEX)) {
    RuntimeError(kRuntimeBookingUnreadable,
                 Cause(*this, "Salden nicht berechenbar", booking.INDEX));
  }
}

void TBookingStore::DeleteParts(std::int32_t father) {
  if (!m_father || !m_father->IsOpen()) {
    m_fatherRow.reset();
    m_father = std::make_unique<TDbCursor>();
    TDbStatus status = OpenIndexCursor(Session(), Name(), buch_index::kFather, *m_father);
    if (status == kDbOk) {
      m_fatherRow = std::make_unique<TDbRecord>();
      status = m_fatherRow->AttachTo(*m_father);
    }
    if (SetStatus(status) != kDbOk) {
      RuntimeError(kRuntimeTableUnusable,
                   Name() + ": Index FATHERINDEX nicht verfügbar (" + DbErrorText(status) + ")");
    }
  }
  TDbRecord& row = *m_fatherRow;
  row.Clear();
  row.PutDouble(F::kFatherindex, father);
  std::vector<std::int32_t> parts;
  TDbStatus status = m_father->Search(row, engine::kSearchFirst, 1);
  while (status == kDbOk) {
    status = m_father->Read(row);
    if (status != kDbOk || LongOf(row, F::kFatherindex) != father) break;
    parts.push_back(LongOf(row, F::kIndex));
    status = m_father->Next();
  }
  if (status != kDbOk && status != kDbRecordNotFound && status != kDbEndOfTable) {
    SetStatus(status);
    RuntimeError(kRuntimeBookingUnreadable, Cause(*this, "Teilbuchungen nicht lesbar", father));
  }
  for (const std::int32_t part : parts) {
    if (!DeleteByKey(part)) {
      RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht löschbar", part));
    }
  }
}

bool TBookingStore::DeleteBooking(std::int32_t index) {
  TAcquired acquired(*this);
  TBuchRecord booking = NewBooking();
  if (!ReadByKey(index, booking)) return false;
  TTransactionBracket bracket(Session());

  Neutralise(booking);
  if (!DeleteByKey(index)) {
    RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht löschbar", index));
  }
  DeleteParts(index);

  const std::int32_t other = booking.GEGENUEBER;
  TBuchRecord counter = NewBooking();
  bool counterDeleted = false;
  if (!base::IsEmptyLong(other) && other != index) {
    // A counter booking that is gone already leaves nothing to undo; the deletion of this
    // side must not fail on it.
    if (ReadByKey(other, counter)) {
      Neutralise(counter);
      if (!DeleteByKey(other)) {
        RuntimeError(kRuntimeBookingUnwritable, Cause(*this, "nicht löschbar", other));
      }
      DeleteParts(other);
      counterDeleted = true;
    }
  }
  // A deleted booking falls due no more: the agenda is stored with the deletion, so no
  // agenda step of a booking that is gone survives a kill.
  if (m_agenda != nullptr) {
    m_agenda->RemoveItems(TransKind::BookingDue, booking);
    if (counterDeleted) m_agenda->RemoveItems(TransKind::BookingDue, counter);
    m_agenda->SaveTransColl();
  }
  bracket.Commit();
  SetStatus(kDbOk);
  return true;
}

std::function<std::unique_ptr<TDbTable>(TDbEngine&)> BookingTableOver(TransColl& agenda) {
  return [&agenda](TDbEngine& session) -> std::unique_ptr<TDbTable> {
    auto buch = std::make_unique<TBookingStore>(session);
    buch->SetAgenda(&agenda);
    return buch;
  };
}

}  // namespace store

#include "ledger/bookings/rewrite.h"

#include <string>
#include <vector>

#include "base/empty_values.h"
#include "base/obj_file.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/lookup_p.h"
#include "store/booking_store.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"

namespace ledger {

namespace {

std::string Cause(const store::TBookingStore& buch, const char* what, std::int32_t index) {
  return buch.Name() + ": Buchung " + std::to_string(index) + " " + what + " (" +
         store::DbErrorText(buch.Status()) + ")";
}

}  // namespace

store::TBuchRecord ReadStoredBooking(store::TBookingStore& buch, std::int32_t index) {
  store::TBuchRecord booking = store::TBookingStore::NewBooking();
  if (!buch.ReadByKey(index, booking)) {
    store::RuntimeError(store::kRuntimeBookingUnreadable, Cause(buch, "nicht lesbar", index));
  }
  return booking;
}

void NeutraliseStoredBooking(store::TBookingStore& buch, std::int32_t index) {
  store::TBuchRecord booking = ReadStoredBooking(buch, index);
  buch.Neutralise(booking);
}

std::int32_t WriteBooking(store::TBookingStore& buch, store::TBuchRecord& booking, bool update) {
  if (update) {
    if (!buch.Update(booking)) {
      store::RuntimeError(store::kRuntimeBookingUnwritable,
                          Cause(buch, "nicht speicherbar", booking.INDEX));
    }
    return booking.INDEX;
  }
  const std::int32_t index = buch.AppendWithNewKey(booking);
  if (index == 0) {
    store::RuntimeError(store::kRuntimeBookingUnwritable, Cause(buch, "nicht einfügbar", 0));
  }
  booking.INDEX = index;
  return index;
}

void DeleteSplitParts(store::TBookingStore& buch, std::int32_t father) {
  const std::vector<store::TBuchRecord> parts =
      detail::FindByField<store::TBuchRecord>(buch, store::TBuchRecord::kFatherindex, father);
  for (const store::TBuchRecord& part : parts) {
    if (!buch.DeleteByKey(part.INDEX)) {
      store::RuntimeError(store::kRuntimeBookingUnwritable,
                          Cause(buch, "nicht löschbar", part.INDEX));
    }
  }
}

void RemoveSingleBooking(store::TBookingStore& buch, std::int32_t index) {
  NeutraliseStoredBooking(buch, index);
  if (!buch.DeleteByKey(index)) {
    store::RuntimeError(store::kRuntimeBookingUnwritable, Cause(buch, "nicht löschbar", index));
  }
}

void ExecuteBooking(store::TBookingStore& buch, std::int32_t index) {
  if (!buch.RecomputeBalances(index)) {
    store::RuntimeError(store::kRuntimeBookingUnreadable,
                        Cause(buch, "Salden nicht berechenbar", index));
  }
}

bool ExecutesAtOnce(const base::TDate& date, std::uint8_t action, const base::TDate& today) {
  return date <= today && action == store::ToByte(store::Execution::kManual);
}

namespace {

thread_local TBookingBatch* t_batch = nullptr;

// TRANS.DAT is written beside its name and put in place with the tables' commit.
void SaveAgendaIn(store::TDataSetTransaction& step, store::TransColl& agenda) {
  base::TObjFile file(store::TransColl::kFileName);
  file.SetObject(&agenda);
  step.Save(file);
}

}  // namespace

TBookingStep::TBookingStep(BookingContext& context)
    : m_context(context), m_step(context.Session()) {
  if (TBookingBatch::For(context.Agenda) == nullptr) m_agendaBefore.emplace(context.Agenda);
}

TBookingStep::~TBookingStep() {
  // Left early (a run-time error caught by a test): the tables roll back with the step,
  // and the agenda in memory goes back with them (in a batch, with the batch's).
  if (!m_finished && m_agendaBefore) m_agendaBefore->Restore();
}

StoreResult TBookingStep::Finish(std::int32_t index, std::int32_t counter) {
  m_finished = true;
  {
    store::TAcquired acquired(m_context.Buch);
    store::TBuchRecord booking = ReadStoredBooking(m_context.Buch, index);
    m_context.Agenda.PlanItem(store::TransKind::RepetitionDue, booking, m_context.Today);
  }
  if (m_agendaBefore) SaveAgendaIn(m_step, m_context.Agenda);
  StoreResult result;
  if (!m_step.Commit()) {
    if (m_agendaBefore) m_agendaBefore->Restore();
    result.Error = m_step.ErrorText();
    return result;
  }
  result.Stored = true;
  result.Index = index;
  result.CounterIndex = counter;
  return result;
}

TBookingBatch::TBookingBatch(BookingContext& context)
    : m_agenda(context.Agenda),
      m_agendaBefore(context.Agenda),
      m_frist(context.Frist),
      m_adr(context.Adr),
      m_enclosing(t_batch),
      m_step(context.Session()),
      m_balances(context.Buch) {
  t_batch = this;
}

TBookingBatch::~TBookingBatch() {
  t_batch = m_enclosing;
  // The step rolls the tables back and drops its staged files as it ends; the walks it
  // deferred go with it. (A batch that joined an outer step walks as it ends instead.)
  if (!m_settled && m_step.Owns()) m_balances.Discard();
  if (!m_settled) m_agendaBefore.Restore();
}

bool TBookingBatch::Commit() {
  if (m_settled) return !m_step.Failed();
  m_settled = true;
  if (m_step.Failed()) {
    m_balances.Discard();
  } else {
    m_balances.Finish();
  }
  SaveAgendaIn(m_step, m_agenda);
  if (m_step.Commit()) return true;
  m_agendaBefore.Restore();
  return false;
}

TBookingBatch* TBookingBatch::For(const store::TransColl& agenda) {
  for (TBookingBatch* batch = t_batch; batch != nullptr; batch = batch->m_enclosing) {
    if (&batch->m_agenda == &agenda) return batch;
  }
  return nullptr;
}

}  // namespace ledger

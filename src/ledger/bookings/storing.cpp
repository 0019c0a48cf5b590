#include "ledger/bookings/storing.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/bookings/execution.h"
#include "ledger/bookings/lookup_p.h"
#include "ledger/bookings/recipient.h"
#include "ledger/bookings/rewrite.h"
#include "platform/soft_assert.h"
#include "store/booking_store.h"

namespace ledger {

namespace {

// The fields every record of the entry shares (step 11 of ok). A record that is executed
// at once is written so, and the execution only walks its balances: one write less for
// each record, which counts in an import of many.
store::TBuchRecord CommonRecord(const BookingEntry& entry, const Recipient& to, bool executes) {
  store::TBuchRecord r = store::TBookingStore::NewBooking();
  r.EMPFNAME = to.Name;
  r.KONTO = entry.Account;
  r.DATUM = entry.Date;
  r.KATEGORIE.clear();
  r.EMPFAENGER = to.Id;
  r.PERIODE = entry.Period;
  r.ENDE = entry.End;
  r.AKTION = static_cast<std::uint8_t>(entry.Action);
  r.EMPFTYPE = to.Kind;
  r.SetExecuted(executes);
  r.STEUER = 0;
  r.BUCHTEXT = entry.Text;
  r.BETRAGTYPE = static_cast<std::uint8_t>(entry.Type);
  return r;
}

void SetCategory(store::TBuchRecord& r, const CategoryRef& category) {
  r.KATNAME = category.Name;
  r.KATEGORIE = category.Key;
  r.KATRECID = category.Index;
  r.STEUER = category.Tax;
}

}  // namespace

StoreResult StoreBooking(BookingContext& context, const BookingEntry& entry) {
  store::TBookingStore& buch = context.Buch;
  store::TAcquired buchAcquired(buch);
  store::TAcquired fristAcquired(context.Frist);

  const bool change = entry.Mode == BookingMode::kChange && entry.Edited.has_value();
  const bool transfer = entry.Type == AmountType::kTransfer;
  const double sign = entry.Type == AmountType::kIncome ? 1.0 : -1.0;
  const double amount = std::fabs(entry.Amount);
  KASSIOPA_ASSERT(transfer || !entry.Splits.empty(), return StoreResult{});

  TBookingStep step(context);

  // Income has no recipient.
  Recipient to = entry.Type == AmountType::kIncome ? Recipient{} : entry.To;

  // The stored state, not the dialog's copy of it: this is what the balances were made of.
  store::TBuchRecord old = store::TBookingStore::NewBooking();
  std::int32_t oldCounter = base::EmptyLong;
  if (change) {
    old = ReadStoredBooking(buch, entry.Edited->INDEX);
    if (!base::IsEmptyLong(old.GEGENUEBER) && old.GEGENUEBER != old.INDEX) {
      store::TBuchRecord counter = store::TBookingStore::NewBooking();
      if (buch.ReadByKey(old.GEGENUEBER, counter)) oldCounter = old.GEGENUEBER;
    }
    NeutraliseStoredBooking(buch, old.INDEX);
    if (!base::IsEmptyLong(oldCounter)) NeutraliseStoredBooking(buch, oldCounter);
    DeleteSplitParts(buch, old.INDEX);
  }
  // A booking that was executed already stays so while it is dated today or earlier,
  // whatever its way of execution: one a channel paid must not come up for payment again
  // because its text was corrected. Only a move after today makes it pending again.
  const bool wasExecuted = change && old.IsExecuted();
  const bool executes =
      ExecutesAtOnce(entry.Date, static_cast<std::uint8_t>(entry.Action), context.Today) ||
      (wasExecuted && entry.Date <= context.Today);
  if (to.NewAddress) {
    store::TAdrRecord address = *to.NewAddress;
    to.Id = StoreNewRecipient(context.Adr, address);
    to.NewAddress.reset();
  }

  std::int32_t top = 0;
  std::int32_t counter = 0;
  if (transfer) {
    store::TBuchRecord paying = CommonRecord(entry, to, executes);
    paying.KATNAME = kTransferName;
    paying.SetKind(store::BookingKind::kPlain);
    paying.TERMIN = 0;
    paying.BETRAG = -amount;
    store::TBuchRecord receiving = paying;
    receiving.BETRAG = amount;
    receiving.KONTO = to.Id;
    receiving.EMPFAENGER = base::EmptyLong;
    receiving.EMPFNAME.clear();
    if (change) {
      paying.INDEX = old.INDEX;
      top = old.INDEX;
      receiving.GEGENUEBER = top;
      if (!base::IsEmptyLong(oldCounter)) {
        receiving.INDEX = oldCounter;
        counter = WriteBooking(buch, receiving, true);
      } else {
        counter = WriteBooking(buch, receiving, false);
      }
      paying.GEGENUEBER = counter;
      WriteBooking(buch, paying, true);
    } else {
      top = WriteBooking(buch, paying, false);
      receiving.GEGENUEBER = top;
      counter = WriteBooking(buch, receiving, false);
      paying.GEGENUEBER = counter;
      WriteBooking(buch, paying, true);
    }
  } else {
    // A former transfer's receiving side has nothing left to receive.
    if (!base::IsEmptyLong(oldCounter)) RemoveSingleBooking(buch, oldCounter);
    const std::uint8_t termin = entry.DeadlinesGiven ? 1 : 0;
    if (entry.Splits.size() > 1) {
      store::TBuchRecord parent = CommonRecord(entry, to, executes);
      parent.KATNAME = kSplitParentName;
      parent.SetKind(store::BookingKind::kSplitParent);
      parent.TERMIN = termin;
      parent.BETRAG = amount * sign;
      if (change) parent.INDEX = old.INDEX;
      top = WriteBooking(buch, parent, change);
      for (const SplitEntry& split : entry.Splits) {
        store::TBuchRecord part = CommonRecord(entry, to, executes);
        SetCategory(part, split.Category);
        part.BETRAG = std::fabs(split.Amount) * sign;
        part.SetKind(store::BookingKind::kSplitPart);
        part.FATHERINDEX = top;
        part.TERMIN = 0;
        part.BUCHTEXT = kSplitPartText;
        WriteBooking(buch, part, false);
      }
    } else {
      store::TBuchRecord simple = CommonRecord(entry, to, executes);
      SetCategory(simple, entry.Splits.front().Category);
      // The one entry takes the amount.
      simple.BETRAG = amount * sign;
      simple.SetKind(store::BookingKind::kPlain);
      simple.TERMIN = termin;
      if (change) simple.INDEX = old.INDEX;
      top = WriteBooking(buch, simple, change);
    }
  }

  // Deadlines: the old ones go in change mode, also when none are given any more, so no
  // FRIST row is left behind for a booking whose TERMIN is 0.
  if (change) DeleteDeadlines(context.Frist, top);
  if (entry.DeadlinesGiven && !transfer) StoreDeadlines(context.Frist, top, entry.Deadlines);

  if (executes) {
    // The split parts were written executed with their parent: only the balances are left.
    ExecuteBooking(buch, top);
    if (counter != 0) ExecuteBooking(buch, counter);
  }
  return step.Finish(top, counter);
}

}  // namespace ledger

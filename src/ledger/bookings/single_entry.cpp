#include "ledger/bookings/single_entry.h"

#include "base/date_format.h"
#include "ledger/bookings/lookup_p.h"
#include "ledger/bookings/rewrite.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "store/booking_store.h"

namespace ledger {

bool ReadSingleEntryFields(platform::FieldAccess& fields, SingleEntryFields& out) {
  SingleEntryFields read;
  if (!platform::ReadNumber(fields, kSingleAmountId, read.Amount, 2,
                            &platform::PositiveBelowMillion, true)) {
    return false;
  }
  if (!platform::ReadDate(fields, kSingleDateId, read.Date, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  platform::ReadText(fields, kSingleTextId, read.Text, "");
  out = read;
  return true;
}

std::string SingleEntryCaption(BookingMode mode, const char* newCaption, const char* changeCaption,
                               const char* copyCaption, const std::string& accountName) {
  const char* caption = mode == BookingMode::kNew      ? newCaption
                        : mode == BookingMode::kChange ? changeCaption
                                                       : copyCaption;
  return std::string(caption) + " - [" + accountName + "]";
}

store::TBuchRecord SingleEntryRecord(BookingKind kind, AmountType type, const char* name,
                                     std::int32_t account, const base::TDate& date, double amount,
                                     const std::string& text) {
  store::TBuchRecord r = store::TBookingStore::NewBooking();
  r.KATNAME = name;
  r.KONTO = account;
  r.DATUM = date;
  r.BETRAG = amount;
  r.SetKind(kind);
  r.BETRAGTYPE = static_cast<std::uint8_t>(type);
  r.BUCHTEXT = text;
  return r;
}

StoreResult StoreSingleEntry(BookingContext& context, bool change, std::int32_t edited,
                             store::TBuchRecord& record,
                             const std::function<void(std::int32_t index)>& afterWrite) {
  store::TBookingStore& buch = context.Buch;
  store::TAcquired buchAcquired(buch);
  store::TAcquired fristAcquired(context.Frist);
  TBookingStep step(context);

  if (change) {
    NeutraliseStoredBooking(buch, edited);
    record.INDEX = edited;
  }
  const std::int32_t index = WriteBooking(buch, record, change);
  if (afterWrite) afterWrite(index);
  if (ExecutesAtOnce(record.DATUM, 0, context.Today)) ExecuteBooking(buch, index);
  return step.Finish(index);
}

}  // namespace ledger

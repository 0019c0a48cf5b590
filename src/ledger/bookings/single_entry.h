#pragma once

// What the correction dialog and the gift box share: one amount (control 100), one date
// (103) and one text (104), one BUCH record written in one store step.

#include <cstdint>
#include <functional>
#include <string>

#include "base/date.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "platform/field_access.h"
#include "store/buch_record.h"

namespace ledger {

inline constexpr int kSingleAmountId = 100;
inline constexpr int kSingleDateId = 103;
inline constexpr int kSingleTextId = 104;

struct SingleEntryFields {
  double Amount = 0.0;
  base::TDate Date;
  std::string Text;
};

// The amount required, 0 ... 999.999,99; the date required; the text optional. False keeps
// the dialog open with the focus on the faulty field; `out` is filled only on success.
bool ReadSingleEntryFields(platform::FieldAccess& fields, SingleEntryFields& out);

// The caption for the mode, then " - [" + account name + "]".
std::string SingleEntryCaption(BookingMode mode, const char* newCaption, const char* changeCaption,
                               const char* copyCaption, const std::string& accountName);

// The record of kind `kind` with no category, recipient, repetition or payment channel,
// not executed and without a balance.
store::TBuchRecord SingleEntryRecord(BookingKind kind, AmountType type, const char* name,
                                     std::int32_t account, const base::TDate& date, double amount,
                                     const std::string& text);

// One store step: in change mode the stored booking `edited` is neutralised at its old place
// and `record` written over it, else inserted; `afterWrite` (may be empty) adds what goes
// with it (the deadlines); a record dated today or earlier is executed; the agenda is planned
// and TRANS.DAT stored with the tables (TBookingStep).
StoreResult StoreSingleEntry(BookingContext& context, bool change, std::int32_t edited,
                             store::TBuchRecord& record,
                             const std::function<void(std::int32_t index)>& afterWrite);

}  // namespace ledger

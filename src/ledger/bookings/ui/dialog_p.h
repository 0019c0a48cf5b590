#pragma once

// Small helpers the booking dialogs share.

#include <cstdint>
#include <string>

#include "base/beep.h"
#include "base/date.h"
#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "platform/responder.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/buch_record.h"

namespace ledger::ui::detail {

inline BookingMode ModeOf(const store::TBuchRecord* booking, bool copy) {
  if (booking == nullptr) return BookingMode::kNew;
  return copy ? BookingMode::kCopy : BookingMode::kChange;
}

inline const store::Account* AccountOf(const BookingContext& context, std::int32_t number) {
  return context.Accounts != nullptr ? context.Accounts->At(number) : nullptr;
}

inline std::string AccountName(const BookingContext& context, std::int32_t number) {
  const store::Account* account = AccountOf(context, number);
  return account != nullptr ? account->Name : std::string();
}

// A date as its field shows it: "TT.MM.JJJJ", nothing for the empty date.
inline std::string DateField(const base::TDate& date) {
  return base::IsEmpty(date) ? std::string()
                             : base::FormatDate(date, base::DateFormat::kDayMonthYear);
}

// A store step that could not commit stored nothing: the dialog says so and stays open,
// so the user can try again or cancel. Answers whether the step was stored.
inline bool StoredOrTold(const StoreResult& result, platform::WindowHandle owner) {
  if (result.Stored) return true;
  base::Beep();
  platform::ShowMessageBox("Die Buchung wurde nicht gespeichert.\n" + result.Error, "Fehler",
                           platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, owner);
  return false;
}

inline std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace ledger::ui::detail

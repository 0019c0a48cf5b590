#pragma once

// What storing a booking reaches: the booking store, the recipient and deadline tables,
// the agenda of TRANS.DAT, the accounts and the program's Today. The program makes one
// over its database; the command-line import and the tests make their own.

#include <cstdint>
#include <optional>
#include <string>

#include "base/date.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TDatabase;
class TDbEngine;
class TDbTable;
class TransColl;
}  // namespace store

namespace ledger {

struct BookingContext {
  store::TBookingStore& Buch;
  store::TDbTable& Adr;
  store::TDbTable& Frist;
  store::TDbTable* Kat = nullptr;  // the category lookup of a typed-in code
  store::TransColl& Agenda;
  const store::AccountCollection* Accounts = nullptr;
  base::TDate Today;

  store::TDbEngine& Session() const;
};

// The context over the program's database; `today` is the program's Today. Nothing when
// the database's BUCH table is not the booking store (a wiring fault).
std::optional<BookingContext> MakeBookingContext(store::TDatabase& database,
                                                 store::TransColl& agenda,
                                                 const store::AccountCollection* accounts,
                                                 base::TDate today);

// What a store step reports: whether it is stored (its table rows and TRANS.DAT, all of
// them), the INDEX of the booking it wrote (the top-level one) and of the receiving side
// of a transfer. A step that is not stored left the data set as before it; Error says why
// in German.
struct StoreResult {
  bool Stored = false;
  std::int32_t Index = 0;
  std::int32_t CounterIndex = 0;
  std::string Error;
};

}  // namespace ledger

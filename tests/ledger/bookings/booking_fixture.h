#pragma once

// Empty BUCH, ADR, FRIST and KAT tables on a fresh data directory, the booking store over
// them, an agenda and Today pinned to 10 April 1995, with helpers that fill a booking as
// the dialog hands it over and read back what was stored (those of the store's tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "ledger/bookings/lookup_p.h"
#include "platform/clock.h"
#include "store/booking_fixture.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/db_table.h"
#include "store/kat_table.h"
#include "store/table_schemas.h"
#include "store/trans_coll.h"

namespace ledgertest {

constexpr base::TDate Day(int day, int month, int year) {
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

inline constexpr base::TDate kToday = Day(10, 4, 1995);

// The store test's BUCH fixture with ADR, FRIST and KAT beside it.
class BookingStoreTest : public storetest::BookingTest {
protected:
  BookingStoreTest() : today(kToday) {}

  void SetUp() override {
    storetest::BookingTest::SetUp();
    for (store::TTableId id :
         {store::TTableId::kAdr, store::TTableId::kFrist, store::TTableId::kKat}) {
      Create(id);
    }
    buch->SetAgenda(&agenda);
    adr = std::make_unique<store::TDbTable>(session, "ADR");
    frist = std::make_unique<store::TDbTable>(session, "FRIST");
    kat = std::make_unique<store::TKatTable>(session);
    context = std::make_unique<ledger::BookingContext>(
        ledger::BookingContext{*buch, *adr, *frist, kat.get(), agenda, nullptr, kToday});
  }
  void TearDown() override { buch->ReleaseAll(); }

  // An expense (or income) of one category, as ok hands it over.
  static ledger::BookingEntry Simple(std::int32_t account, base::TDate date, double amount,
                                     ledger::AmountType type = ledger::AmountType::kExpense) {
    ledger::BookingEntry e;
    e.Account = account;
    e.Date = date;
    e.Amount = amount;
    e.Type = type;
    ledger::SplitEntry split;
    split.Category = ledger::CategoryRef{7, "Lebensmittel", "0107", 0};
    split.Amount = amount;
    e.Splits.push_back(split);
    return e;
  }
  static ledger::BookingEntry Transfer(std::int32_t from, std::int32_t to, base::TDate date,
                                       double amount) {
    ledger::BookingEntry e;
    e.Account = from;
    e.Date = date;
    e.Amount = amount;
    e.Type = ledger::AmountType::kTransfer;
    e.To.Id = to;
    e.To.Kind = ledger::kRecipientAccount;
    e.To.Name = "Sparbuch";
    return e;
  }
  // The stored booking, opened for a change.
  ledger::BookingEntry Changing(std::int32_t index, ledger::BookingEntry e) {
    e.Mode = ledger::BookingMode::kChange;
    e.Edited = Read(index);
    return e;
  }

  std::vector<store::TBuchRecord> Parts(std::int32_t father) {
    return ledger::detail::FindByField<store::TBuchRecord>(*buch, store::TBuchRecord::kFatherindex,
                                                           father);
  }
  // The rows of BUCH.
  int RowCount() {
    int n = 0;
    for (std::int32_t i = 1; i < buch->NextKey(); ++i) n += Exists(i) ? 1 : 0;
    return n;
  }

  platform::ScopedToday today;
  store::TransColl agenda;
  std::unique_ptr<store::TDbTable> adr;
  std::unique_ptr<store::TDbTable> frist;
  std::unique_ptr<store::TKatTable> kat;
  std::unique_ptr<ledger::BookingContext> context;
};

}  // namespace ledgertest

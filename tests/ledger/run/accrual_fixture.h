#pragma once

// The data of a pending-bookings run on a fresh temporary data directory: BUCH through
// the booking store, KAT with the three categories the accounts' conditions name, an
// empty FRIST, the agenda and the accounts, and helpers that enter bookings the way the
// dialogs do.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "base/periods.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "ledger/run/accrual.h"
#include "ledger/run/pending_run.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "store/store_fixture.h"
#include "store/trans_coll.h"

namespace ledgertest {

inline base::TDate Day(int day, int month, int year) {
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

// KAT numbers of the fixture's categories.
inline constexpr std::int32_t kCreditCat = 1;
inline constexpr std::int32_t kDebitCat = 2;
inline constexpr std::int32_t kFeeCat = 3;

// Records what the accrual hands to the exemption orders.
class RecordingOrders : public ledger::TExemptionOrders {
public:
  struct Call {
    bool add;
    double bankCode;
    double amount;
  };
  bool AddInterest(double bankCode, double amount) override {
    calls.push_back({true, bankCode, amount});
    return true;
  }
  bool SetInterest(double bankCode, double amount) override {
    calls.push_back({false, bankCode, amount});
    return true;
  }
  std::vector<Call> calls;
};

class LedgerDataTest : public storetest::SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    store::RegisterAgendaTypes(base::StreamRegistry());
    calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
    Create(store::TTableId::kBuch);
    Create(store::TTableId::kKat);
    Create(store::TTableId::kFrist);
    buch = std::make_unique<store::TBookingStore>(session);
    buch->SetAgenda(&agenda);
    ASSERT_TRUE(buch->Acquire());
    kat = std::make_unique<store::TKatTable>(session);
    ASSERT_TRUE(kat->Acquire());
    for (const char* name : {"Habenzinsen", "Sollzinsen", "Kontoführung"}) {
      store::TKatRecord r;
      r.NAME = name;
      r.ALPHAINDEX = name;
      ASSERT_NE(kat->AppendWithNewKey(r), 0);
    }
    frist = std::make_unique<store::TDbTable>(session, "FRIST");
  }

  void TearDown() override {
    kat->ReleaseAll();
    buch->ReleaseAll();
  }

  // An account of `kind` with the fixture's categories and no interest or fees.
  static store::Account NewAccount(store::AccountKind kind) {
    store::Account a = store::NewAccount(kind);
    a.CreditInterestCat = kCreditCat;
    a.DebitInterestCat = kDebitCat;
    a.FeeCat = kFeeCat;
    return a;
  }
  std::int32_t AddAccount(store::Account account) { return accounts.AddAccount(account); }
  // Empties BUCH for the next case of a table of cases.
  void EmptyBookings() {
    buch->ReleaseAll();
    ASSERT_EQ(session.EmptyTable("BUCH"), store::kDbOk);
    ASSERT_TRUE(buch->Acquire());
  }
  store::Account& AccountAt(std::int32_t n) { return *accounts.At(n); }

  // A top-level booking stored with a new number; an executed one gets its balance.
  std::int32_t Book(std::int32_t account, base::TDate date, double amount, bool executed = true,
                    std::uint8_t kind = 0) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.BETRAGTYPE = amount < 0 ? 0 : 1;
    b.BUCHTYPE = kind;
    b.KATNAME = "Haushalt";
    b.EMPFNAME = "Supermarkt";
    return Store(b, executed);
  }
  std::int32_t Store(store::TBuchRecord& b, bool executed) {
    const std::int32_t index = buch->AppendWithNewKey(b);
    EXPECT_NE(index, 0);
    if (executed) {
      EXPECT_TRUE(buch->RecomputeBalances(index));
    }
    return index;
  }

  store::TBuchRecord Read(std::int32_t index) {
    store::TBuchRecord b;
    EXPECT_TRUE(buch->ReadByKey(index, b)) << "booking " << index;
    return b;
  }
  bool Exists(std::int32_t index) {
    store::TBuchRecord b;
    return buch->ReadByKey(index, b);
  }
  // The booking the last append made.
  std::int32_t LastIndex() const { return buch->NextKey() - 1; }

  std::vector<store::TransItem> Items() const {
    std::vector<store::TransItem> items;
    for (int i = 0; i < agenda.Count(); ++i) items.push_back(*agenda.ItemAt(i));
    return items;
  }
  bool HasItem(base::TDate date, store::TransKind kind, std::int32_t ref) const {
    for (const store::TransItem& item : Items()) {
      if (item.Date == date && item.Kind == kind && item.Ref == ref) return true;
    }
    return false;
  }

  ledger::PendingRunData Data() {
    return ledger::PendingRunData{*buch, *kat, *frist, agenda, accounts};
  }

  // The frame's run on `today` with the lead time `leadDays`.
  ledger::PendingRunResult RunOn(base::TDate today, int leadDays = 0) {
    ledger::PendingRunParams params;
    params.today = today;
    params.endDate = today;
    base::AddToDate(params.endDate, leadDays, 0, 0);
    ledger::PendingRunData data = Data();
    return ledger::RunPendingBookings(data, params);
  }

  store::AccountCollection accounts;
  store::TransColl agenda;
  std::unique_ptr<store::TBookingStore> buch;
  std::unique_ptr<store::TKatTable> kat;
  std::unique_ptr<store::TDbTable> frist;
};

}  // namespace ledgertest

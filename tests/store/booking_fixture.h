#pragma once

// An empty BUCH table acquired through the booking store, with helpers that enter
// bookings the way the dialogs do (a new booking object, a new number, then the
// balance walk for an executed one).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store_fixture.h"

namespace storetest {

class BookingTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Create(store::TTableId::kBuch);
    buch = std::make_unique<store::TBookingStore>(session);
    ASSERT_TRUE(buch->Acquire());
  }

  static base::TDate Day(int day, int month, int year) {
    return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                       static_cast<std::uint16_t>(year)};
  }

  // A plain booking (or one of `kind`) stored with a new number; an executed one gets
  // its balance through RecomputeBalances.
  std::int32_t Add(std::int32_t account, base::TDate date, double amount, std::uint8_t kind = 0,
                   bool executed = true) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.BUCHTYPE = kind;
    const std::int32_t index = buch->AppendWithNewKey(b);
    EXPECT_NE(index, 0);
    if (executed) {
      EXPECT_TRUE(buch->RecomputeBalances(index));
    }
    return index;
  }

  // A part of the split booking `father` (kind 2); parts are stored executed like their
  // main booking but carry no balance.
  std::int32_t AddPart(std::int32_t father, double amount) {
    const store::TBuchRecord main = Read(father);
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = main.KONTO;
    b.DATUM = main.DATUM;
    b.BETRAG = amount;
    b.BUCHTYPE = 2;
    b.FATHERINDEX = father;
    b.AUSGEFUEHRT = 1;
    const std::int32_t index = buch->AppendWithNewKey(b);
    EXPECT_NE(index, 0);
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
  double Balance(std::int32_t index) { return Read(index).SOLLHABEN; }
  double Amount(std::int32_t index) { return Read(index).BETRAG; }

  // Overwrites a stored field without any walk, to plant a stale value.
  void Plant(std::int32_t index, double amount, double balance) {
    store::TBuchRecord b = Read(index);
    b.BETRAG = amount;
    b.SOLLHABEN = balance;
    ASSERT_TRUE(buch->Update(b));
  }

  std::vector<double> Balances(const std::vector<std::int32_t>& indexes) {
    std::vector<double> out;
    for (const std::int32_t i : indexes) out.push_back(Balance(i));
    return out;
  }

  std::unique_ptr<store::TBookingStore> buch;
};

}  // namespace storetest

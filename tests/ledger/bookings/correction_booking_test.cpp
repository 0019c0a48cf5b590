#include "ledger/bookings/correction_booking.h"

#include <gtest/gtest.h>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/gift_box_booking.h"
#include "ledger/bookings/storing.h"
#include "platform/responder.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

using ledger::AmountType;
using ledger::BookingMode;

class CorrectionTest : public BookingStoreTest {
protected:
  std::int32_t Income(std::int32_t account, base::TDate date, double amount) {
    return ledger::StoreBooking(*context, Simple(account, date, amount, AmountType::kIncome)).Index;
  }
  ledger::CorrectionEntry Correction(std::int32_t account, base::TDate date, double balance,
                                     bool debit = false) {
    ledger::CorrectionEntry e;
    e.Account = account;
    e.Date = date;
    e.Balance = balance;
    e.Debit = debit;
    return e;
  }
};

TEST_F(CorrectionTest, SetsTheBalanceAndTheBookingsAfterItCountFromIt) {
  const std::int32_t x = Income(1, Day(1, 4, 1995), 750.0);
  const std::int32_t y = Income(1, Day(3, 4, 1995), 10.0);
  const auto k = ledger::StoreCorrection(*context, Correction(1, Day(2, 4, 1995), 1000.0));
  const store::TBuchRecord stored = Read(k.Index);
  EXPECT_EQ(stored.BUCHTYPE, 3);
  EXPECT_EQ(stored.KATNAME, "Korrekturbuchung");
  EXPECT_DOUBLE_EQ(stored.BETRAG, 250.0);
  EXPECT_EQ(Balances({x, k.Index, y}), (std::vector<double>{750, 1000, 1010}));
}

TEST_F(CorrectionTest, ChangedTargetIsSetAndNeverTheOldOne) {
  const std::int32_t x = Income(1, Day(1, 4, 1995), 500.0);
  const auto k = ledger::StoreCorrection(*context, Correction(1, Day(2, 4, 1995), 1000.0));
  const std::int32_t y = Income(1, Day(3, 4, 1995), 10.0);
  const std::int32_t other = Income(2, Day(2, 4, 1995), 7.0);
  ASSERT_EQ(Balances({x, k.Index, y}), (std::vector<double>{500, 1000, 1010}));

  // The dialog shows the balance the correction set, not the 500 it added.
  const store::TBuchRecord edited = Read(k.Index);
  const auto shown = ledger::OpenCorrection(BookingMode::kChange, &edited, "Giro", kToday);
  EXPECT_DOUBLE_EQ(shown.Balance, 1000.0);
  EXPECT_FALSE(shown.Debit);
  EXPECT_EQ(shown.Caption, "Korrekturbuchung ändern. - [Giro]");

  auto change = Correction(1, Day(2, 4, 1995), 2000.0);
  change.Mode = BookingMode::kChange;
  change.Edited = edited;
  ledger::StoreCorrection(*context, change);
  EXPECT_EQ(Balances({x, k.Index, y}), (std::vector<double>{500, 2000, 2010}));
  EXPECT_DOUBLE_EQ(Read(k.Index).BETRAG, 1500.0);
  EXPECT_DOUBLE_EQ(Balance(other), 7.0);

  // Moved to another account: the first account counts on from 500, the other from 2000.
  change.Edited = Read(k.Index);
  change.Account = 2;
  change.Date = Day(1, 4, 1995);
  ledger::StoreCorrection(*context, change);
  EXPECT_EQ(Balances({x, y}), (std::vector<double>{500, 510}));
  EXPECT_EQ(Balances({k.Index, other}), (std::vector<double>{2000, 2007}));
}

TEST_F(CorrectionTest, DebitSetsANegativeBalanceAndAFutureOneWaits) {
  Income(1, Day(1, 4, 1995), 100.0);
  const auto now = ledger::StoreCorrection(*context, Correction(1, Day(2, 4, 1995), 300.0, true));
  EXPECT_DOUBLE_EQ(Balance(now.Index), -300.0);
  const auto later = ledger::StoreCorrection(*context, Correction(1, Day(1, 5, 1995), 50.0));
  const store::TBuchRecord pending = Read(later.Index);
  EXPECT_EQ(pending.AUSGEFUEHRT, 0);
  EXPECT_DOUBLE_EQ(pending.BETRAG, 50.0);
  EXPECT_TRUE(base::IsEmpty(pending.SOLLHABEN));
}

TEST_F(CorrectionTest, OkRequiresTheBalanceAndTheDate) {
  testsupport::MapFields fields;
  ledger::CorrectionEntry e;
  {
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Fehlende Eingabe", "An dieser Stelle muß etwas eingegeben werden!");
    fields.texts[ledger::kCorrectionBalanceId] = "";
    EXPECT_FALSE(ledger::ReadCorrectionOk(fields, e));
    EXPECT_EQ(fields.focused, ledger::kCorrectionBalanceId);
  }
  {
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Fehler", "Positiver Wert kleiner als 1.000.000,00 erwartet!");
    fields.texts[ledger::kCorrectionBalanceId] = "1.000.000";
    EXPECT_FALSE(ledger::ReadCorrectionOk(fields, e));
  }
  fields.texts[ledger::kCorrectionBalanceId] = "1.234,5";
  fields.texts[ledger::kCorrectionDateId] = "2.4.95";
  EXPECT_TRUE(ledger::ReadCorrectionOk(fields, e));
  EXPECT_DOUBLE_EQ(e.Balance, 1234.5);
  EXPECT_EQ(e.Date, Day(2, 4, 1995));
}

class GiftBoxTest : public BookingStoreTest {};

TEST_F(GiftBoxTest, StoresAReminderWithItsOwnDateAsFirstDeadline) {
  ledger::GiftBoxEntry e;
  e.Account = 1;
  e.Amount = 40.0;
  e.Date = Day(1, 5, 1995);
  e.Text = "Geburtstag Anna";
  const auto r = ledger::StoreGiftBox(*context, e);
  const store::TBuchRecord b = Read(r.Index);
  EXPECT_EQ(b.BUCHTYPE, 4);
  EXPECT_EQ(b.BETRAGTYPE, 4);
  EXPECT_EQ(b.KATNAME, "Erinnerung");
  EXPECT_DOUBLE_EQ(b.BETRAG, -40.0);
  EXPECT_EQ(b.TERMIN, 1);
  EXPECT_EQ(b.AUSGEFUEHRT, 0);
  ledger::DeadlineSlots slots;
  ledger::LoadDeadlines(*frist, r.Index, slots);
  EXPECT_TRUE(slots[0].Active);
  EXPECT_EQ(slots[0].Date, Day(1, 5, 1995));
  EXPECT_EQ(slots[0].Text, "Geburtstag Anna");
  EXPECT_FALSE(slots[1].Active);

  // Changed to today: executed, and its one reminder replaced, not doubled.
  e.Mode = ledger::BookingMode::kChange;
  e.Edited = b;
  e.Deadlines = slots;
  e.Date = kToday;
  ledger::StoreGiftBox(*context, e);
  EXPECT_DOUBLE_EQ(Balance(r.Index), -40.0);
  ledger::LoadDeadlines(*frist, r.Index, slots);
  EXPECT_EQ(slots[0].Date, kToday);
  EXPECT_FALSE(slots[1].Active);
}

}  // namespace
}  // namespace ledgertest

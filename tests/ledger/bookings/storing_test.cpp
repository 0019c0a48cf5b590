#include "ledger/bookings/storing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/deadline_slots.h"
#include "store/adr_record.h"
#include "store/runtime_error.h"

namespace ledgertest {
namespace {

using ledger::AmountType;
using ledger::StoreBooking;

class StoreBookingTest : public BookingStoreTest {};

TEST_F(StoreBookingTest, ExpenseDatedTodayIsOneExecutedRecordAndTomorrowStaysPending) {
  const auto now = StoreBooking(*context, Simple(1, kToday, 100.0));
  const store::TBuchRecord b = Read(now.Index);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_DOUBLE_EQ(b.BETRAG, -100.0);
  EXPECT_EQ(b.AUSGEFUEHRT, 1);
  EXPECT_DOUBLE_EQ(b.SOLLHABEN, -100.0);
  EXPECT_EQ(b.KATNAME, "Lebensmittel");
  EXPECT_EQ(b.KATEGORIE, "0107");
  EXPECT_EQ(b.KATRECID, 7);
  EXPECT_EQ(b.BUCHTYPE, 0);
  EXPECT_TRUE(now.Stored);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "TRANS.DAT"));

  const auto later = StoreBooking(*context, Simple(1, Day(11, 4, 1995), 100.0));
  const store::TBuchRecord p = Read(later.Index);
  EXPECT_EQ(p.AUSGEFUEHRT, 0);
  EXPECT_TRUE(base::IsEmpty(p.SOLLHABEN));
  ASSERT_EQ(agenda.Count(), 1);
  EXPECT_EQ(agenda.ItemAt(0)->Kind, store::TransKind::BookingDue);
  EXPECT_EQ(agenda.ItemAt(0)->Ref, later.Index);
  EXPECT_EQ(agenda.ItemAt(0)->Date, Day(11, 4, 1995));
}

TEST_F(StoreBookingTest, IncomeIsPositiveAndLosesItsRecipient) {
  auto e = Simple(1, kToday, 250.0, AmountType::kIncome);
  e.To.Id = 3;
  e.To.Name = "Arbeitgeber";
  const store::TBuchRecord b = Read(StoreBooking(*context, e).Index);
  EXPECT_DOUBLE_EQ(b.BETRAG, 250.0);
  EXPECT_EQ(b.BETRAGTYPE, 1);
  EXPECT_TRUE(b.EMPFNAME.empty());
  EXPECT_TRUE(base::IsEmptyLong(b.EMPFAENGER));
}

TEST_F(StoreBookingTest, SplitStoresParentAndPartsWithFatherIndex) {
  auto e = Simple(1, kToday, 100.0);
  e.Text = "Einkauf";
  e.Splits = {{ledger::CategoryRef{7, "Lebensmittel", "0107", 0}, 30.0},
              {ledger::CategoryRef{9, "Arzt", "0301", 1}, 70.0}};
  const auto r = StoreBooking(*context, e);
  const store::TBuchRecord parent = Read(r.Index);
  EXPECT_EQ(parent.BUCHTYPE, 1);
  EXPECT_EQ(parent.KATNAME, "Gesplittete Buchung");
  EXPECT_DOUBLE_EQ(parent.BETRAG, -100.0);
  EXPECT_DOUBLE_EQ(parent.SOLLHABEN, -100.0);
  EXPECT_TRUE(base::IsEmptyLong(parent.KATRECID));
  const auto parts = Parts(r.Index);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_DOUBLE_EQ(parts[0].BETRAG, -30.0);
  EXPECT_DOUBLE_EQ(parts[1].BETRAG, -70.0);
  for (const auto& part : parts) {
    EXPECT_EQ(part.BUCHTYPE, 2);
    EXPECT_EQ(part.FATHERINDEX, r.Index);
    EXPECT_EQ(part.BUCHTEXT, "Das ist ein Splitter");
    EXPECT_TRUE(base::IsEmpty(part.SOLLHABEN));
    EXPECT_EQ(part.AUSGEFUEHRT, 1) << "executed at once with its parent";
  }
  EXPECT_EQ(parts[1].STEUER, 1);
  EXPECT_EQ(parts[1].KATEGORIE, "0301");
}

TEST_F(StoreBookingTest, TransferIsTwoLinkedRecordsOnBothAccounts) {
  const auto r = StoreBooking(*context, Transfer(1, 2, kToday, 50.0));
  const store::TBuchRecord paying = Read(r.Index);
  const store::TBuchRecord receiving = Read(r.CounterIndex);
  EXPECT_EQ(paying.KONTO, 1);
  EXPECT_DOUBLE_EQ(paying.BETRAG, -50.0);
  EXPECT_EQ(paying.GEGENUEBER, r.CounterIndex);
  EXPECT_EQ(paying.KATNAME, "Umbuchung");
  EXPECT_EQ(paying.BETRAGTYPE, 2);
  EXPECT_EQ(paying.EMPFNAME, "Sparbuch");
  EXPECT_EQ(receiving.KONTO, 2);
  EXPECT_DOUBLE_EQ(receiving.BETRAG, 50.0);
  EXPECT_EQ(receiving.GEGENUEBER, r.Index);
  EXPECT_TRUE(receiving.EMPFNAME.empty());
  EXPECT_TRUE(base::IsEmptyLong(receiving.EMPFAENGER));
  EXPECT_DOUBLE_EQ(paying.SOLLHABEN, -50.0);
  EXPECT_DOUBLE_EQ(receiving.SOLLHABEN, 50.0);
}

TEST_F(StoreBookingTest, RecurringBookingGetsItsRepetitionPlanned) {
  auto e = Simple(1, Day(31, 1, 1995), 20.0);
  e.Period = 1;
  e.End = Day(30, 4, 1995);
  const auto r = StoreBooking(*context, e);
  ASSERT_EQ(agenda.Count(), 1);
  EXPECT_EQ(agenda.ItemAt(0)->Kind, store::TransKind::RepetitionDue);
  EXPECT_EQ(agenda.ItemAt(0)->Ref, r.Index);
  EXPECT_EQ(agenda.ItemAt(0)->Date, Day(28, 2, 1995));
}

TEST_F(StoreBookingTest, NewRecipientIsStoredInAdrAndReferenced) {
  auto e = Simple(1, kToday, 12.5);
  store::TAdrRecord address;
  address.BEZEICHNER = "Bäcker Kunz";
  address.NAME = "Kunz";
  e.To.NewAddress = address;
  e.To.Name = "Bäcker Kunz";
  const store::TBuchRecord b = Read(StoreBooking(*context, e).Index);
  ASSERT_FALSE(base::IsEmptyLong(b.EMPFAENGER));
  adr->Acquire();
  store::TAdrRecord stored;
  ASSERT_TRUE(adr->ReadByKey(b.EMPFAENGER, stored));
  adr->Release();
  EXPECT_EQ(stored.BEZEICHNER, "Bäcker Kunz");
  EXPECT_EQ(b.EMPFNAME, "Bäcker Kunz");
  EXPECT_EQ(b.EMPFTYPE, ledger::kRecipientAddress);
}

TEST_F(StoreBookingTest, DeadlinesAreStoredAndRemovedWithTheLastOne) {
  auto e = Simple(1, Day(20, 4, 1995), 10.0);
  e.DeadlinesGiven = true;
  e.Deadlines[0] = {true, Day(15, 4, 1995), "Zahlen"};
  e.Deadlines[2] = {true, Day(18, 4, 1995), ""};
  const auto r = StoreBooking(*context, e);
  EXPECT_EQ(Read(r.Index).TERMIN, 1);
  ledger::DeadlineSlots slots;
  ledger::LoadDeadlines(*frist, r.Index, slots);
  EXPECT_TRUE(slots[0].Active);
  EXPECT_EQ(slots[0].Text, "Zahlen");
  EXPECT_TRUE(slots[1].Active);
  EXPECT_EQ(slots[1].Date, Day(18, 4, 1995));
  EXPECT_FALSE(slots[2].Active);

  auto changed = Changing(r.Index, Simple(1, Day(20, 4, 1995), 10.0));
  StoreBooking(*context, changed);
  EXPECT_EQ(Read(r.Index).TERMIN, 0);
  ledger::LoadDeadlines(*frist, r.Index, slots);
  EXPECT_FALSE(ledger::AnyDeadlineActive(slots));
}

TEST_F(StoreBookingTest, CopiesAreNewBookingsAndLeaveTheirModelAlone) {
  auto split = Simple(1, kToday, 100.0);
  split.Splits = {{ledger::CategoryRef{7, "Lebensmittel", "0107", 0}, 30.0},
                  {ledger::CategoryRef{9, "Arzt", "0301", 1}, 70.0}};
  const auto original = StoreBooking(*context, split);
  const auto transfer = StoreBooking(*context, Transfer(1, 2, kToday, 50.0));

  auto copy = split;
  copy.Mode = ledger::BookingMode::kCopy;
  copy.Edited = Read(original.Index);
  const auto copied = StoreBooking(*context, copy);
  EXPECT_NE(copied.Index, original.Index);
  EXPECT_EQ(Parts(original.Index).size(), 2u);
  EXPECT_EQ(Parts(copied.Index).size(), 2u);

  auto again = Transfer(1, 2, kToday, 50.0);
  again.Mode = ledger::BookingMode::kCopy;
  again.Edited = Read(transfer.Index);
  const auto pair = StoreBooking(*context, again);
  EXPECT_EQ(Read(transfer.Index).GEGENUEBER, transfer.CounterIndex);
  EXPECT_EQ(Read(pair.Index).GEGENUEBER, pair.CounterIndex);
  EXPECT_EQ(Read(pair.CounterIndex).GEGENUEBER, pair.Index);
  EXPECT_EQ(Balances({original.Index, transfer.Index, copied.Index, pair.Index}),
            (std::vector<double>{-100, -150, -250, -300}));
  EXPECT_EQ(Balances({transfer.CounterIndex, pair.CounterIndex}), (std::vector<double>{50, 100}));
}

// A booking executed already, changed afterwards: one a channel paid stays paid however
// it is edited while it is dated today or earlier, one still due stays due, and only a
// move after today makes an executed one pending again.
TEST_F(StoreBookingTest, ChangingAnExecutedBookingKeepsItExecutedUntilItMovesAfterToday) {
  struct Case {
    const char* what;
    ledger::Execution storedAs;
    bool executedBefore;
    ledger::Execution changedTo;
    base::TDate changedDate;
    bool executedAfter;
  };
  constexpr auto kManual = ledger::Execution::kManual;
  constexpr auto kPrint = ledger::Execution::kTransferPrint;
  const Case cases[] = {
      {"printed transfer, text corrected", kPrint, true, kPrint, Day(3, 4, 1995), true},
      {"printed transfer, moved to today", kPrint, true, kPrint, kToday, true},
      {"paid by hand, now to be printed", kManual, true, kPrint, Day(3, 4, 1995), true},
      {"printed transfer, moved after today", kPrint, true, kPrint, Day(11, 4, 1995), false},
      {"transfer form still to print", kPrint, false, kPrint, Day(3, 4, 1995), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    agenda.FreeAll();
    auto e = Simple(1, Day(3, 4, 1995), 100.0);
    e.Action = c.storedAs;
    e.To.Id = 5;
    e.To.Name = "Vermieter";
    e.Text = "Miete";
    const auto r = StoreBooking(*context, e);
    // The channel marks what it carried out executed.
    if (c.executedBefore && Read(r.Index).AUSGEFUEHRT == 0) {
      ASSERT_TRUE(buch->RecomputeBalances(r.Index));
    }
    ASSERT_EQ(Read(r.Index).AUSGEFUEHRT, c.executedBefore ? 1 : 0);
    agenda.FreeAll();

    auto changed = Changing(r.Index, e);
    changed.Text = "Miete April";
    changed.Action = c.changedTo;
    changed.Date = c.changedDate;
    StoreBooking(*context, changed);
    const store::TBuchRecord b = Read(r.Index);
    EXPECT_EQ(b.AUSGEFUEHRT, c.executedAfter ? 1 : 0);
    EXPECT_EQ(b.BUCHTEXT, "Miete April");
    if (c.executedAfter) {
      EXPECT_DOUBLE_EQ(b.SOLLHABEN, -100.0);
      EXPECT_EQ(agenda.Count(), 0) << "a BookingDue item offers it for payment again";
    } else {
      EXPECT_TRUE(base::IsEmpty(b.SOLLHABEN));
      ASSERT_EQ(agenda.Count(), 1);
      EXPECT_EQ(agenda.ItemAt(0)->Kind, store::TransKind::BookingDue);
    }
    ASSERT_TRUE(buch->DeleteBooking(r.Index));
  }
}

// The four-booking account of the changed-booking fault: A +100 (1.4.), B +10 (2.4.),
// C +20 (3.4.), D +5 (5.4.) with the balances 100/110/130/135.
class ChangedBookingTest : public BookingStoreTest {
protected:
  void SetUp() override {
    BookingStoreTest::SetUp();
    a = Income(1, Day(1, 4, 1995), 100.0);
    b = Income(1, Day(2, 4, 1995), 10.0);
    c = Income(1, Day(3, 4, 1995), 20.0);
    d = Income(1, Day(5, 4, 1995), 5.0);
    ASSERT_EQ(Balances({a, b, c, d}), (std::vector<double>{100, 110, 130, 135}));
  }
  std::int32_t Income(std::int32_t account, base::TDate date, double amount) {
    return StoreBooking(*context, Simple(account, date, amount, AmountType::kIncome)).Index;
  }
  std::int32_t a = 0, b = 0, c = 0, d = 0;
};

TEST_F(ChangedBookingTest, MovingTheFirstBookingLaterCountsItOnce) {
  StoreBooking(*context, Changing(a, Simple(1, Day(4, 4, 1995), 100.0, AmountType::kIncome)));
  EXPECT_EQ(Balances({b, c, a, d}), (std::vector<double>{10, 30, 130, 135}));
}

TEST_F(ChangedBookingTest, MovingToAnotherAccountFixesBothAccounts) {
  const std::int32_t other = Income(2, Day(3, 4, 1995), 1.0);
  StoreBooking(*context, Changing(a, Simple(2, Day(2, 4, 1995), 100.0, AmountType::kIncome)));
  EXPECT_EQ(Balances({b, c, d}), (std::vector<double>{10, 30, 35}));
  EXPECT_EQ(Balances({a, other}), (std::vector<double>{100, 101}));
  EXPECT_EQ(Read(a).KONTO, 2);
}

TEST_F(ChangedBookingTest, RewrittenAsPendingWithALaterDateLeavesTheAccount) {
  StoreBooking(*context, Changing(a, Simple(1, Day(20, 4, 1995), 100.0, AmountType::kIncome)));
  EXPECT_EQ(Balances({b, c, d}), (std::vector<double>{10, 30, 35}));
  const store::TBuchRecord moved = Read(a);
  EXPECT_EQ(moved.AUSGEFUEHRT, 0);
  EXPECT_TRUE(base::IsEmpty(moved.SOLLHABEN));
  ASSERT_EQ(agenda.Count(), 1);
  EXPECT_EQ(agenda.ItemAt(0)->Kind, store::TransKind::BookingDue);
}

TEST_F(ChangedBookingTest, ChangedAmountInPlace) {
  StoreBooking(*context, Changing(b, Simple(1, Day(2, 4, 1995), 50.0, AmountType::kIncome)));
  EXPECT_EQ(Balances({a, b, c, d}), (std::vector<double>{100, 150, 170, 175}));
  EXPECT_EQ(RowCount(), 4);
}

TEST_F(ChangedBookingTest, SimpleBecomesSplitKeepingItsIndexAndBackAgain) {
  auto split = Changing(b, Simple(1, Day(2, 4, 1995), 10.0, AmountType::kIncome));
  split.Splits = {{ledger::CategoryRef{7, "Lebensmittel", "0107", 0}, 4.0},
                  {ledger::CategoryRef{9, "Arzt", "0301", 0}, 6.0}};
  StoreBooking(*context, split);
  EXPECT_EQ(Read(b).BUCHTYPE, 1);
  ASSERT_EQ(Parts(b).size(), 2u);
  for (const auto& part : Parts(b)) EXPECT_EQ(part.AUSGEFUEHRT, 1) << part.INDEX;
  EXPECT_EQ(Balances({a, b, c, d}), (std::vector<double>{100, 110, 130, 135}));

  StoreBooking(*context, Changing(b, Simple(1, Day(2, 4, 1995), 10.0, AmountType::kIncome)));
  EXPECT_EQ(Read(b).BUCHTYPE, 0);
  EXPECT_TRUE(Parts(b).empty());
  EXPECT_EQ(RowCount(), 4);
}

TEST_F(ChangedBookingTest, TransferBecomesExpenseAndItsReceivingSideGoes) {
  const auto t = StoreBooking(*context, Transfer(1, 2, Day(2, 4, 1995), 50.0));
  const std::int32_t later = Income(2, Day(6, 4, 1995), 5.0);
  EXPECT_EQ(Balances({t.CounterIndex, later}), (std::vector<double>{50, 55}));
  EXPECT_DOUBLE_EQ(Balance(d), 85.0);

  StoreBooking(*context, Changing(t.Index, Simple(1, Day(2, 4, 1995), 50.0)));
  EXPECT_FALSE(Exists(t.CounterIndex));
  EXPECT_TRUE(base::IsEmptyLong(Read(t.Index).GEGENUEBER));
  EXPECT_DOUBLE_EQ(Balance(later), 5.0);
  EXPECT_DOUBLE_EQ(Balance(d), 85.0);

  // And back: the expense gets a new receiving side, linked both ways.
  const auto back =
      StoreBooking(*context, Changing(t.Index, Transfer(1, 2, Day(2, 4, 1995), 20.0)));
  EXPECT_EQ(back.Index, t.Index);
  EXPECT_EQ(Read(back.CounterIndex).GEGENUEBER, t.Index);
  EXPECT_EQ(Read(t.Index).GEGENUEBER, back.CounterIndex);
  EXPECT_EQ(Balances({back.CounterIndex, later}), (std::vector<double>{20, 25}));
  EXPECT_DOUBLE_EQ(Balance(d), 115.0);
}

TEST_F(ChangedBookingTest, TransferChangedToAnotherAccountMovesItsReceivingSide) {
  const auto t = StoreBooking(*context, Transfer(1, 2, Day(2, 4, 1995), 50.0));
  const std::int32_t onThree = Income(3, Day(1, 4, 1995), 1.0);
  StoreBooking(*context, Changing(t.Index, Transfer(1, 3, Day(2, 4, 1995), 50.0)));
  EXPECT_EQ(Read(t.CounterIndex).KONTO, 3);
  EXPECT_EQ(Balances({onThree, t.CounterIndex}), (std::vector<double>{1, 51}));
  EXPECT_EQ(RowCount(), 7);
}

// A recipient table whose first use fails, as a full disk would: inside StoreBooking that
// is after the changed booking was neutralised at its old place.
class FailingTable : public store::TDbTable {
public:
  using TDbTable::TDbTable;
  bool Acquire() override {
    store::RuntimeError(store::kRuntimeBookingUnwritable, "ADR: Testfehler");
  }
};

TEST_F(ChangedBookingTest, StoreFailingHalfWayRollsTheWholeStepBack) {
  store::ScopedRuntimeErrorTrap trap;
  FailingTable failingAdr(session, "ADR");
  ledger::BookingContext failing{*buch, failingAdr, *frist, kat.get(), agenda, nullptr, kToday};
  auto e = Changing(a, Simple(1, Day(4, 4, 1995), 100.0));
  e.To.NewAddress = store::TAdrRecord();
  EXPECT_THROW(StoreBooking(failing, e), store::RuntimeErrorRaised);
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Balances({a, b, c, d}), (std::vector<double>{100, 110, 130, 135}));
  EXPECT_EQ(Read(a).DATUM, Day(1, 4, 1995));
  EXPECT_EQ(RowCount(), 4);
}

TEST_F(ChangedBookingTest, StepWhoseTransDatCannotBeWrittenStoresNothing) {
  const int events = agenda.Count();
  // The step writes TRANS.DAT beside its name first; a folder there makes that fail.
  std::filesystem::create_directory(dir.Path() / "TRANS.DAT~new");
  auto e = Changing(a, Simple(1, Day(20, 4, 1995), 100.0, AmountType::kIncome));
  const auto result = StoreBooking(*context, e);
  EXPECT_FALSE(result.Stored);
  EXPECT_NE(result.Error.find("TRANS.DAT"), std::string::npos) << result.Error;
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Balances({a, b, c, d}), (std::vector<double>{100, 110, 130, 135}));
  EXPECT_EQ(Read(a).AUSGEFUEHRT, 1);
  EXPECT_EQ(agenda.Count(), events);

  std::filesystem::remove(dir.Path() / "TRANS.DAT~new");
  EXPECT_TRUE(StoreBooking(*context, e).Stored);
  EXPECT_EQ(Balances({b, c, d}), (std::vector<double>{10, 30, 35}));
  EXPECT_EQ(agenda.Count(), events + 1);
}

}  // namespace
}  // namespace ledgertest

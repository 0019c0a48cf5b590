// Interest and fee accrual: the formulas, the postings with their texts, and the walks
// over bookings already in the table.

#include "ledger/run/accrual.h"

#include <gtest/gtest.h>

#include "base/periods.h"
#include "ledger/run/accrual_fixture.h"

namespace ledgertest {
namespace {

using store::Account;
using store::AccountKind;

Account CurrentWithLimit() {
  Account a = store::NewAccount(AccountKind::Current);
  a.InterestPeriod = 3;
  a.Tier(-1) = {-5000.0, 10.0};
  a.Tier(-2).Rate = 15.0;
  a.Tier(0) = {0.0, 2.5};
  return a;
}

Account SavingsWithThreshold() {
  Account a = store::NewAccount(AccountKind::Savings);
  a.InterestPeriod = 12;
  a.Tier(0) = {0.0, 1.0};
  a.Tier(1) = {10000.0, 2.0};
  return a;
}

TEST(AccrualFormulaTest, InterestOfOneStretch) {
  struct Case {
    const char* what;
    Account account;
    double balance;
    base::TDate from, to;
    double debit, credit;
  };
  const Case cases[] = {
      {"beyond the limit: -25.00 and -41.67 rounded together", CurrentWithLimit(), -7000.0,
       Day(1, 4, 1995), Day(1, 5, 1995), -66.67, 0.0},
      {"within the limit", CurrentWithLimit(), -3000.0, Day(1, 4, 1995), Day(1, 5, 1995), -25.00,
       0.0},
      {"1,000.00 at 2.5 % for one day", CurrentWithLimit(), 1000.0, Day(1, 4, 1995),
       Day(2, 4, 1995), 0.0, 0.07},
      {"the whole balance at the rate of its tier", SavingsWithThreshold(), 12000.0,
       Day(1, 1, 1995), Day(1, 4, 1995), 0.0, 60.00},
      {"below the threshold", SavingsWithThreshold(), 9000.0, Day(1, 1, 1995), Day(1, 4, 1995), 0.0,
       22.50},
      {"31 January to 28 February counts 28 days", SavingsWithThreshold(), 18000.0,
       Day(31, 1, 1995), Day(28, 2, 1995), 0.0, 28.00},
      {"30 January to 31 January counts no day", SavingsWithThreshold(), 36000.0, Day(30, 1, 1995),
       Day(31, 1, 1995), 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double debit = 0.0, credit = 0.0;
    ledger::AccrueInterest(c.account, c.from, c.to, c.balance, debit, credit);
    EXPECT_DOUBLE_EQ(debit, c.debit);
    EXPECT_DOUBLE_EQ(credit, c.credit);
  }
}

TEST(AccrualFormulaTest, AnOverdraftWithoutCreditLimitIsAllBeyondIt) {
  Account a = CurrentWithLimit();
  a.Tier(-1).Amount = base::EmptyDouble;
  a.Tier(-1).Rate = base::EmptyDouble;
  double debit = 0.0, credit = 0.0;
  ledger::AccrueInterest(a, Day(1, 4, 1995), Day(1, 5, 1995), -2400.0, debit, credit);
  EXPECT_DOUBLE_EQ(debit, -30.00);  // 15 % on all of it, no empty marker in the sum
}

TEST(AccrualFormulaTest, TierIndex) {
  const Account current = CurrentWithLimit();
  EXPECT_EQ(ledger::TierIndex(current, -7000.0), -2);
  EXPECT_EQ(ledger::TierIndex(current, -5000.0), -1);
  EXPECT_EQ(ledger::TierIndex(current, 0.0), 0);
  const Account savings = SavingsWithThreshold();
  EXPECT_EQ(ledger::TierIndex(savings, 10000.0), 1);
  EXPECT_EQ(ledger::TierIndex(savings, -50.0), 0);  // no overdraft tiers on savings
}

// A fixed-term deposit counts its terms from AvailDate whatever their length; calendar
// periods of more than 12 months would give month numbers above 12.
TEST(AccrualFormulaTest, FixedTermPeriodsCountFromAvailDate) {
  struct Case {
    int period;
    base::TDate avail, ref, prev;
  };
  const Case cases[] = {
      {7, Day(15, 3, 1995), Day(1, 1, 1996), Day(15, 10, 1995)},
      {7, Day(15, 3, 1995), Day(15, 10, 1995), Day(15, 3, 1995)},
      {7, Day(15, 3, 1995), Day(1, 1, 1995), Day(15, 8, 1994)},
      {18, Day(15, 3, 1995), Day(1, 1, 1997), Day(15, 9, 1996)},
      {24, Day(15, 3, 1995), Day(15, 3, 1997), Day(15, 3, 1995)},
      {7, Day(31, 1, 1995), Day(1, 9, 1995), Day(31, 8, 1995)},
      {6, Day(30, 8, 1995), Day(1, 3, 1996), Day(29, 2, 1996)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.period) + " months to " + std::to_string(c.ref.Packed()));
    Account a = store::NewAccount(AccountKind::FixedTerm);
    a.InterestPeriod = static_cast<std::int16_t>(c.period);
    a.AvailDate = c.avail;
    EXPECT_EQ(ledger::PrevInterestDate(a, c.ref), c.prev);
  }
}

TEST(AccrualFormulaTest, FeeCountingWithAMonthlyAllowance) {
  Account a = store::NewAccount(AccountKind::Current);
  a.FeePeriod = 3;
  a.FreePeriod = 1;
  a.FreeBookings = 2;
  a.FeePerBooking = 0.5;
  double fees = 0.0;
  std::int16_t left = 2;
  base::TDate prev = base::EmptyDate;
  for (const base::TDate d : {Day(3, 1, 1995), Day(4, 1, 1995), Day(5, 1, 1995), Day(1, 2, 1995)}) {
    ledger::CountFee(a, prev, d, true, fees, left);
    prev = d;
  }
  EXPECT_DOUBLE_EQ(fees, 0.5);  // the third January booking; February starts afresh
  EXPECT_EQ(left, 1);
  ledger::CountFee(a, prev, Day(1, 3, 1995), false, fees, left);  // a correction
  EXPECT_DOUBLE_EQ(fees, 0.5);
  EXPECT_EQ(left, 2);  // ...still opens March's allowance
}

// ---------------------------------------------------------------------------------------

class AccrualTest : public LedgerDataTest {
protected:
  // A current account charged per quarter, on its last day.
  static Account QuarterlyFees(std::int16_t freePeriod, std::int16_t freeBookings,
                               double perBooking, double baseFee) {
    Account a = NewAccount(AccountKind::Current);
    a.FeePeriod = 3;
    a.FeeDay = base::kLastDayOfPeriod;
    a.FreePeriod = freePeriod;
    a.FreeBookings = freeBookings;
    a.FeePerBooking = perBooking;
    a.BaseFee = baseFee;
    return a;
  }
  // An executed posting of the bank's, as a former run or the user stored it.
  std::int32_t Posting(std::int32_t account, base::TDate date, double amount, std::int32_t category,
                       const char* text) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.KATRECID = category;
    b.BUCHTEXT = text;
    return Store(b, true);
  }
  std::unique_ptr<ledger::TAccrual> Accrual() {
    return std::make_unique<ledger::TAccrual>(*buch, accounts, kat.get(), &orders);
  }
  RecordingOrders orders;
};

// Quarterly fees with 5 free bookings a month, 0.50 a booking and 3.00 base fee: 7
// bookings in January, 3 in February. The state is made at the posting date (the
// running period walked again) or at the start of the period (walked by CatchUp).
TEST_F(AccrualTest, FeePostingsOfTheQuarter) {
  struct Case {
    std::int16_t freePeriod;
    base::TDate firstNeeded;
    double amount;
  };
  const Case cases[] = {{1, Day(31, 3, 1995), -4.00},
                        {1, Day(1, 1, 1995), -4.00},
                        {3, Day(31, 3, 1995), -5.50},
                        {3, Day(1, 1, 1995), -5.50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("allowance per " + std::to_string(c.freePeriod) + " months from " +
                 std::to_string(c.firstNeeded.Packed()));
    EmptyBookings();
    accounts.FreeAll();
    const std::int32_t account = AddAccount(QuarterlyFees(c.freePeriod, 5, 0.5, 3.0));
    Book(account, Day(30, 12, 1994), 1000.0);
    for (int day = 2; day <= 8; ++day) Book(account, Day(day, 1, 1995), -10.0);
    for (int day = 6; day <= 8; ++day) Book(account, Day(day, 2, 1995), -10.0);

    auto accrual = Accrual();
    accrual->CatchUp(account, c.firstNeeded, base::EmptyLong);
    accrual->CatchUp(account, Day(31, 3, 1995), base::EmptyLong);
    accrual->PostFees(account, Day(31, 3, 1995));
    const store::TBuchRecord fee = Read(LastIndex());
    EXPECT_DOUBLE_EQ(fee.BETRAG, c.amount);
    EXPECT_EQ(fee.BUCHTEXT, "Gebühren für 01.01.1995-31.03.1995");
    EXPECT_EQ(fee.KATRECID, kFeeCat);
    EXPECT_EQ(fee.KATNAME, "Kontoführung");
    EXPECT_EQ(fee.AUSGEFUEHRT, 1);
    EXPECT_DOUBLE_EQ(fee.SOLLHABEN, 900.0 + c.amount);
    EXPECT_EQ(accrual->StateOf(account, Day(31, 3, 1995))->FreeLeft, 5);
  }
}

// Only the user's bookings cost a fee: neither a correction nor the bank's interest and
// fee postings found in the table, whether CatchUp walks them or the state is made
// after them (on the posting date, walking the running period again).
TEST_F(AccrualTest, ACorrectionAndThePostingsCostNoFee) {
  for (const base::TDate firstNeeded : {Day(1, 1, 1995), Day(31, 3, 1995)}) {
    SCOPED_TRACE("state first needed on " + std::to_string(firstNeeded.day) + "." +
                 std::to_string(firstNeeded.month) + ".");
    EmptyBookings();
    accounts.FreeAll();
    const std::int32_t account = AddAccount(QuarterlyFees(3, 1, 1.0, 0.0));
    // The fees of the quarter before, posted by the bank a day late: inside this quarter.
    Posting(account, Day(1, 1, 1995), -3.0, kFeeCat, "Gebühren für 01.10.1994-31.12.1994");
    Book(account, Day(2, 1, 1995), 100.0);
    store::TBuchRecord correction = store::TBookingStore::NewBooking();
    correction.KONTO = account;
    correction.DATUM = Day(3, 1, 1995);
    correction.BUCHTYPE = 3;
    correction.BETRAG = 500.0;  // the balance to set, as the dialog hands it over
    Store(correction, true);
    Posting(account, Day(4, 1, 1995), 1.0, kCreditCat, "Habenzinsen für 01.10.1994-31.12.1994");
    Book(account, Day(5, 2, 1995), -20.0);

    auto accrual = Accrual();
    accrual->CatchUp(account, firstNeeded, base::EmptyLong);
    accrual->CatchUp(account, Day(31, 3, 1995), base::EmptyLong);
    accrual->PostFees(account, Day(31, 3, 1995));
    // Two bookings of the user: one free, one at 1.00.
    EXPECT_DOUBLE_EQ(Read(LastIndex()).BETRAG, -1.00);
    EXPECT_DOUBLE_EQ(Read(LastIndex()).SOLLHABEN, 480.0);
  }
}

TEST_F(AccrualTest, InterestPostingTextsJoinWithoutGap) {
  struct Case {
    std::int16_t day;
    base::TDate posting;
    const char* text;
  };
  const Case cases[] = {
      {base::kLastDayOfPeriod, Day(31, 3, 1995), "Habenzinsen für 01.01.1995-31.03.1995"},
      {15, Day(15, 4, 1995), "Habenzinsen für 16.01.1995-15.04.1995"},
      {15, Day(15, 7, 1995), "Habenzinsen für 16.04.1995-15.07.1995"},
      // The 45th day of a quarter: 14 February, then 15 May; the text starts the day
      // after the posting before, not three months back.
      {45, Day(15, 5, 1995), "Habenzinsen für 15.02.1995-15.05.1995"},
      {base::kFirstDayOfPeriod, Day(1, 4, 1995), "Habenzinsen für 02.01.1995-01.04.1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    accounts.FreeAll();
    Account a = NewAccount(AccountKind::Savings);
    a.InterestPeriod = 3;
    a.InterestDay = c.day;
    a.Tier(0) = {0.0, 2.0};
    a.BankCode = 37050198;
    const std::int32_t account = AddAccount(a);
    Book(account, Day(1, 6, 1994), 10000.0);
    auto accrual = Accrual();
    accrual->CatchUp(account, c.posting, base::EmptyLong);
    accrual->PostCreditInterest(account, c.posting);
    const store::TBuchRecord posting = Read(LastIndex());
    EXPECT_EQ(posting.BUCHTEXT, c.text);
    EXPECT_EQ(posting.KATNAME, "Habenzinsen");
    EXPECT_EQ(posting.STEUER, 1);
    EXPECT_EQ(posting.BETRAGTYPE, 1);
    EXPECT_GT(posting.BETRAG, 0.0);
    ASSERT_FALSE(orders.calls.empty());
    EXPECT_TRUE(orders.calls.back().add);
    EXPECT_DOUBLE_EQ(orders.calls.back().amount, posting.BETRAG);
  }
}

// A fixed-term deposit of 18 months: the text spans its term, counted from AvailDate.
TEST_F(AccrualTest, AFixedTermPostingSpansItsTerm) {
  Account a = NewAccount(AccountKind::FixedTerm);
  a.InterestPeriod = 18;
  a.AvailDate = Day(15, 3, 1995);
  a.Tier(0) = {0.0, 4.0};
  const std::int32_t account = AddAccount(a);
  Book(account, Day(15, 3, 1995), 10000.0);
  auto accrual = Accrual();
  accrual->CatchUp(account, Day(15, 9, 1996), base::EmptyLong);
  accrual->PostCreditInterest(account, Day(15, 9, 1996));
  const store::TBuchRecord posting = Read(LastIndex());
  EXPECT_EQ(posting.BUCHTEXT, "Habenzinsen für 16.03.1995-15.09.1996");
  EXPECT_DOUBLE_EQ(posting.BETRAG, 600.0);  // 540 days at 4 %
}

TEST_F(AccrualTest, CreditInterestOfNothingStoresNoBookingButTellsTheOrder) {
  Account a = NewAccount(AccountKind::Savings);
  a.InterestPeriod = 3;
  a.Tier(0) = {0.0, 1.0};
  a.BankCode = 37050198;
  const std::int32_t account = AddAccount(a);
  const std::int32_t only = Book(account, Day(31, 12, 1994), 1.0);
  auto accrual = Accrual();
  accrual->CatchUp(account, Day(31, 3, 1995), base::EmptyLong);
  const ledger::AccountState before = *accrual->StateOf(account, Day(31, 3, 1995));
  accrual->PostCreditInterest(account, Day(31, 3, 1995));
  EXPECT_EQ(LastIndex(), only);
  ASSERT_EQ(orders.calls.size(), 1u);
  EXPECT_DOUBLE_EQ(orders.calls[0].bankCode, 37050198.0);
  EXPECT_EQ(orders.calls[0].amount, 0.0);
  const ledger::AccountState& after = *accrual->StateOf(account, Day(31, 3, 1995));
  EXPECT_EQ(after.LastIndex, before.LastIndex);
  EXPECT_EQ(after.LastDate, before.LastDate);
}

TEST_F(AccrualTest, DebitInterestOfTheQuarter) {
  const std::int32_t account = AddAccount([] {
    Account a = CurrentWithLimit();
    a.DebitInterestCat = kDebitCat;
    a.InterestDay = base::kLastDayOfPeriod;
    return a;
  }());
  Book(account, Day(31, 12, 1994), -7000.0);
  Book(account, Day(30, 1, 1995), 4000.0);  // 30 days at -7,000.00, then 60 at -3,000.00
  auto accrual = Accrual();
  accrual->CatchUp(account, Day(31, 3, 1995), base::EmptyLong);
  accrual->PostCreditInterest(account, Day(31, 3, 1995));
  accrual->PostDebitInterest(account, Day(31, 3, 1995));
  const store::TBuchRecord posting = Read(LastIndex());
  EXPECT_DOUBLE_EQ(posting.BETRAG, -116.67);
  EXPECT_EQ(posting.BUCHTEXT, "Sollzinsen für 01.01.1995-31.03.1995");
  EXPECT_EQ(posting.KATNAME, "Sollzinsen");
  EXPECT_EQ(posting.BETRAGTYPE, 0);
  EXPECT_TRUE(orders.calls.size() == 1 && orders.calls[0].amount == 0.0);  // no credit
}

// A posting the run finds in the table starts the interest period afresh, and the walk
// repairs a running balance it passes.
TEST_F(AccrualTest, CatchUpResetsAtAPostingAndRepairsBalances) {
  Account a = NewAccount(AccountKind::Savings);
  a.InterestPeriod = 3;
  a.Tier(0) = {0.0, 3.6};
  const std::int32_t account = AddAccount(a);
  Book(account, Day(31, 12, 1994), 10000.0);
  auto accrual = Accrual();
  accrual->CatchUp(account, Day(1, 1, 1995), base::EmptyLong);
  const std::int32_t found =
      Posting(account, Day(10, 2, 1995), 5.0, kCreditCat, "Habenzinsen für 01.01.1995-10.02.1995");
  const std::int32_t later = Book(account, Day(20, 2, 1995), 100.0);
  store::TBuchRecord stale = Read(later);
  stale.SOLLHABEN = 1.0;
  ASSERT_TRUE(buch->Update(stale));

  accrual->CatchUp(account, Day(1, 3, 1995), base::EmptyLong);
  const ledger::AccountState& state = *accrual->StateOf(account, Day(1, 3, 1995));
  EXPECT_EQ(state.PeriodStart, Day(10, 2, 1995));
  EXPECT_EQ(state.LastIndex, later);
  EXPECT_DOUBLE_EQ(state.Balance, 10105.0);
  // 10 days at 10,005.00 after the posting; what came before it was posted.
  EXPECT_DOUBLE_EQ(state.CreditInterest, 10.01);
  EXPECT_DOUBLE_EQ(Read(later).SOLLHABEN, 10105.0);
  EXPECT_EQ(Read(found).SOLLHABEN, 10005.0);
}

// The state is first needed on 15.02., between the last executed booking before the
// running quarter (10.11.) and one executed on 20.02.: each stretch and each booking of
// the quarter counts once, however the state came to be made.
TEST_F(AccrualTest, AStateMadeBeforeALaterExecutedBookingCountsEachBookingOnce) {
  Account a = QuarterlyFees(3, 0, 1.0, 0.0);
  a.InterestPeriod = 3;
  a.InterestDay = base::kLastDayOfPeriod;
  a.Tier(0) = {0.0, 3.6};
  const std::int32_t account = AddAccount(a);
  const std::int32_t before = Book(account, Day(10, 11, 1994), 10000.0);
  Book(account, Day(20, 2, 1995), 5000.0);
  auto accrual = Accrual();
  const ledger::AccountState state = *accrual->StateOf(account, Day(15, 2, 1995));
  EXPECT_EQ(state.LastIndex, before);
  EXPECT_DOUBLE_EQ(state.Balance, 10000.0);
  EXPECT_DOUBLE_EQ(state.CreditInterest, 0.0);  // nothing of the quarter before 15.02. yet
  EXPECT_DOUBLE_EQ(state.Fees, 0.0);

  accrual->CatchUp(account, Day(31, 3, 1995), base::EmptyLong);
  accrual->PostCreditInterest(account, Day(31, 3, 1995));
  // 50 days at 10,000.00 (50.00) and 40 days at 15,000.00 (60.00).
  EXPECT_DOUBLE_EQ(Read(LastIndex()).BETRAG, 110.0);
  accrual->PostFees(account, Day(31, 3, 1995));
  EXPECT_DOUBLE_EQ(Read(LastIndex()).BETRAG, -1.0);  // the one booking of the quarter
}

TEST_F(AccrualTest, LastExecutedBeforeIsStrictlyBeforeTheDate) {
  const std::int32_t first = AddAccount(NewAccount(AccountKind::Cash));
  const std::int32_t second = AddAccount(NewAccount(AccountKind::Cash));
  const std::int32_t a = Book(first, Day(1, 2, 1995), 10.0);
  const std::int32_t b = Book(first, Day(1, 2, 1995), 20.0);
  Book(first, Day(5, 2, 1995), 30.0, false);  // not executed
  Book(second, Day(1, 1, 1995), 5.0);
  auto accrual = Accrual();
  ledger::LastExecuted last = accrual->LastExecutedBefore(first, Day(2, 2, 1995));
  EXPECT_TRUE(last.found);
  EXPECT_EQ(last.index, b);  // equal dates follow each other by INDEX
  EXPECT_DOUBLE_EQ(last.balance, 30.0);
  EXPECT_FALSE(accrual->LastExecutedBefore(first, Day(1, 2, 1995)).found);
  EXPECT_EQ(accrual->LastExecutedBefore(first, Day(1, 2, 3000)).index, b);
  EXPECT_TRUE(accrual->LastExecutedBefore(second, Day(1, 1, 3000)).found);
  EXPECT_FALSE(accrual->LastExecutedBefore(7, Day(1, 1, 3000)).found);
  (void)a;
}

}  // namespace
}  // namespace ledgertest

// Failures of the booking store: the run-time error (rollback first, then the handler),
// operations that stop in the middle, and the table operations that answer false.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/bookings/booking_fixture.h"
#include "platform/program_exit.h"
#include "store/booking_store.h"
#include "store/runtime_error.h"
#include "store/transaction_bracket.h"

namespace storetest {
namespace {

using store::RuntimeErrorRaised;
using store::TBookingStore;
using store::TBuchRecord;

TEST(RuntimeErrorTest, RollsBackInnerStepsFirstThenCallsTheHandler) {
  std::vector<std::string> events;
  store::SetRuntimeErrorHandler([&](int code, const std::string& cause) {
    events.push_back("handler " + std::to_string(code) + " " + cause);
    throw RuntimeErrorRaised(code, cause);
  });
  try {
    store::ScopedRuntimeRollback outer([&] { events.push_back("outer"); });
    store::ScopedRuntimeRollback inner([&] { events.push_back("inner"); });
    store::RuntimeError(211, "BUCH: Buchung 7 nicht lesbar");
  } catch (const RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), 211);
  }
  store::SetRuntimeErrorHandler({});
  EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer",
                                              "handler 211 BUCH: Buchung 7 nicht lesbar"}));
}

TEST(RuntimeErrorTest, AHandlerThatReturnsStillEndsTheProgramWithTheCode) {
  platform::ScopedThrowingExiter exiter;
  int seen = 0;
  store::SetRuntimeErrorHandler([&](int code, const std::string&) { seen = code; });
  try {
    store::RuntimeError(212, "x");
    FAIL() << "returned";
  } catch (const platform::ProgramEnded& e) {
    EXPECT_EQ(e.Code(), 212);
  }
  store::SetRuntimeErrorHandler({});
  EXPECT_EQ(seen, 212);
}

class BookingFailureTest : public BookingTest {
protected:
  store::ScopedRuntimeErrorTrap trap;
};

TEST_F(BookingFailureTest, TableOperationsOnAMissingKeyAnswerFalseAndKeepTheStatus) {
  Add(1, Day(1, 1, 1995), 10);
  TBuchRecord b;
  EXPECT_FALSE(buch->ReadByKey(99, b));
  EXPECT_EQ(buch->Status(), store::kDbRecordNotFound);
  EXPECT_EQ(store::LastTableStatus(), store::kDbRecordNotFound);
  b = TBookingStore::NewBooking();
  b.INDEX = 99;
  EXPECT_FALSE(buch->Update(b));
  EXPECT_EQ(buch->Status(), store::kDbRecordNotFound);
  EXPECT_FALSE(buch->DeleteByKey(99));
  EXPECT_EQ(buch->Status(), store::kDbRecordNotFound);
}

TEST_F(BookingFailureTest, RecomputingABookingThatCannotBeReadIsARunTimeError) {
  Add(1, Day(1, 1, 1995), 10);
  try {
    buch->RecomputeBalances(42);
    FAIL() << "no run-time error";
  } catch (const RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), store::kRuntimeBookingUnreadable);
    EXPECT_NE(e.Cause().find("Buchung 42"), std::string::npos) << e.Cause();
  }
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(buch->Status(), store::kDbRecordNotFound);
  EXPECT_EQ(buch->OpenCount(), 1);  // the operation's own Acquire was given back
}

TEST_F(BookingFailureTest, TheHandlerFindsTheTablesRolledBack) {
  const std::int32_t a = Add(1, Day(1, 1, 1995), 10);
  bool inTransaction = true;
  double amountSeen = 0;
  store::SetRuntimeErrorHandler([&](int code, const std::string& cause) {
    inTransaction = session.InTransaction();
    amountSeen = Amount(a);
    throw RuntimeErrorRaised(code, cause);
  });
  try {
    store::TTransactionBracket bracket(session);
    Plant(a, 500, 10);
    store::RuntimeError(store::kRuntimeBookingUnwritable, "test");
  } catch (const RuntimeErrorRaised&) {
  }
  EXPECT_FALSE(inTransaction);
  EXPECT_EQ(amountSeen, 10);
}

// Raises a run-time error at the n-th Acquire: inside DeleteBooking that is in the
// middle, after the booking was already neutralised.
class FailingStore : public TBookingStore {
public:
  using TBookingStore::TBookingStore;
  bool Acquire() override {
    if (++m_calls == m_failAt) store::RuntimeError(store::kRuntimeBookingUnreadable, "Testfehler");
    return TBookingStore::Acquire();
  }
  void FailAtCall(int n) {
    m_calls = 0;
    m_failAt = n;
  }

private:
  int m_calls = 0;
  int m_failAt = 0;
};

TEST_F(BookingFailureTest, ADeletionStoppedInTheMiddleLeavesTheTableAsBefore) {
  buch.reset();
  auto failing = std::make_unique<FailingStore>(session);
  ASSERT_TRUE(failing->Acquire());
  buch = std::move(failing);
  const std::int32_t a = Add(1, Day(1, 2, 1995), 100);
  const std::int32_t main = Add(1, Day(2, 2, 1995), -60, 1);
  const std::int32_t part = AddPart(main, -60);
  const std::int32_t later = Add(1, Day(3, 2, 1995), 5);

  // DeleteBooking's own Acquire is call 1, the recomputation's call 2.
  static_cast<FailingStore&>(*buch).FailAtCall(2);
  EXPECT_THROW(buch->DeleteBooking(main), RuntimeErrorRaised);
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Amount(main), -60);  // the neutralisation went back
  EXPECT_TRUE(Exists(part));
  EXPECT_EQ(Balances({a, main, later}), (std::vector<double>{100, 40, 45}));

  // The table goes on working afterwards.
  static_cast<FailingStore&>(*buch).FailAtCall(0);
  ASSERT_TRUE(buch->DeleteBooking(main));
  EXPECT_FALSE(Exists(part));
  EXPECT_EQ(Balance(later), 105);
}

TEST(BookingAcquireTest, AMissingTableIsARunTimeError) {
  testsupport::TempDataDir dir;
  store::TPxEngine engine(dir.Path(), store::TDatabase::ProgramConfig());
  store::TDbEngine session(&engine);
  ASSERT_EQ(session.Open(), store::kDbOk);
  store::ScopedRuntimeErrorTrap trap;
  TBookingStore buch(session);
  try {
    buch.Acquire();
    FAIL() << "no run-time error";
  } catch (const RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), store::kRuntimeTableUnusable);
  }
  EXPECT_FALSE(buch.IsOpen());
}

}  // namespace
}  // namespace storetest

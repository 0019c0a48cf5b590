#include "ledger/accounts/deletion.h"

#include <gtest/gtest.h>

#include <string>

#include "base/empty_values.h"
#include "datexj/tan_file.h"
#include "ledger/accounts/account_fixture.h"
#include "ledger/bookings/deadline_slots.h"
#include "platform/message_boxes.h"
#include "platform/window_messages.h"
#include "store/iban_file.h"
#include "store/runtime_error.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

using ledger::kAccountDeleted;
using ledger::kAccountNotDeleted;

class AccountDeletionTest : public AccountDataTest {
protected:
  void SetUp() override {
    AccountDataTest::SetUp();
    giro = AddAccount(Current("Giro", 4711, 37050198));
    savings = AddAccount(Current("Sparbuch", 4712, 37050198));
  }
  void ExpectQuestions(testsupport::ScriptedResponder& responder, int confirm, int bookings = -1) {
    responder.ExpectBox(std::string(platform::kProgramTitle), ledger::DeleteConfirmText("Giro"),
                        confirm);
    if (bookings >= 0) {
      responder.ExpectBox(std::string(platform::kProgramTitle), ledger::DeleteBookingsText("Giro"),
                          bookings);
    }
  }
  // Gives the booking one reminder, as the booking dialog stores it.
  void Remind(std::int32_t booking, base::TDate date) {
    ledger::DeadlineSlots slots;
    slots[0] = {true, date, "Erinnerung " + std::to_string(booking)};
    ledger::StoreDeadlines(*frist, booking, slots);
  }
  bool HasReminder(std::int32_t booking) {
    ledger::DeadlineSlots slots;
    ledger::LoadDeadlines(*frist, booking, slots);
    return ledger::AnyDeadlineActive(slots);
  }
  std::int32_t giro = 0;
  std::int32_t savings = 0;
};

TEST_F(AccountDeletionTest, TransferCounterBookingGoesAndTheOtherBalancesFollow) {
  const std::int32_t first = Book(savings, Day(1, 1, 1995), 1000);
  const auto [out, in] = Transfer(giro, savings, Day(10, 1, 1995), 300);
  const std::int32_t after = Book(savings, Day(20, 1, 1995), -50);
  const std::int32_t split = Book(giro, Day(12, 1, 1995), -80);
  store::TBuchRecord part = store::TBookingStore::NewBooking();
  part.KONTO = giro;
  part.DATUM = Day(12, 1, 1995);
  part.FATHERINDEX = split;
  part.BUCHTYPE = 2;
  buch->Acquire();
  const std::int32_t partIndex = buch->AppendWithNewKey(part);
  buch->Release();
  // A pending booking of the account has its due event.
  agenda.AddItem(Day(1, 3, 1995), store::TransKind::BookingDue, split);
  agenda.AddItem(Day(1, 3, 1995), store::TransKind::BookingDue, first);
  EXPECT_EQ(Balance(after), 1250);

  testsupport::ScriptedResponder responder;
  ExpectQuestions(responder, platform::IDOK, platform::IDOK);
  EXPECT_EQ(ledger::DeleteAccount(*data, giro), kAccountDeleted);
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Stop);
  EXPECT_EQ(responder.Shown()[0].buttons, platform::BoxButtons::OkCancel);

  for (const std::int32_t gone : {out, in, split, partIndex}) EXPECT_FALSE(Exists(gone)) << gone;
  EXPECT_TRUE(Exists(first));
  EXPECT_EQ(Balance(first), 1000);
  EXPECT_EQ(Balance(after), 950);

  // The slot keeps a placeholder; the list entry, the events and the copies are gone.
  EXPECT_TRUE(accounts.At(giro)->IsDeleted());
  EXPECT_EQ(accounts.At(giro)->Number, giro);
  store::AccountCollection onDisk;
  ASSERT_TRUE(onDisk.LoadAccounts());
  EXPECT_TRUE(onDisk.At(giro)->IsDeleted());
  EXPECT_EQ(onDisk.Count(), 3);
  EXPECT_EQ(user.AccountCount, 2);
  EXPECT_EQ(user.AccountList[1].Name, "Sparbuch");
  ASSERT_EQ(agenda.Count(), 1);
  EXPECT_EQ(agenda.ItemAt(0)->Ref, first);
  EXPECT_FALSE(dir.Exists("KONTO~.DAT"));
  EXPECT_FALSE(dir.Exists("TRANS~.DAT"));
  EXPECT_FALSE(session.TableExists("BUCH~"));

  // The next account gets a new number, never the deleted one.
  EXPECT_EQ(AddAccount(Current("Neu", 1, 37050198)), 3);
}

// "Termine" lists the reminders of FRIST: none may be left of a booking that is gone, of
// the account's own or of a counter booking in the other account.
TEST_F(AccountDeletionTest, TheRemindersOfEveryDeletedBookingGoWithIt) {
  const std::int32_t kept = Book(savings, Day(1, 1, 1995), 1000);
  const auto [out, in] = Transfer(giro, savings, Day(10, 1, 1995), 300);
  const std::int32_t own = Book(giro, Day(12, 1, 1995), -80);
  for (const std::int32_t booking : {kept, out, in, own}) Remind(booking, Day(1, 3, 1995));
  Remind(own, Day(2, 3, 1995));

  testsupport::ScriptedResponder responder;
  ExpectQuestions(responder, platform::IDOK, platform::IDOK);
  ASSERT_EQ(ledger::DeleteAccount(*data, giro), kAccountDeleted);
  for (const std::int32_t gone : {out, in, own}) EXPECT_FALSE(HasReminder(gone)) << gone;
  EXPECT_TRUE(HasReminder(kept));
}

TEST_F(AccountDeletionTest, TheAccountsForeignIbanGoesWithIt) {
  ASSERT_TRUE(
      store::StoreIbanSideEntry(store::IbanOwner::kAccount, giro, {"AT611904300234573201", ""}));
  ASSERT_TRUE(
      store::StoreIbanSideEntry(store::IbanOwner::kAccount, savings, {"NL91ABNA0417164300", ""}));
  Book(giro, Day(12, 1, 1995), -80);
  testsupport::ScriptedResponder responder;
  ExpectQuestions(responder, platform::IDOK, platform::IDOK);
  ASSERT_EQ(ledger::DeleteAccount(*data, giro), kAccountDeleted);
  store::TIbanDirectory ibans;
  ASSERT_TRUE(store::LoadIbanDirectory(ibans));
  EXPECT_EQ(ibans.Find(store::IbanOwner::kAccount, giro), nullptr);
  EXPECT_NE(ibans.Find(store::IbanOwner::kAccount, savings), nullptr);
}

TEST_F(AccountDeletionTest, CancelLeavesEverythingAsItWas) {
  const std::int32_t booking = Book(giro, Day(1, 1, 1995), 10);
  for (const bool atBookings : {false, true}) {
    SCOPED_TRACE(atBookings);
    testsupport::ScriptedResponder responder;
    if (atBookings) {
      ExpectQuestions(responder, platform::IDOK, platform::IDCANCEL);
    } else {
      ExpectQuestions(responder, platform::IDCANCEL);
    }
    EXPECT_EQ(ledger::DeleteAccount(*data, giro), kAccountNotDeleted);
    EXPECT_TRUE(Exists(booking));
    EXPECT_FALSE(accounts.At(giro)->IsDeleted());
    EXPECT_EQ(user.AccountCount, 3);
  }
  // The copies of the last try stay for the user.
  EXPECT_TRUE(dir.Exists("KONTO~.DAT"));
  EXPECT_TRUE(session.TableExists("BUCH~"));
}

TEST_F(AccountDeletionTest, CashAccountAndUnknownNumbersAreNeverDeleted) {
  testsupport::ScriptedResponder responder;
  EXPECT_EQ(ledger::DeleteAccount(*data, 0), kAccountNotDeleted);
  EXPECT_EQ(ledger::DeleteAccount(*data, 17), kAccountNotDeleted);
  EXPECT_TRUE(responder.Shown().empty());
  EXPECT_FALSE(accounts.At(0)->IsDeleted());
}

TEST_F(AccountDeletionTest, AccountWithoutBookingsAsksOnce) {
  testsupport::ScriptedResponder responder;
  ExpectQuestions(responder, platform::IDOK);
  EXPECT_EQ(ledger::DeleteAccount(*data, giro), kAccountDeleted);
  EXPECT_EQ(responder.Shown().size(), 1u);
}

// The account's TAN list in KTO_TAN, as the TAN dialog stores it.
void GiveTans(const store::Account& account, std::vector<std::string> tans) {
  datexj::TanFileContent content;
  content.accountText = datexj::AccountText(account);
  content.bankCodeText = datexj::BankCodeText(account);
  content.tans = std::move(tans);
  std::string error;
  ASSERT_TRUE(datexj::WriteTanFile(*datexj::NewTanFilePath(), content, error)) << error;
}

TEST_F(AccountDeletionTest, TheAccountsTanListGoesWithItOnlyWhenItIsDeleted) {
  GiveTans(*accounts.At(savings), {"111111", "222222"});
  GiveTans(*accounts.At(giro), {"333333", "444444"});
  const store::Account giroBefore = *accounts.At(giro);
  {
    testsupport::ScriptedResponder responder;
    ExpectQuestions(responder, platform::IDCANCEL);
    EXPECT_EQ(ledger::DeleteAccount(*data, giro), kAccountNotDeleted);
  }
  EXPECT_EQ(datexj::TanCount(giroBefore), 2);
  {
    testsupport::ScriptedResponder responder;
    ExpectQuestions(responder, platform::IDOK);
    EXPECT_EQ(ledger::DeleteAccount(*data, giro), kAccountDeleted);
  }
  EXPECT_EQ(datexj::TanCount(giroBefore), -1);
  EXPECT_FALSE(dir.Exists("KTO_TAN/KONTOTAN.001"));
  EXPECT_EQ(datexj::TanCount(*accounts.At(savings)), 2);
}

// Raises a run-time error at the n-th Acquire: the deletion's third one is the balance
// walk of the other account, after every booking was deleted.
class FailingStore : public store::TBookingStore {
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

TEST_F(AccountDeletionTest, FailureInTheMiddleLeavesTheDataSetAsBefore) {
  const std::int32_t first = Book(savings, Day(1, 1, 1995), 1000);
  const auto [out, in] = Transfer(giro, savings, Day(10, 1, 1995), 300);
  const std::int32_t after = Book(savings, Day(20, 1, 1995), -50);
  Remind(out, Day(1, 3, 1995));
  const std::vector<std::uint8_t> konto = dir.ReadFile("KONTO.DAT");
  GiveTans(*accounts.At(giro), {"333333", "444444"});
  const store::Account giroBefore = *accounts.At(giro);

  FailingStore failing(session);
  ledger::TAccountData failingData{
      accounts, agenda, failing, *frist, data->today, &user, data->saveUserRecord};
  store::ScopedRuntimeErrorTrap trap;
  testsupport::ScriptedResponder responder;
  ExpectQuestions(responder, platform::IDOK, platform::IDOK);
  failing.FailAtCall(3);
  EXPECT_THROW(ledger::DeleteAccount(failingData, giro), store::RuntimeErrorRaised);
  EXPECT_FALSE(session.InTransaction());
  EXPECT_TRUE(Exists(out));
  EXPECT_TRUE(Exists(in));
  EXPECT_EQ(Balance(after), 1250);
  EXPECT_EQ(Balance(first), 1000);
  EXPECT_TRUE(HasReminder(out));
  EXPECT_EQ(dir.ReadFile("KONTO.DAT"), konto);
  EXPECT_FALSE(accounts.At(giro)->IsDeleted());
  EXPECT_EQ(user.AccountCount, 3);
  EXPECT_EQ(datexj::TanCount(giroBefore), 2);
}

}  // namespace
}  // namespace ledgertest

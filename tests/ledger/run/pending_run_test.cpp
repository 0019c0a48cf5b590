// The pending-bookings run over the agenda: repetitions, due bookings, the lists after
// the run, the yearly reset and the postings in between.

#include "ledger/run/pending_run.h"

#include <gtest/gtest.h>

#include "base/obj_file.h"
#include "base/periods.h"
#include "ledger/run/accrual_fixture.h"
#include "ledger/run/payment_channel.h"
#include "ledger/run/pending_lists.h"
#include "platform/window_messages.h"
#include "store/data_set_transaction.h"
#include "store/frist_record.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

using store::TransKind;

class PendingRunTest : public LedgerDataTest {
protected:
  void SetUp() override {
    LedgerDataTest::SetUp();
    cash = AddAccount(NewAccount(store::AccountKind::Cash));
    giro = AddAccount(NewAccount(store::AccountKind::Current));
  }

  // A monthly standing order of `account`, executed as the dialog stores it, with its
  // agenda planned.
  std::int32_t StandingOrder(std::int32_t account, base::TDate date, double amount,
                             std::uint8_t action = 0, std::uint8_t kind = 0) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.PERIODE = 1;
    b.AKTION = action;
    b.BUCHTYPE = kind;
    b.KATNAME = "Miete";
    b.EMPFNAME = "Vermieter";
    b.AUSGEFUEHRT = 1;
    const std::int32_t index = Store(b, true);
    agenda.PlanItem(TransKind::RepetitionDue, Read(index), date);
    return index;
  }

  std::int32_t cash = 0;
  std::int32_t giro = 0;
  testsupport::ScriptedResponder responder;
};

TEST_F(PendingRunTest, AStandingOrderIsAppendedAheadAndExecutedOnItsDay) {
  Book(cash, Day(2, 1, 1995), 2000.0);
  const std::int32_t order = StandingOrder(cash, Day(15, 1, 1995), -800.0);

  RunOn(Day(10, 2, 1995), 14);
  const std::int32_t instance = LastIndex();
  ASSERT_EQ(instance, order + 1);
  store::TBuchRecord b = Read(instance);
  EXPECT_EQ(b.DATUM, Day(15, 2, 1995));
  EXPECT_EQ(b.AUSGEFUEHRT, 0);  // after today
  EXPECT_EQ(b.PERIODE, 0);
  EXPECT_TRUE(base::IsEmpty(b.SOLLHABEN));
  EXPECT_TRUE(HasItem(Day(15, 2, 1995), TransKind::BookingDue, instance));
  EXPECT_TRUE(HasItem(Day(15, 3, 1995), TransKind::RepetitionDue, order));
  EXPECT_FALSE(HasItem(Day(15, 2, 1995), TransKind::RepetitionDue, order));
  EXPECT_TRUE(HasItem(Day(1, 1, 1996), TransKind::YearStart, base::EmptyLong));

  RunOn(Day(15, 2, 1995), 14);
  EXPECT_EQ(LastIndex(), instance);  // nothing new before 15 March
  b = Read(instance);
  EXPECT_EQ(b.AUSGEFUEHRT, 1);
  EXPECT_DOUBLE_EQ(b.SOLLHABEN, 400.0);
  EXPECT_FALSE(HasItem(Day(15, 2, 1995), TransKind::BookingDue, instance));
  EXPECT_EQ(Items().size(), 2u);
  // TRANS.DAT holds what the run left.
  store::TransColl stored;
  ASSERT_TRUE(stored.LoadTransColl());
  EXPECT_EQ(stored.Count(), 2);
}

TEST_F(PendingRunTest, ARunThatCannotStoreItsFilesStoresNothing) {
  Book(cash, Day(2, 1, 1995), 2000.0);
  const std::int32_t order = StandingOrder(cash, Day(15, 1, 1995), -800.0);
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::vector<std::uint8_t> file = dir.ReadFile("TRANS.DAT");
  const std::vector<store::TransItem> before = Items();
  // TRANS.DAT cannot be staged: its "~new" name is taken by a folder.
  std::filesystem::create_directory(dir.File("TRANS.DAT~new"));
  testsupport::CountingBeeper beeps;
  const ledger::PendingRunResult result = RunOn(Day(20, 3, 1995));
  EXPECT_FALSE(result.stored);
  EXPECT_NE(result.failure.find("TRANS.DAT"), std::string::npos) << result.failure;
  // The instances of February and March are gone again.
  EXPECT_FALSE(Exists(order + 1));
  EXPECT_FALSE(Exists(order + 2));
  EXPECT_EQ(Items().size(), before.size());
  EXPECT_EQ(dir.ReadFile("TRANS.DAT"), file);
}

// A run-time error half-way (here raised from the progress report after 250 bookings)
// rolls the run back: the tables, the agenda in memory and TRANS.DAT are as before it.
TEST_F(PendingRunTest, ARuntimeErrorHalfWayLeavesEverythingAsBefore) {
  for (int o = 1; o <= 26; ++o) StandingOrder(o % 2 == 0 ? cash : giro, Day(o, 1, 1995), -1.0);
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::int32_t last = LastIndex();
  const std::vector<std::uint8_t> file = dir.ReadFile("TRANS.DAT");
  const std::vector<store::TransItem> before = Items();
  struct Failing : ledger::PendingRunObserver {
    void Progress(const base::TDate&, int) override {
      store::RuntimeError(store::kRuntimeBookingUnwritable, "BUCH: Platte voll");
    }
  } failing;
  ledger::PendingRunParams params;
  params.simulation = true;
  params.today = Day(1, 1, 1995);
  params.endDate = Day(1, 12, 1995);
  params.observer = &failing;
  ledger::PendingRunData data = Data();
  store::ScopedRuntimeErrorTrap trap;
  EXPECT_THROW(ledger::RunPendingBookings(data, params), store::RuntimeErrorRaised);
  EXPECT_FALSE(Exists(last + 1));
  EXPECT_EQ(Items().size(), before.size());
  for (std::size_t n = 0; n < before.size(); ++n) {
    EXPECT_EQ(Items()[n].Date, before[n].Date);
    EXPECT_EQ(Items()[n].Ref, before[n].Ref);
  }
  EXPECT_EQ(dir.ReadFile("TRANS.DAT"), file);
}

TEST_F(PendingRunTest, ADatexJStandingOrderIsListedFromItsLeadTimeOnAndNeverExecuted) {
  const std::int32_t order = StandingOrder(giro, Day(15, 1, 1995), -800.0, 1);
  RunOn(Day(31, 1, 1995), 14);  // up to 14 February: not yet
  EXPECT_EQ(LastIndex(), order);

  std::vector<ledger::DuePayment> listed;
  responder.ExpectDialog(ledger::kDuePaymentsResource, platform::IDCANCEL,
                         [&](platform::DialogRequest& request) {
                           listed = dynamic_cast<ledger::DuePaymentsData&>(*request.data).lines;
                         });
  RunOn(Day(1, 2, 1995), 14);
  const std::int32_t instance = LastIndex();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].index, instance);
  EXPECT_EQ(listed[0].action, 1);  // the icon of column 1
  EXPECT_EQ(listed[0].date, Day(15, 2, 1995));
  EXPECT_EQ(ledger::DuePaymentText(listed[0]), "15.02.95\tMiete \tVermieter ");

  // On its day and later it is listed again, still not executed.
  responder.ExpectDialog(ledger::kDuePaymentsResource, platform::IDCANCEL);
  RunOn(Day(20, 2, 1995), 0);
  EXPECT_EQ(Read(instance).AUSGEFUEHRT, 0);
  EXPECT_TRUE(HasItem(Day(15, 2, 1995), TransKind::BookingDue, instance));
}

// Records what it was handed and answers the first `carries` of them as carried out.
class RecordingChannel : public ledger::PaymentChannel {
public:
  std::vector<std::int32_t> Execute(platform::WindowHandle,
                                    const std::vector<std::int32_t>& bookings,
                                    store::TDataSetTransaction& step) override {
    handed = bookings;
    inStep = step.Owns() || store::TDataSetTransaction::Current() == &step;
    if (failStep) {
      // A file of the channel that cannot be written fails the whole step.
      store::TransColl written;
      base::TObjFile file("no/such/folder.dat");
      file.SetObject(&written);
      step.Save(file);
    }
    return {bookings.begin(),
            bookings.begin() + std::min<std::ptrdiff_t>(carries, std::ssize(bookings))};
  }
  std::vector<std::int32_t> handed;
  int carries = 0;
  bool inStep = false;
  bool failStep = false;
};

TEST_F(PendingRunTest, ChosenPaymentsGoToTheirChannelOrStayDue) {
  AccountAt(giro).BankCode = 20010020;
  const std::int32_t second = AddAccount([] {
    store::Account a = NewAccount(store::AccountKind::Current);
    a.BankCode = 10010010;
    return a;
  }());
  const std::int32_t viaDatexJ = Book(giro, Day(1, 3, 1995), -10.0, false);
  const std::int32_t formLater = Book(giro, Day(2, 3, 1995), -20.0, false);
  const std::int32_t formFirst = Book(second, Day(3, 3, 1995), -30.0, false);
  for (auto [index, action] : {std::pair{viaDatexJ, 1}, {formLater, 3}, {formFirst, 3}}) {
    store::TBuchRecord b = Read(index);
    b.AKTION = static_cast<std::uint8_t>(action);
    ASSERT_TRUE(buch->Update(b));
  }
  RecordingChannel forms;
  forms.carries = 1;
  ledger::ScopedPaymentChannel installed(ledger::ChannelKind::kTransferForms, &forms);
  responder.ExpectDialog(ledger::kDuePaymentsResource, platform::IDOK,
                         [](platform::DialogRequest& request) {
                           auto& data = dynamic_cast<ledger::DuePaymentsData&>(*request.data);
                           data.chosen = {0, 1, 2};
                         });
  responder.ExpectBox("Hinweis",
                      "Für einige der gewählten Zahlungen ist der Ausführungsweg "
                      "(Datex-J) noch nicht verfügbar. Sie bleiben fällig und werden "
                      "beim nächsten Lauf wieder angezeigt.");
  const ledger::PendingRunResult result = RunOn(Day(5, 3, 1995));
  // By the account's bank code: the form of bank 10010010 first.
  EXPECT_EQ(forms.handed, (std::vector<std::int32_t>{formFirst, formLater}));
  EXPECT_TRUE(forms.inStep);
  EXPECT_EQ(result.leftDue, (std::vector<std::int32_t>{viaDatexJ}));
  EXPECT_EQ(Read(viaDatexJ).AUSGEFUEHRT, 0);
  // What the channel carried out is executed; the rest stays due.
  ASSERT_EQ(result.carried.size(), 1u);
  EXPECT_EQ(result.carried[0].index, formFirst);
  EXPECT_EQ(result.carried[0].channel, ledger::ChannelKind::kTransferForms);
  EXPECT_EQ(Read(formFirst).AUSGEFUEHRT, 1);
  EXPECT_EQ(Read(formLater).AUSGEFUEHRT, 0);
}

TEST_F(PendingRunTest, AChannelStepThatCannotBeStoredLeavesItsBookingsDue) {
  const std::int32_t form = Book(giro, Day(3, 3, 1995), -30.0, false);
  store::TBuchRecord b = Read(form);
  b.AKTION = 3;
  ASSERT_TRUE(buch->Update(b));
  RecordingChannel forms;
  forms.carries = 1;
  forms.failStep = true;
  ledger::ScopedPaymentChannel installed(ledger::ChannelKind::kTransferForms, &forms);
  responder.ExpectDialog(ledger::kDuePaymentsResource, platform::IDOK,
                         [](platform::DialogRequest& request) {
                           dynamic_cast<ledger::DuePaymentsData&>(*request.data).chosen = {0};
                         });
  const ledger::PendingRunResult result = RunOn(Day(5, 3, 1995));
  EXPECT_EQ(forms.handed, (std::vector<std::int32_t>{form}));
  EXPECT_TRUE(result.carried.empty());
  EXPECT_FALSE(result.stored);
  EXPECT_FALSE(result.failure.empty());
  EXPECT_EQ(Read(form).AUSGEFUEHRT, 0);
}

TEST_F(PendingRunTest, CloseStillExecutesTheManualBookingsDueByToday) {
  Book(giro, Day(1, 3, 1995), 100.0);
  const std::int32_t manual = Book(giro, Day(3, 3, 1995), -40.0, false);
  const std::int32_t future = Book(giro, Day(9, 3, 1995), -5.0, false);
  const std::int32_t datexJ = Book(giro, Day(4, 3, 1995), -60.0, false);
  store::TBuchRecord b = Read(datexJ);
  b.AKTION = 1;
  ASSERT_TRUE(buch->Update(b));
  agenda.AddItem(Day(3, 3, 1995), TransKind::BookingDue, manual);  // gone when executed

  std::vector<ledger::DuePayment> listed;
  responder.ExpectDialog(ledger::kDuePaymentsResource, platform::IDCANCEL,
                         [&](platform::DialogRequest& request) {
                           listed = dynamic_cast<ledger::DuePaymentsData&>(*request.data).lines;
                         });
  // Without the agenda the manual booking is found only by the list's view.
  agenda.FreeAll();
  agenda.AddItem(Day(3, 3, 1995), TransKind::BookingDue, 999);
  const ledger::PendingRunResult result = RunOn(Day(5, 3, 1995), 7);
  // Only the Datex-J one: a manual booking after today is neither listed nor executed.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].index, datexJ);
  EXPECT_EQ(result.executeList, (std::vector<std::int32_t>{manual}));
  EXPECT_EQ(Read(manual).AUSGEFUEHRT, 1);
  EXPECT_DOUBLE_EQ(Read(manual).SOLLHABEN, 60.0);
  EXPECT_EQ(Read(future).AUSGEFUEHRT, 0);
}

// The manual bookings due by today are executed in one step that walks each account's
// balances once: those dated before bookings executed already move them, whatever order
// the list has.
TEST_F(PendingRunTest, TheManualBookingsDueByTodayMoveTheBalancesAfterThem) {
  const std::int32_t giroFirst = Book(giro, Day(1, 3, 1995), 100.0);
  const std::int32_t giroLater = Book(giro, Day(4, 3, 1995), 10.0);
  const std::int32_t cashLater = Book(cash, Day(4, 3, 1995), 50.0);
  const std::int32_t due[] = {
      Book(giro, Day(3, 3, 1995), -40.0, false), Book(cash, Day(2, 3, 1995), -7.0, false),
      Book(giro, Day(2, 3, 1995), -1.0, false), Book(cash, Day(3, 3, 1995), -3.0, false)};
  agenda.FreeAll();
  agenda.AddItem(Day(3, 3, 1995), TransKind::BookingDue, 999);
  const ledger::PendingRunResult result = RunOn(Day(5, 3, 1995));
  EXPECT_TRUE(result.stored);
  EXPECT_EQ(result.executeList.size(), 4u);
  for (const std::int32_t index : due) EXPECT_EQ(Read(index).AUSGEFUEHRT, 1);
  EXPECT_DOUBLE_EQ(Read(due[2]).SOLLHABEN, 99.0);
  EXPECT_DOUBLE_EQ(Read(due[0]).SOLLHABEN, 59.0);
  EXPECT_DOUBLE_EQ(Read(giroLater).SOLLHABEN, 69.0);
  EXPECT_DOUBLE_EQ(Read(giroFirst).SOLLHABEN, 100.0);
  EXPECT_DOUBLE_EQ(Read(due[1]).SOLLHABEN, -7.0);
  EXPECT_DOUBLE_EQ(Read(due[3]).SOLLHABEN, -10.0);
  EXPECT_DOUBLE_EQ(Read(cashLater).SOLLHABEN, 40.0);
  EXPECT_EQ(buch->Deferred(), nullptr);
}

// Executed by the run over its BookingDue item, or found by "Fällige Zahlungen" alone.
TEST_F(PendingRunTest, AManualSplitBookingIsExecutedWithItsParts) {
  for (const bool dueItem : {true, false}) {
    SCOPED_TRACE(dueItem ? "by the run" : "by Fällige Zahlungen");
    EmptyBookings();
    agenda.FreeAll();
    const std::int32_t parent = Book(cash, Day(3, 3, 1995), -90.0, false, 1);
    store::TBuchRecord part = store::TBookingStore::NewBooking();
    part.KONTO = cash;
    part.DATUM = Day(3, 3, 1995);
    part.BETRAG = -90.0;
    part.BUCHTYPE = 2;
    part.FATHERINDEX = parent;
    const std::int32_t only = buch->AppendWithNewKey(part);
    if (dueItem) agenda.AddItem(Day(3, 3, 1995), TransKind::BookingDue, parent);
    const ledger::PendingRunResult result = RunOn(Day(5, 3, 1995));
    EXPECT_EQ(result.executeList.empty(), dueItem);
    EXPECT_EQ(Read(parent).AUSGEFUEHRT, 1);
    EXPECT_DOUBLE_EQ(Read(parent).SOLLHABEN, -90.0);
    EXPECT_EQ(Read(only).AUSGEFUEHRT, 1);
  }
}

TEST_F(PendingRunTest, ATransferRepetitionNumbersBothSidesAndLinksThem) {
  store::TBuchRecord pay = store::TBookingStore::NewBooking();
  pay.KONTO = giro;
  pay.DATUM = Day(1, 1, 1995);
  pay.BETRAG = -250.0;
  pay.BETRAGTYPE = 2;
  pay.EMPFTYPE = 0;
  pay.EMPFAENGER = cash;
  pay.PERIODE = 1;
  pay.AUSGEFUEHRT = 1;
  const std::int32_t paying = buch->AppendWithNewKey(pay);
  store::TBuchRecord receive = pay;
  receive.KONTO = cash;
  receive.BETRAG = 250.0;
  receive.EMPFAENGER = giro;
  receive.GEGENUEBER = paying;
  const std::int32_t receiving = buch->AppendWithNewKey(receive);
  pay = Read(paying);
  pay.GEGENUEBER = receiving;
  ASSERT_TRUE(buch->Update(pay));
  ASSERT_TRUE(buch->RecomputeBalances(paying));
  ASSERT_TRUE(buch->RecomputeBalances(receiving));
  agenda.PlanItem(TransKind::RepetitionDue, Read(paying), Day(1, 1, 1995));

  RunOn(Day(1, 2, 1995));
  const std::int32_t n = receiving + 1;
  const store::TBuchRecord a = Read(n);
  const store::TBuchRecord b = Read(n + 1);
  EXPECT_EQ(a.KONTO, giro);
  EXPECT_EQ(b.KONTO, cash);
  EXPECT_EQ(a.GEGENUEBER, n + 1);
  EXPECT_EQ(b.GEGENUEBER, n);
  EXPECT_EQ(a.DATUM, Day(1, 2, 1995));
  EXPECT_EQ(b.DATUM, Day(1, 2, 1995));
  EXPECT_DOUBLE_EQ(a.SOLLHABEN, -500.0);
  EXPECT_DOUBLE_EQ(b.SOLLHABEN, 500.0);
  EXPECT_TRUE(HasItem(Day(1, 3, 1995), TransKind::RepetitionDue, paying));
}

TEST_F(PendingRunTest, ASplitStandingOrderYieldsAnInstanceWithItsThreeParts) {
  const std::int32_t parent = StandingOrder(cash, Day(10, 1, 1995), -300.0, 0, 1);
  std::vector<std::int32_t> parts;
  for (const double amount : {-100.0, -150.0, -50.0}) {
    store::TBuchRecord part = store::TBookingStore::NewBooking();
    part.KONTO = cash;
    part.DATUM = Day(10, 1, 1995);
    part.BETRAG = amount;
    part.BUCHTYPE = 2;
    part.FATHERINDEX = parent;
    part.AUSGEFUEHRT = 1;
    parts.push_back(buch->AppendWithNewKey(part));
  }
  RunOn(Day(10, 2, 1995));
  const std::int32_t instance = parts.back() + 1;
  EXPECT_EQ(Read(instance).BUCHTYPE, 1);
  EXPECT_TRUE(base::IsEmptyLong(Read(instance).FATHERINDEX));
  EXPECT_EQ(Read(instance).AUSGEFUEHRT, 1);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const store::TBuchRecord part = Read(instance + k);
    EXPECT_EQ(part.FATHERINDEX, instance);
    EXPECT_EQ(part.DATUM, Day(10, 2, 1995));
    EXPECT_EQ(part.AUSGEFUEHRT, 1);
    EXPECT_DOUBLE_EQ(part.BETRAG, Read(parts[static_cast<std::size_t>(k - 1)]).BETRAG);
  }
  EXPECT_FALSE(Exists(instance + 4));
  EXPECT_DOUBLE_EQ(Read(instance).SOLLHABEN, -600.0);
}

TEST_F(PendingRunTest, TheYearStartResetsTheOrdersAfterTheLastInterest) {
  calculators::ExemptionOrderList list;
  calculators::ExemptionOrder order("Sparkasse", 37050198);
  order.Interest = 50.0;
  ASSERT_TRUE(list.Append(order));
  ASSERT_TRUE(list.Save());
  store::Account& savings = AccountAt(AddAccount(NewAccount(store::AccountKind::Savings)));
  savings.BankCode = 37050198;
  savings.InterestPeriod = 3;
  savings.InterestDay = base::kLastDayOfPeriod;
  savings.Tier(0) = {0.0, 2.0};
  Book(savings.Number, Day(30, 9, 1995), 9000.0);
  agenda.PlanItem(TransKind::InterestDue, savings, Day(20, 12, 1995));
  agenda.PlanItem(TransKind::YearStart, Day(20, 12, 1995));

  RunOn(Day(20, 12, 1995), 14);
  const store::TBuchRecord posting = Read(LastIndex());
  EXPECT_EQ(posting.DATUM, Day(31, 12, 1995));
  EXPECT_DOUBLE_EQ(posting.BETRAG, 45.0);
  EXPECT_EQ(posting.BUCHTEXT, "Habenzinsen für 01.10.1995-31.12.1995");
  calculators::ExemptionOrderList after;
  ASSERT_EQ(after.Load(), calculators::ExemptionOrderList::LoadResult::kLoaded);
  EXPECT_EQ(after.At(0)->Interest, 0.0);
  EXPECT_TRUE(HasItem(Day(1, 1, 1997), TransKind::YearStart, base::EmptyLong));
  EXPECT_TRUE(HasItem(Day(31, 3, 1996), TransKind::InterestDue, savings.Number));
}

// The run of 15.12.1995 plans 01.01.1996 beyond its lead time; the next run, 15.02.1996,
// must carry that year start out before it plans 01.01.1997, or 1995's interest stays in
// the 1996 totals.
TEST_F(PendingRunTest, AYearStartNoRunCoveredIsCarriedOutByTheNextRun) {
  calculators::ExemptionOrderList list;
  calculators::ExemptionOrder order("Sparkasse", 37050198);
  order.Interest = 275.75;
  ASSERT_TRUE(list.Append(order));
  ASSERT_TRUE(list.Save());
  store::Account& savings = AccountAt(AddAccount(NewAccount(store::AccountKind::Savings)));
  savings.BankCode = 37050198;
  agenda.RemoveItems(TransKind::YearStart);

  RunOn(Day(15, 12, 1995), 14);
  ASSERT_TRUE(HasItem(Day(1, 1, 1996), TransKind::YearStart, base::EmptyLong));
  RunOn(Day(15, 2, 1996), 14);

  calculators::ExemptionOrderList after;
  ASSERT_EQ(after.Load(), calculators::ExemptionOrderList::LoadResult::kLoaded);
  EXPECT_EQ(after.At(0)->Interest, 0.0);
  EXPECT_TRUE(HasItem(Day(1, 1, 1997), TransKind::YearStart, base::EmptyLong));
  EXPECT_FALSE(HasItem(Day(1, 1, 1996), TransKind::YearStart, base::EmptyLong));
}

// A fixed-term deposit's terms stay anchored to AvailDate (the 30th, or the end of a
// shorter month), and the texts of consecutive postings join without gap or overlap.
TEST_F(PendingRunTest, FixedTermPostingsFollowAvailDateAndTheirTextsJoin) {
  store::Account& deposit = AccountAt(AddAccount(NewAccount(store::AccountKind::FixedTerm)));
  deposit.AvailDate = Day(30, 1, 1995);
  deposit.InterestPeriod = 1;
  deposit.Tier(0) = {0.0, 3.6};
  Book(deposit.Number, Day(30, 1, 1995), 10000.0);
  agenda.PlanItem(TransKind::InterestDue, deposit, Day(31, 1, 1995));
  RunOn(Day(1, 5, 1995));
  std::vector<std::string> texts;
  for (std::int32_t i = 2; i <= LastIndex(); ++i) texts.push_back(Read(i).BUCHTEXT);
  EXPECT_EQ(texts, (std::vector<std::string>{"Habenzinsen für 31.01.1995-28.02.1995",
                                             "Habenzinsen für 01.03.1995-30.03.1995",
                                             "Habenzinsen für 31.03.1995-30.04.1995"}));
  EXPECT_TRUE(HasItem(Day(30, 5, 1995), TransKind::InterestDue, deposit.Number));
}

TEST_F(PendingRunTest, InterestOfACorrectionIsTheSameWhetherTheRunExecutesItOrFindsIt) {
  const auto interestWith = [&](bool executedBefore) {
    buch->ReleaseAll();
    EXPECT_EQ(session.EmptyTable("BUCH"), store::kDbOk);
    EXPECT_TRUE(buch->Acquire());
    agenda.FreeAll();
    store::Account& a = AccountAt(giro);
    a.InterestPeriod = 3;
    a.InterestDay = base::kLastDayOfPeriod;
    a.Tier(0) = {0.0, 2.0};
    Book(giro, Day(1, 1, 1995), 1000.0);
    store::TBuchRecord correction = store::TBookingStore::NewBooking();
    correction.KONTO = giro;
    correction.DATUM = Day(15, 2, 1995);
    correction.BUCHTYPE = 3;
    correction.BETRAG = 5000.0;
    const std::int32_t index = Store(correction, executedBefore);
    if (!executedBefore) agenda.AddItem(Day(15, 2, 1995), TransKind::BookingDue, index);
    agenda.PlanItem(TransKind::InterestDue, a, Day(1, 1, 1995));
    RunOn(Day(31, 3, 1995));
    EXPECT_DOUBLE_EQ(Read(index).SOLLHABEN, 5000.0);
    return Read(LastIndex()).BETRAG;
  };
  // 44 days at 1,000.00 (2.44) and 45 days at 5,000.00 (12.50).
  EXPECT_DOUBLE_EQ(interestWith(true), 14.94);
  EXPECT_DOUBLE_EQ(interestWith(false), 14.94);
}

// The run meets a savings account first at a booking due on 15.02., while a booking of
// 20.02. is executed already: the quarter's interest counts each stretch once.
TEST_F(PendingRunTest, InterestOfAnAccountFirstMetBeforeALaterExecutedBookingCountsOnce) {
  store::Account a = NewAccount(store::AccountKind::Savings);
  a.InterestPeriod = 3;
  a.InterestDay = base::kLastDayOfPeriod;
  a.Tier(0) = {0.0, 3.6};
  const std::int32_t savings = AddAccount(a);
  Book(savings, Day(10, 11, 1994), 10000.0);
  Book(savings, Day(20, 2, 1995), 5000.0);
  const std::int32_t due = Book(savings, Day(15, 2, 1995), 1000.0, false);
  agenda.AddItem(Day(15, 2, 1995), TransKind::BookingDue, due);
  agenda.PlanItem(TransKind::InterestDue, AccountAt(savings), Day(1, 3, 1995));
  ASSERT_TRUE(HasItem(Day(31, 3, 1995), TransKind::InterestDue, savings));

  RunOn(Day(1, 4, 1995));
  const store::TBuchRecord posting = Read(LastIndex());
  ASSERT_EQ(posting.KATRECID, kCreditCat);
  // 45 days at 10,000.00 (45.00), 5 at 11,000.00 (5.50), 40 at 16,000.00 (64.00).
  EXPECT_DOUBLE_EQ(posting.BETRAG, 114.5);
}

TEST_F(PendingRunTest, TheSimulationFormExecutesEverythingAndShowsNothing) {
  const std::int32_t datexJ = StandingOrder(giro, Day(15, 1, 1995), -100.0, 1);
  Book(giro, Day(20, 1, 1995), -7.0, false);
  agenda.AddItem(Day(20, 1, 1995), TransKind::BookingDue, LastIndex());
  ledger::PendingRunParams params;
  params.simulation = true;
  params.today = Day(1, 1, 1995);
  params.endDate = Day(30, 6, 1995);
  ledger::PendingRunData data = Data();
  const ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
  EXPECT_EQ(LastIndex(), datexJ + 1 + 5);  // February to June
  for (std::int32_t i = datexJ + 1; i <= LastIndex(); ++i) EXPECT_EQ(Read(i).AUSGEFUEHRT, 1);
  EXPECT_DOUBLE_EQ(result.forecastBalance, -607.0);
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(PendingRunTest, AForecastStopsAtItsTargetAndOnCancel) {
  Book(cash, Day(1, 1, 1995), 100.0);
  StandingOrder(cash, Day(1, 1, 1995), 100.0);
  struct Cancelling : ledger::PendingRunObserver {
    bool KeepGoing() override { return ++asked < 2; }
    int asked = 0;
  } observer;
  ledger::PendingRunParams params;
  params.simulation = true;
  params.today = Day(1, 1, 1995);
  params.endDate = Day(1, 1, 2000);
  params.targetAmount = 450.0;
  ledger::PendingRunData data = Data();
  ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
  EXPECT_TRUE(result.targetReached);
  EXPECT_DOUBLE_EQ(result.forecastBalance, 500.0);

  params.targetAmount = base::EmptyDouble;
  params.observer = &observer;
  result = ledger::RunPendingBookings(data, params);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.items, 11);  // asked again at the 11th item
}

TEST_F(PendingRunTest, ALimitedForecastStartsFromTheChosenAccountAlone) {
  Book(cash, Day(1, 1, 1995), 700.0);
  Book(giro, Day(1, 1, 1995), 300.0);
  StandingOrder(giro, Day(1, 1, 1995), -50.0);
  StandingOrder(cash, Day(1, 1, 1995), -20.0);
  ledger::PendingRunParams params;
  params.simulation = true;
  params.accountFilter = giro;
  params.today = Day(1, 1, 1995);
  params.endDate = Day(1, 3, 1995);
  ledger::PendingRunData data = Data();
  EXPECT_DOUBLE_EQ(ledger::RunPendingBookings(data, params).forecastBalance, 150.0);
}

TEST_F(PendingRunTest, AnEndBeforeEveryItemChangesNothingButTheYearStart) {
  const std::int32_t order = StandingOrder(cash, Day(15, 6, 1995), -10.0);
  agenda.RemoveItems(TransKind::YearStart);
  const std::vector<store::TransItem> before = Items();
  const ledger::PendingRunResult result = RunOn(Day(1, 3, 1995), 14);
  EXPECT_EQ(LastIndex(), order);
  EXPECT_EQ(result.bookingsWritten, 0);
  EXPECT_EQ(Items().size(), before.size() + 1);
  EXPECT_TRUE(HasItem(Day(1, 1, 1996), TransKind::YearStart, base::EmptyLong));
}

TEST_F(PendingRunTest, DeadlinesOfThePeriodAreListedWithTheExecutedBookings) {
  const std::int32_t manual = Book(giro, Day(6, 3, 1995), -40.0, false);
  ASSERT_TRUE(frist->Acquire());
  for (auto [day, text] :
       {std::pair{5, "vorbei"}, {7, "Versicherung kündigen"}, {6, "Zahnarzt"}, {30, "zu spät"}}) {
    store::TFristRecord f;
    f.DATUM = Day(day, 3, 1995);
    f.MEMOTEXT = text;
    f.BUCHINDEX = manual;
    ASSERT_NE(frist->AppendWithNewKey(f), 0);
  }
  frist->Release();
  std::vector<std::string> lines;
  responder.ExpectDialog(
      ledger::kDeadlinesResource, platform::IDOK, [&](platform::DialogRequest& request) {
        for (const auto& line : dynamic_cast<ledger::DeadlinesData&>(*request.data).lines) {
          lines.push_back(ledger::DeadlineLineText(line));
        }
      });
  RunOn(Day(6, 3, 1995), 10);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                std::to_string(manual) + "\t06.03.95\tAusgeführt: Haushalt Supermarkt -40,00",
                "\t06.03.95\tZahnarzt", "\t07.03.95\tVersicherung kündigen"}));
}

TEST(DeadlineLineTest, LongTextsAreCutAfter64Characters) {
  ledger::DeadlineLine line{false, 1, Day(1, 2, 1995), std::string(70, 'x')};
  EXPECT_EQ(ledger::DeadlineLineText(line), "\t01.02.95\t" + std::string(64, 'x') + " ...");
  line.text = "Ölwechsel";
  EXPECT_EQ(ledger::DeadlineLineText(line), "\t01.02.95\tÖlwechsel");
}

}  // namespace
}  // namespace ledgertest

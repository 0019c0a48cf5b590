#include "ledger/window/window_logic.h"

#include <gtest/gtest.h>

#include <vector>

#include "ledger/window/deletion.h"
#include "ledger/window/ledger_fixture.h"
#include "store/runtime_error.h"
#include "support/scripted_responder.h"

namespace ledger {
namespace {

using ledgertest::kCash;
using ledgertest::kGiro;
using ledgertest::kSecret;

struct DialogCall {
  std::string resource;
  std::int32_t account = 0;
  std::int32_t booking = 0;  // 0: a new one
};

class LedgerWindowLogicTest : public ledgertest::LedgerTest {
protected:
  // The logic with a password check that accepts `password` and a booking dialog that
  // records its calls and answers `dialogResult`.
  TLedgerWindowLogic& Logic(bool withDialogs = true) {
    TLedgerWindowLogic::Hooks hooks;
    hooks.askPassword = [this](std::int32_t number) {
      asked.push_back(number);
      return passwordRight;
    };
    if (withDialogs) {
      hooks.runBookingDialog = [this](const char* resource, std::int32_t account,
                                      const store::TBuchRecord* booking, bool) {
        calls.push_back({resource, account, booking != nullptr ? booking->INDEX : 0});
        // A new booking the dialog stores.
        if (booking == nullptr && dialogResult == platform::IDOK)
          Book(account, Day(9, 9, 1996), 9.0);
        return dialogResult;
      };
    }
    hooks.selectionEnded = [this] { ++selectionsEnded; };
    logic = std::make_unique<TLedgerWindowLogic>(*buch, user, std::move(hooks));
    return *logic;
  }

  std::vector<std::int32_t> Shown() {
    std::vector<std::int32_t> indexes;
    for (int row = 0; row < logic->Rows().Count(); ++row) {
      LedgerLine line;
      EXPECT_TRUE(logic->Rows().Line(row, line));
      indexes.push_back(line.index);
    }
    return indexes;
  }

  LedgerLine LineOf(std::int32_t index) {
    LedgerLine line;
    EXPECT_TRUE(logic->Rows().Line(logic->Rows().RowOf(index), line));
    return line;
  }

  testsupport::ScriptedResponder responder;
  std::unique_ptr<TLedgerWindowLogic> logic;
  std::vector<std::int32_t> asked;
  std::vector<DialogCall> calls;
  bool passwordRight = false;
  int dialogResult = platform::IDOK;
  int selectionsEnded = 0;
};

TEST_F(LedgerWindowLogicTest,
       AnAccountWithoutBookingsShowsOnlyTheNewBookingLineAndOpensANewBooking) {
  Book(kCash, Day(3, 1, 1996), 10.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ASSERT_EQ(l.CurrentAccount(), kGiro);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0}));
  LedgerLine line;
  ASSERT_TRUE(l.Rows().Line(0, line));
  ASSERT_TRUE(line.IsNewBookingLine());
  const std::optional<std::int32_t> stored = l.Open(line, 1);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{*stored, 0}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].resource, "Neue_Buchung");
  EXPECT_EQ(calls[0].account, kGiro);
  EXPECT_EQ(calls[0].booking, 0);
}

TEST_F(LedgerWindowLogicTest, TheListShowsMainAndPlainBookingsByDateAndTheNewBookingLineLast) {
  const std::int32_t late = Book(kGiro, Day(20, 3, 1996), -5.0);
  const std::int32_t split = Book(kGiro, Day(1, 2, 1996), -30.0);
  AddPart(split, -10.0);
  AddPart(split, -20.0);
  const std::int32_t early = Book(kGiro, Day(2, 1, 1996), 100.0);
  Book(kCash, Day(5, 1, 1996), 1.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{early, split, late, 0}));
  EXPECT_EQ(l.Rows().RowOf(late), 2);
  EXPECT_EQ(l.Rows().RowOf(0), 3);
  EXPECT_EQ(l.Rows().RowOf(12345), -1);
  EXPECT_EQ(l.Caption(), "Girokonto");
}

TEST_F(LedgerWindowLogicTest, ALongAccountReadsOnlyTheLinesAskedFor) {
  std::int32_t last = 0;
  ASSERT_EQ(session.BeginTransaction(), store::kDbOk);
  for (int i = 0; i < 300; ++i)
    last = Add(kGiro, Day(1 + i % 28, 1 + i / 28 % 12, 1990), 1.0, 0, false);
  ASSERT_EQ(session.CommitTransaction(), store::kDbOk);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ASSERT_EQ(l.Rows().Count(), 301);
  LedgerLine line;
  ASSERT_TRUE(l.Rows().Line(299, line));
  EXPECT_EQ(line.index, last);
  ASSERT_TRUE(l.Rows().Line(299, line));
  EXPECT_EQ(l.Rows().ReadCount(), 1);
  // Several bookings on one day: each is found at its own row.
  const std::int32_t sameDay = Book(kGiro, Day(1, 1, 1990), 2.0);
  l.Rows().Refill();
  const int row = l.Rows().RowOf(sameDay);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(l.Rows().Line(row, line));
  EXPECT_EQ(line.index, sameDay);
}

TEST_F(LedgerWindowLogicTest, AChangeOfTheTableThroughTheStoreIsSeenWithoutARefill) {
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ASSERT_EQ(l.Rows().Count(), 1);
  const std::int32_t index = Book(kGiro, Day(1, 1, 1996), 1.0);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{index, 0}));
}

TEST_F(LedgerWindowLogicTest, ASecretFirstAccountIsPassedOverAtOpening) {
  user.AccountList[0].Secret = true;
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  // The last tab that is not secret.
  EXPECT_EQ(l.CurrentTab(), 2);
  EXPECT_EQ(l.CurrentAccount(), kCash);
  EXPECT_TRUE(asked.empty());

  user.AccountList[2].Secret = true;
  TLedgerWindowLogic& none = Logic();
  none.Open(false);
  EXPECT_EQ(none.CurrentTab(), -1);
  EXPECT_EQ(none.Caption(), kLedgerCaption);
  EXPECT_EQ(none.Rows().Count(), 1);
}

TEST_F(LedgerWindowLogicTest, AWrongPasswordOnASecretTabLeavesThePreviousAccount) {
  const std::int32_t giro = Book(kGiro, Day(1, 1, 1996), 1.0);
  const std::int32_t secret = Book(kSecret, Day(1, 1, 1996), 2.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  passwordRight = false;
  EXPECT_FALSE(l.SelectTab(1));
  EXPECT_EQ(asked, (std::vector<std::int32_t>{kSecret}));
  EXPECT_EQ(l.CurrentAccount(), kGiro);
  EXPECT_EQ(buch->CurrentAccount(), kGiro);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{giro, 0}));

  passwordRight = true;
  EXPECT_TRUE(l.Select(2));  // WM_LEDGERSELECT with the 1-based position
  EXPECT_EQ(l.CurrentAccount(), kSecret);
  EXPECT_EQ(l.Caption(), "Geheimkonto");
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{secret, 0}));
}

TEST_F(LedgerWindowLogicTest, AReloadKeepsTheAccountByNumberWhenTheListIsReordered) {
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ASSERT_TRUE(l.SelectTab(2));
  ASSERT_EQ(l.CurrentAccount(), kCash);
  std::swap(user.AccountList[0], user.AccountList[2]);
  l.Reload();
  EXPECT_EQ(l.CurrentTab(), 0);
  EXPECT_EQ(l.CurrentAccount(), kCash);
  // The account left the list: the first tab.
  user.AccountList[0] = {"Sparbuch", 7, 4, false};
  l.Reload();
  EXPECT_EQ(l.CurrentAccount(), 7);
}

TEST_F(LedgerWindowLogicTest, TheReceivingSideOfATransferCannotBeChangedOrDeleted) {
  std::int32_t receiving = 0;
  const std::int32_t paying = Transfer(kGiro, kCash, Day(4, 4, 1996), 50.0, &receiving);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  LedgerButtons b = l.Buttons(LineOf(paying), 1);
  EXPECT_TRUE(b.remove);
  EXPECT_TRUE(b.change);
  ASSERT_TRUE(l.SelectTab(2));
  b = l.Buttons(LineOf(receiving), 1);
  EXPECT_FALSE(b.remove);
  EXPECT_FALSE(b.change);
}

TEST_F(LedgerWindowLogicTest, TheNewBookingLineAllowsDeletionOnlyAmongSeveralSelectedLines) {
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  const LedgerLine newLine;
  EXPECT_FALSE(l.Buttons(newLine, 1).remove);
  EXPECT_TRUE(l.Buttons(newLine, 2).remove);
  EXPECT_FALSE(l.Buttons(newLine, 2).change);
  // Without the booking dialogs change is never offered.
  const std::int32_t index = Book(kGiro, Day(1, 1, 1996), 1.0);
  TLedgerWindowLogic& bare = Logic(false);
  bare.Open(false);
  EXPECT_FALSE(bare.Buttons(LineOf(index), 1).change);
  EXPECT_FALSE(bare.Buttons(LineOf(index), 1).print);
}

TEST_F(LedgerWindowLogicTest, ADoubleClickOpensTheDialogOfTheBookingsKindAndRefusesSeveralLines) {
  const std::int32_t plain = Book(kGiro, Day(1, 1, 1996), 1.0);
  const std::int32_t correction = Add(kGiro, Day(2, 1, 1996), 5.0, 3);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  EXPECT_EQ(l.Open(LineOf(plain), 1), std::optional<std::int32_t>(plain));
  EXPECT_EQ(l.Open(LineOf(correction), 1), std::optional<std::int32_t>(correction));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].resource, "Neue_Buchung");
  EXPECT_EQ(calls[0].booking, plain);
  EXPECT_EQ(calls[1].resource, "Gummi_Buchung");

  responder.ExpectBox(kUserErrorCaption, kNoChangeInMultipleSelection);
  EXPECT_EQ(l.Open(LineOf(plain), 2), std::nullopt);
  responder.ExpectBox(
      kUserErrorCaption,
      "'In der Mehrfachauswahl können\nSie keine Buchungen ändern\noder kopieren!'");
  EXPECT_TRUE(l.RefuseChange(2));
  EXPECT_FALSE(l.RefuseChange(1));
  dialogResult = platform::IDCANCEL;
  EXPECT_EQ(l.Open(LineOf(plain), 1), std::nullopt);
  EXPECT_EQ(calls.size(), 3u);

  // A damaged kind opens no dialog and says why.
  const std::int32_t damaged = Add(kGiro, Day(3, 1, 1996), 2.0, 9);
  l.Rows().Refill();
  responder.ExpectBox("Fehler", kCorruptKindText);
  EXPECT_EQ(l.Open(LineOf(damaged), 1), std::nullopt);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(LedgerWindowLogicTest, TheBalanceBoxShowsHabenOrSollAndTheAccountInExtendedMode) {
  const std::int32_t plus = Book(kGiro, Day(1, 1, 1996), 1234.5);
  const std::int32_t minus = Book(kGiro, Day(2, 1, 1996), -2000.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  BalanceBox box = l.Balance(LineOf(plus));
  EXPECT_EQ(box.label, "Haben");
  EXPECT_EQ(box.value, "1.234,50");
  EXPECT_FALSE(box.red);
  box = l.Balance(LineOf(minus));
  EXPECT_EQ(box.label, "Soll");
  EXPECT_EQ(box.value, "765,50");
  EXPECT_TRUE(box.red);
  EXPECT_TRUE(l.Balance(LedgerLine{}).value.empty());

  l.EnterExtendedMode(
      std::make_unique<TExtendedSelection>(*buch, DefaultSelection(Day(1, 6, 1996))));
  EXPECT_EQ(l.Caption(), kExtendedCaption);
  box = l.Balance(LineOf(minus));
  EXPECT_EQ(box.label, "Konto:  ");
  EXPECT_EQ(box.value, "Girokonto");
}

TEST_F(LedgerWindowLogicTest, ExtendedModeRefusesNewBookingsAndEndsWithATabClickTellingTheFrame) {
  Book(kGiro, Day(1, 1, 1996), 1.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  l.EnterExtendedMode(
      std::make_unique<TExtendedSelection>(*buch, DefaultSelection(Day(1, 6, 1996))));
  ASSERT_TRUE(l.ExtendedMode());
  responder.ExpectBox(kExtendedCaption, kNoNewBookingInExtendedMode);
  EXPECT_EQ(l.Open(LedgerLine{}, 1), std::nullopt);
  EXPECT_TRUE(calls.empty());
  // The tab shown already: extended mode ends all the same.
  EXPECT_TRUE(l.SelectTab(0));
  EXPECT_FALSE(l.ExtendedMode());
  EXPECT_EQ(selectionsEnded, 1);
  EXPECT_EQ(l.Caption(), "Girokonto");
}

// OverwriteDlg answered step by step: each answer is a button of the dialog.
enum class Press { Yes, No, All, Cancel };

class LedgerDeletionTest : public LedgerWindowLogicTest {
protected:
  void ExpectOverwrite(std::vector<Press> presses, int result) {
    responder.ExpectDialog(kOverwriteResource, result, [this, presses](platform::DialogRequest& r) {
      auto* data = dynamic_cast<OverwriteDialogData*>(r.data);
      ASSERT_NE(data, nullptr);
      for (const Press p : presses) {
        ASSERT_FALSE(data->run.Done());
        shownOrder.push_back(data->run.Current());
        allOffered.push_back(data->run.AllEnabled());
        switch (p) {
          case Press::Yes:
            data->run.Yes();
            break;
          case Press::No:
            data->run.No();
            break;
          case Press::All:
            data->run.All();
            break;
          case Press::Cancel:
            data->run.Cancel();
            break;
        }
      }
    });
  }
  std::vector<std::int32_t> shownOrder;
  std::vector<bool> allOffered;
};

TEST_F(LedgerDeletionTest, YesNoYesOverThreeDeletesTheLastAndTheFirst) {
  const std::int32_t a = Book(kGiro, Day(1, 1, 1996), 100.0);
  const std::int32_t b = Book(kGiro, Day(2, 1, 1996), 20.0);
  const std::int32_t c = Book(kGiro, Day(3, 1, 1996), 3.0);
  const std::int32_t d = Book(kGiro, Day(4, 1, 1996), 0.5);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ExpectOverwrite({Press::Yes, Press::No, Press::Yes}, platform::IDOK);
  // Rows 0 ... 2 and the new-booking line, which is dropped.
  EXPECT_TRUE(l.DeleteSelected({0, 1, 2, 4}, platform::kNoWindow));
  EXPECT_EQ(shownOrder, (std::vector<std::int32_t>{c, b, a}));
  EXPECT_EQ(allOffered, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Exists(a));
  EXPECT_TRUE(Exists(b));
  EXPECT_FALSE(Exists(c));
  // The balances after the deleted bookings are counted anew.
  EXPECT_DOUBLE_EQ(Balance(b), 20.0);
  EXPECT_DOUBLE_EQ(Balance(d), 20.5);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{b, d, 0}));
}

TEST_F(LedgerDeletionTest, AllDeletesTheRestAndCancelKeepsWhatIsLeft) {
  const std::int32_t a = Book(kGiro, Day(1, 1, 1996), 1.0);
  const std::int32_t b = Book(kGiro, Day(2, 1, 1996), 2.0);
  const std::int32_t c = Book(kGiro, Day(3, 1, 1996), 3.0);
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  ExpectOverwrite({Press::No, Press::All}, platform::IDOK);
  EXPECT_TRUE(l.DeleteSelected({0, 1, 2}, platform::kNoWindow));
  EXPECT_TRUE(Exists(c));
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));

  ExpectOverwrite({Press::Cancel}, platform::IDCANCEL);
  EXPECT_FALSE(l.DeleteSelected({0}, platform::kNoWindow));
  EXPECT_TRUE(Exists(c));
}

TEST_F(LedgerDeletionTest, BothSidesOfATransferSelectedAreDeletedOnce) {
  // The extended selection lists both sides; deleting the paying side takes the
  // receiving one with it, which the run then passes over instead of failing on it.
  std::int32_t receiving = 0;
  const std::int32_t paying = Transfer(kGiro, kCash, Day(4, 4, 1996), 50.0, &receiving);
  const std::int32_t cash = Book(kCash, Day(5, 4, 1996), 7.0);
  store::ScopedRuntimeErrorTrap trap;
  TOverwriteRun run(*buch, {receiving, cash, paying});
  ASSERT_EQ(run.Current(), paying);
  run.Yes();
  EXPECT_FALSE(Exists(receiving));
  ASSERT_EQ(run.Current(), cash);
  run.No();
  EXPECT_TRUE(run.Done());
  EXPECT_EQ(run.State(), TOverwriteRun::Outcome::Finished);
  EXPECT_EQ(run.Deleted(), 1);
  EXPECT_DOUBLE_EQ(Balance(cash), 7.0);
}

TEST_F(LedgerDeletionTest, AnUnreadableLineEndsTheProgramWithError300) {
  TLedgerWindowLogic& l = Logic();
  l.Open(false);
  store::ScopedRuntimeErrorTrap trap;
  try {
    SelectedBookings(l.Rows(), {5});
    FAIL() << "no run-time error";
  } catch (const store::RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), kRuntimeLineUnreadable);
  }
}

}  // namespace
}  // namespace ledger

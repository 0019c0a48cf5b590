#include "ledger/printing/print_bookings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payments/fake_printer.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "safety/login.h"
#include "store/account.h"
#include "store/booking_fixture.h"
#include "support/counting_beeper.h"
#include "support/golden_file.h"
#include "support/scripted_responder.h"

namespace ledger {
namespace {

constexpr std::int32_t kGiro = 0;
constexpr std::int32_t kCash = 1;
constexpr std::int32_t kSecret = 2;
constexpr std::int32_t kUnlisted = 3;

// Three accounts in the account list (the third secret), and an account number that is
// in no list.
class PrintBookingsTest : public storetest::BookingTest {
protected:
  PrintBookingsTest() : m_today(base::TDate{24, 12, 1996}) {
    m_savedUser = safety::CurrentUserRecord();
    safety::UserRecord& user = safety::CurrentUserRecord();
    user.OwnerName = "Erika Mustermann";
    user.OwnerAddress = "Heidestraße 17, 51147 Köln";
    user.AccountCount = 3;
    user.AccountList[0] = {"Girokonto Sparkasse", kGiro, 1, false};
    user.AccountList[1] = {"Bargeld", kCash, 2, false};
    user.AccountList[2] = {"Geheim", kSecret, 3, true};
    for (store::AccountKind kind :
         {store::AccountKind::Current, store::AccountKind::Cash, store::AccountKind::Secret}) {
      m_accounts.AddAccount(store::NewAccount(kind));
    }
    m_system.ChooseLaser();
  }
  ~PrintBookingsTest() override {
    safety::CurrentUserRecord() = m_savedUser;
    platform::UnpinTime();
  }

  StatementSources Sources() {
    return StatementSources{buch.get(), &safety::CurrentUserRecord(), &m_accounts,
                            &payments::Printer()};
  }

  // A booking as the dialogs store it: category, recipient and text as given.
  std::int32_t Book(std::int32_t account, base::TDate date, double amount, std::string category,
                    std::string recipient = {}, std::string text = {}) {
    const std::int32_t index = Add(account, date, amount);
    store::TBuchRecord b = Read(index);
    b.KATNAME = std::move(category);
    b.EMPFNAME = std::move(recipient);
    b.BUCHTEXT = std::move(text);
    EXPECT_TRUE(buch->Update(b));
    return index;
  }

  StatementResult Print(std::vector<std::int32_t> accounts, base::TDate from, base::TDate to) {
    StatementChoice choice;
    choice.accounts = std::move(accounts);
    choice.from = from;
    choice.to = to;
    return PrintStatement(Sources(), choice, platform::kNoWindow);
  }

  const std::vector<std::string>& Lines() const { return m_system.dc.Lines(); }
  bool Has(const std::string& line) const {
    return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
  }
  // The TextOut lines whose text is `text`.
  std::vector<std::string> TextLines(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines()) {
      if (line.starts_with("TextOut ") && line.ends_with(" \"" + text + "\""))
        found.push_back(line);
    }
    return found;
  }
  // The y of the single TextOut of `text`.
  int YOf(const std::string& text) const {
    const std::vector<std::string> found = TextLines(text);
    EXPECT_EQ(found.size(), 1u) << text;
    if (found.empty()) return -1;
    const std::string& line = found.front();
    const std::size_t comma = line.find(',');
    return std::stoi(line.substr(comma + 1));
  }

  platform::ScopedToday m_today;
  testsupport::CountingBeeper m_beeps;
  paymentstest::FakePrinterSystem m_system;
  store::AccountCollection m_accounts;
  safety::UserRecord m_savedUser;
};

TEST_F(PrintBookingsTest, ATwoPageStatementRecording) {
  for (int i = 0; i < 26; ++i) {
    const std::int32_t account = i % 3 == 2 ? kCash : kGiro;
    Book(account, Day(1 + i, 3, 1996), i % 2 ? -(10.0 * i + 0.5) : 1234.56 * i,
         i % 2 ? "Lebensmittel" : "Gehalt", i % 4 == 1 ? "Supermarkt Meier" : "",
         i % 5 == 0 ? "Buchung " + std::to_string(i) : "");
  }
  Book(kGiro, Day(1, 4, 1996), 99.0, "Später");  // outside the range
  Book(kUnlisted, Day(2, 3, 1996), 5.0, "Ohne Konto");
  EXPECT_EQ(Print({kGiro, kCash}, Day(1, 3, 1996), Day(31, 3, 1996)), StatementResult::kPrinted);
  EXPECT_MATCHES_GOLDEN("ledger", "statement_two_pages.draw.golden", m_system.dc.Text());
  EXPECT_TRUE(Has("TextOut 2019,3296 \"Seite: 2\""));
  EXPECT_FALSE(Has("TextOut 2019,3296 \"Seite: 3\""));
  EXPECT_TRUE(TextLines("Später").empty());
  EXPECT_TRUE(TextLines("Ohne Konto").empty());
}

TEST_F(PrintBookingsTest, ARangeWithoutBookingsStartsNoJobAndTheDialogStillCloses) {
  Book(kGiro, Day(1, 3, 1996), 10.0, "Gehalt");
  Book(kCash, Day(5, 3, 1996), 10.0, "Gehalt");
  testsupport::ScriptedResponder responder;
  TPrintBookingsLogic logic(Sources());
  EXPECT_TRUE(logic.Ok(false, {0}, Day(2, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(logic.LastResult(), StatementResult::kNothingToPrint);
  EXPECT_TRUE(Lines().empty()) << "no StartDoc";
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(PrintBookingsTest, AllAccountsWithARefusedSecretAccountPrintsTheOthers) {
  Book(kGiro, Day(1, 3, 1996), 10.0, "Giro-Kategorie");
  Book(kCash, Day(2, 3, 1996), 20.0, "Bargeld-Kategorie");
  Book(kSecret, Day(3, 3, 1996), 30.0, "Geheime Kategorie");
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("KtoPass_Dlg", platform::IDCANCEL);
  TPrintBookingsLogic logic(Sources());
  EXPECT_TRUE(logic.Ok(true, {}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(logic.LastResult(), StatementResult::kPrinted);
  EXPECT_EQ(responder.PendingSteps(), 0u) << "exactly one password question";
  EXPECT_EQ(TextLines("Giro-Kategorie").size(), 1u);
  EXPECT_EQ(TextLines("Bargeld-Kategorie").size(), 1u);
  EXPECT_TRUE(TextLines("Geheime Kategorie").empty());

  m_system.dc.Clear();
  responder.ExpectDialog("KtoPass_Dlg", platform::IDOK);
  EXPECT_TRUE(logic.Ok(false, {2}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(TextLines("Geheime Kategorie").size(), 1u) << "an accepted password prints it";
  EXPECT_EQ(TextLines("Geheim").size(), 1u);
}

TEST_F(PrintBookingsTest, NoAccountChosenBeepsAndKeepsTheDialogOpen) {
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(kNoAccountCaption, kNoAccountText);
  TPrintBookingsLogic logic(Sources());
  EXPECT_EQ(logic.AccountLines(),
            (std::vector<std::string>{"Girokonto Sparkasse", "Bargeld", "Geheim"}));
  EXPECT_FALSE(logic.Ok(false, {}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(m_beeps.Count(), 1);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
  EXPECT_TRUE(responder.Last().taskModal);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PrintBookingsTest, ASplitPrintsOnlyItsMainBookingWithTheTotal) {
  const std::int32_t main = Book(kGiro, Day(4, 3, 1996), -100.0, "Splitbuchung");
  AddPart(main, -60.0);
  AddPart(main, -40.0);
  ASSERT_EQ(Print({kGiro}, Day(1, 3, 1996), Day(31, 3, 1996)), StatementResult::kPrinted);
  EXPECT_EQ(TextLines("100,00").size(), 2u) << "the amount and the balance";
  EXPECT_TRUE(TextLines("60,00").empty());
  EXPECT_TRUE(TextLines("40,00").empty());
  EXPECT_EQ(TextLines("04.03.1996").size(), 1u);
  EXPECT_EQ(TextLines("S").size(), 2u);
}

TEST_F(PrintBookingsTest, ATransferPrintsOnEachSidesAccountWithThatSidesAmount) {
  const std::int32_t from = Book(kGiro, Day(6, 3, 1996), -250.0, "Umbuchung", "", "an Bargeld");
  const std::int32_t to = Book(kCash, Day(6, 3, 1996), 250.0, "Umbuchung", "", "von Giro");
  store::TBuchRecord a = Read(from);
  store::TBuchRecord b = Read(to);
  a.GEGENUEBER = to;
  b.GEGENUEBER = from;
  ASSERT_TRUE(buch->Update(a));
  ASSERT_TRUE(buch->Update(b));
  ASSERT_EQ(Print({kGiro, kCash}, Day(6, 3, 1996), Day(6, 3, 1996)), StatementResult::kPrinted);
  EXPECT_EQ(TextLines("Umbuchung").size(), 2u);
  EXPECT_EQ(TextLines("Girokonto Sparkasse").size(), 1u);
  EXPECT_EQ(TextLines("Bargeld").size(), 1u);
  EXPECT_EQ(TextLines("S").size(), 2u) << "Giro's amount and balance are debits";
  EXPECT_EQ(TextLines("H").size(), 2u) << "the cash side's are credits";

  m_system.dc.Clear();
  ASSERT_EQ(Print({kCash}, Day(6, 3, 1996), Day(6, 3, 1996)), StatementResult::kPrinted);
  EXPECT_EQ(TextLines("von Giro").size(), 1u);
  EXPECT_TRUE(TextLines("an Bargeld").empty());
}

TEST_F(PrintBookingsTest, ABookingWithoutRecipientAndTextTakesTwoLinesAndTheEmptyLine) {
  Book(kGiro, Day(1, 3, 1996), 1.0, "Erste", "", "");
  Book(kGiro, Day(2, 3, 1996), 2.0, "Zweite", "Empfänger", "Text");
  Book(kGiro, Day(3, 3, 1996), 3.0, "Dritte");
  ASSERT_EQ(Print({kGiro}, Day(1, 3, 1996), Day(31, 3, 1996)), StatementResult::kPrinted);
  const int line = payments::Printer().MmToDeviceY(4);
  ASSERT_GT(line, 0);
  EXPECT_EQ(YOf("Erste") - YOf("01.03.1996"), line);
  EXPECT_EQ(YOf("02.03.1996") - YOf("01.03.1996"), 3 * line);
  EXPECT_EQ(YOf("Empfänger") - YOf("02.03.1996"), 2 * line);
  EXPECT_EQ(YOf("03.03.1996") - YOf("02.03.1996"), 5 * line);
  EXPECT_EQ(YOf("01.03.1996"), YOf("Datum") + line) << "one line below the headings";
}

TEST_F(PrintBookingsTest, APageThatFailsEndsTheJobAndTellsTheUser) {
  for (int i = 0; i < 30; ++i) Book(kGiro, Day(1 + i % 28, 3, 1996), 1.0, "Viele", "E", "T");
  m_system.failPage = 1;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(kStatementFailureCaption, StatementFailureText(StatementResult::kFailed));
  TPrintBookingsLogic logic(Sources());
  EXPECT_TRUE(logic.Ok(false, {0}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(logic.LastResult(), StatementResult::kFailed);
  EXPECT_TRUE(Has("AbortDoc"));
  EXPECT_FALSE(Has("EndDoc"));
  EXPECT_EQ(payments::Printer().Dc(), nullptr);

  m_system.reachable = false;
  payments::Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  responder.ExpectBox(kStatementFailureCaption, StatementFailureText(StatementResult::kNoPrinter));
  EXPECT_TRUE(logic.Ok(false, {0}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(logic.LastResult(), StatementResult::kNoPrinter);

  // A document the printer does not start (no PDF file chosen) has been told by the
  // printer, if at all: no second message.
  m_system.reachable = true;
  m_system.startFails = true;
  payments::Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  responder.ClearShown();
  EXPECT_TRUE(logic.Ok(false, {0}, Day(1, 3, 1996), Day(31, 3, 1996), platform::kNoWindow));
  EXPECT_EQ(logic.LastResult(), StatementResult::kNotStarted);
  EXPECT_TRUE(responder.Shown().empty());
}

TEST_F(PrintBookingsTest, AnExtendedSelectionPrintsExactlyItsBookings) {
  Book(kGiro, Day(1, 3, 1996), 1.0, "Erste");
  Book(kCash, Day(2, 3, 1996), 2.0, "Zweite");
  Book(kGiro, Day(3, 3, 1996), 3.0, "Dritte");
  // A stand-in for the ledger's selection: the giro account's main bookings by date.
  store::TRangeCursor* view = buch->MainByDate();
  ASSERT_NE(view, nullptr);
  store::TBuchRecord key = store::TBookingStore::NewBooking();
  key.KONTO = kGiro;
  view->SetKeyFieldCount(2);
  view->SetKey(key);
  testsupport::ScriptedResponder responder;
  EXPECT_EQ(PrintBookings(Sources(), platform::kNoWindow, view), platform::IDOK);
  EXPECT_EQ(TextLines("Erste").size(), 1u);
  EXPECT_EQ(TextLines("Dritte").size(), 1u);
  EXPECT_TRUE(TextLines("Zweite").empty());
  EXPECT_TRUE(responder.Shown().empty());
}

}  // namespace
}  // namespace ledger

#include "ledger/bookings/form.h"

#include <gtest/gtest.h>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/checks.h"
#include "ledger/bookings/storing.h"
#include "platform/window_messages.h"
#include "store/account.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

namespace id = ledger::booking_id;
using ledger::AmountType;
using ledger::BookingForm;
using ledger::CategoryChoice;
using ledger::CategoryRef;
using ledger::Execution;

const CategoryRef kFood{7, "Lebensmittel", "0107", 0};
const CategoryRef kDoctor{9, "Arzt", "0301", 1};

class BookingFormTest : public BookingStoreTest {
protected:
  BookingFormTest() {
    giro.Name = "Giro";
    giro.TransferPrint = true;
  }
  // The fields of a new expense of 100,00 dated today.
  testsupport::MapFields Filled(const std::string& amount = "100,00") {
    testsupport::MapFields f;
    f.texts[id::kAmount] = amount;
    f.texts[id::kDate] = "10.04.1995";
    return f;
  }
  static void Choose(BookingForm& form, const CategoryRef& c, double amount, bool partial) {
    form.ApplyCategoryChoice(CategoryChoice{c, amount, partial, false});
  }
  store::Account giro;
};

TEST_F(BookingFormTest, NewExpenseOpensWithTodayAndNoCategory) {
  BookingForm form(1, &giro, nullptr, false);
  EXPECT_EQ(form.Caption(), "Neue Buchung - [Giro]");
  const auto texts = form.InitialTexts();
  EXPECT_EQ(texts.at(id::kDate), "10.04.1995");
  EXPECT_EQ(texts.at(id::kMonths), "1");
  EXPECT_EQ(texts.at(id::kRecipientText), "< unbenannt >");
  EXPECT_EQ(texts.at(id::kDeadlinesText), "< keine Fristen >");
  EXPECT_EQ(form.Type(), AmountType::kExpense);
  EXPECT_EQ(form.Action(), Execution::kManual);
  const auto on = form.EnabledControls();
  EXPECT_FALSE(on.at(id::kMonths));
  EXPECT_FALSE(on.at(id::kDatexJ));
  EXPECT_TRUE(on.at(id::kTransferPrint));
}

TEST_F(BookingFormTest, TypeRadiosEnableTheirControlsAndResetTheExecution) {
  BookingForm form(1, &giro, nullptr, false);
  form.SetAction(Execution::kTransferPrint);
  form.SetType(AmountType::kIncome);
  EXPECT_EQ(form.Action(), Execution::kManual);
  auto on = form.EnabledControls();
  EXPECT_TRUE(on.at(id::kCategoryButton));
  EXPECT_FALSE(on.at(id::kRecipientButton));
  EXPECT_FALSE(on.at(id::kTransferPrint));
  form.SetType(AmountType::kTransfer);
  on = form.EnabledControls();
  EXPECT_TRUE(on.at(id::kRecipientButton));
  EXPECT_FALSE(on.at(id::kCategoryButton));
  EXPECT_FALSE(on.at(id::kDeadlinesButton));
  EXPECT_FALSE(on.at(id::kSplitList));
}

TEST_F(BookingFormTest, SplitPartsMustAddUpToTheAmount) {
  BookingForm form(1, &giro, nullptr, false);
  Choose(form, kFood, 30.0, true);
  Choose(form, kDoctor, 69.99, true);
  EXPECT_EQ(form.CategoryText(), "Gesplittete Buchung");
  ASSERT_EQ(form.ListLines().size(), 2u);
  EXPECT_EQ(form.ListLines()[0], "             30,00    Lebensmittel");
  auto fields = Filled();
  fields.texts[id::kText] = "Einkauf";
  ledger::BookingEntry entry;
  {
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Gesplittete Buchung",
                        "'Summe der Teilbuchungen stimmt nicht mit dem Gesamtbetrag überein!'");
    EXPECT_FALSE(form.Ok(fields, entry));
  }
  // Again: the list is replaced after the overwrite question's ok.
  ASSERT_TRUE(form.NeedsOverwriteQuestion());
  form.BeginCategoryChoice(true);
  Choose(form, kFood, 30.0, true);
  Choose(form, kDoctor, 70.0, true);
  EXPECT_EQ(form.ListLines().size(), 2u);
  ASSERT_TRUE(form.Ok(fields, entry));
  ASSERT_EQ(entry.Splits.size(), 2u);
  EXPECT_DOUBLE_EQ(entry.Splits[1].Amount, 70.0);
}

TEST_F(BookingFormTest, SplitWithoutTextAsksForOne) {
  BookingForm form(1, &giro, nullptr, false);
  Choose(form, kFood, 30.0, true);
  Choose(form, kDoctor, 70.0, true);
  auto fields = Filled();
  ledger::BookingEntry entry;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Buchungstext", ledger::kSplitTextQuestion, platform::IDYES);
  EXPECT_FALSE(form.Ok(fields, entry));
  EXPECT_EQ(fields.focused, id::kText);
  responder.ExpectBox("Buchungstext", ledger::kSplitTextQuestion, platform::IDNO);
  EXPECT_TRUE(form.Ok(fields, entry));
}

TEST_F(BookingFormTest, TransferPrintNeedsARecipientAndAsksForAText) {
  BookingForm form(1, &giro, nullptr, false);
  Choose(form, kFood, 100.0, false);
  form.SetAction(Execution::kTransferPrint);
  auto fields = Filled();
  ledger::BookingEntry entry;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Falsche Eingabe",
                      "'Bei Überweisungen\nvia Datex-J oder Überweisungsdruck\nmüssen Sie einen "
                      "Empfänger angeben!'");
  EXPECT_FALSE(form.Ok(fields, entry));

  ledger::Recipient to;
  to.Id = 4;
  to.Name = "Stadtwerke";
  form.SetRecipient(to);
  responder.ExpectBox("Buchungstext",
                      "'Bei Überweisungsdruck\nsollten Sie einen Buchungstext angeben!\nText "
                      "eingeben?'",
                      platform::IDYES);
  EXPECT_FALSE(form.Ok(fields, entry));
  responder.ExpectBox("Buchungstext", ledger::kPrintTextQuestion, platform::IDNO);
  ASSERT_TRUE(form.Ok(fields, entry));
  EXPECT_EQ(entry.Action, Execution::kTransferPrint);
  EXPECT_EQ(entry.To.Id, 4);
}

TEST_F(BookingFormTest, FieldChecksInTheirOrder) {
  struct Case {
    const char* what;
    AmountType type;
    bool category;
    const char* months;
    const char* caption;
    const char* text;
    int focus;
  };
  const Case cases[] = {
      {"transfer without recipient", AmountType::kTransfer, false, nullptr, "Falsche Eingabe",
       ledger::kTransferNeedsRecipientText, id::kRecipientButton},
      {"13 months", AmountType::kExpense, true, "13", "Fehler",
       "Wert kleiner oder gleich 12 erwartet!", id::kMonths},
      {"negative months", AmountType::kExpense, true, "-1", "Fehler",
       "Negative Zahlangabe unzulässig", id::kMonths},
      {"no category", AmountType::kExpense, false, nullptr, "Falsche Eingabe",
       ledger::kNoCategoryText, id::kCategoryButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookingForm form(1, &giro, nullptr, false);
    form.SetType(c.type);
    if (c.category) Choose(form, kFood, 100.0, false);
    auto fields = Filled();
    if (c.months != nullptr) {
      form.SetRecurring(true);
      fields.texts[id::kMonths] = c.months;
    }
    testsupport::ScriptedResponder responder;
    responder.ExpectBox(c.caption, c.text);
    ledger::BookingEntry entry;
    EXPECT_FALSE(form.Ok(fields, entry));
    EXPECT_EQ(fields.focused, c.focus);
  }
}

TEST_F(BookingFormTest, RecurringEndTakesTheBookingsDay) {
  BookingForm form(1, &giro, nullptr, false);
  Choose(form, kFood, 100.0, false);
  form.SetRecurring(true);
  auto fields = Filled();
  fields.texts[id::kDate] = "31.01.1995";
  fields.texts[id::kMonths] = "1";
  fields.texts[id::kEndDate] = "1.4.95";
  ledger::BookingEntry entry;
  ASSERT_TRUE(form.Ok(fields, entry));
  EXPECT_EQ(entry.Period, 1);
  EXPECT_EQ(entry.End, Day(30, 4, 1995));
}

TEST_F(BookingFormTest, ChangingASplitListsItsPartsAndReplacesThemByPosition) {
  auto e = Simple(1, kToday, 100.0);
  e.Text = "Einkauf";
  e.Splits = {{kFood, 30.0}, {kDoctor, 70.0}};
  const auto stored = ledger::StoreBooking(*context, e);
  const store::TBuchRecord parent = Read(stored.Index);

  BookingForm form(1, &giro, &parent, false);
  form.Load(*context);
  EXPECT_EQ(form.Caption(), "Buchung ändern - [Giro]");
  EXPECT_EQ(form.CategoryText(), "Gesplittete Buchung");
  ASSERT_EQ(form.Splits().size(), 2u);
  EXPECT_EQ(form.ListLines()[1], "             70,00    Arzt");

  // One new single category takes the first place; the old second part is dropped at ok.
  form.BeginCategoryChoice(true);
  Choose(form, kDoctor, 100.0, false);
  auto fields = Filled();
  fields.texts[id::kText] = "Einkauf";
  ledger::BookingEntry entry;
  ASSERT_TRUE(form.Ok(fields, entry));
  ASSERT_EQ(entry.Splits.size(), 1u);
  EXPECT_EQ(entry.Splits[0].Category.Name, "Arzt");
  ledger::StoreBooking(*context, entry);
  EXPECT_EQ(Read(stored.Index).BUCHTYPE, 0);
  EXPECT_TRUE(Parts(stored.Index).empty());
  EXPECT_DOUBLE_EQ(Balance(stored.Index), -100.0);
}

TEST_F(BookingFormTest, ReceivingSideOfATransferCannotBeEdited) {
  const auto t = ledger::StoreBooking(*context, Transfer(1, 2, kToday, 50.0));
  const store::TBuchRecord receiving = Read(t.CounterIndex);
  BookingForm form(2, &giro, &receiving, false);
  EXPECT_TRUE(form.ReadOnly());
  for (const auto& [control, enabled] : form.EnabledControls()) {
    EXPECT_FALSE(enabled) << "control " << control;
  }
  const store::TBuchRecord paying = Read(t.Index);
  EXPECT_FALSE(BookingForm(1, &giro, &paying, false).ReadOnly());
}

TEST(ValidateBookingEntryTest, RefusesWhatTheDialogRefuses) {
  const auto base = [] {
    ledger::BookingEntry e;
    e.Account = 1;
    e.Date = kToday;
    e.Amount = 100.0;
    e.Splits = {{kFood, 100.0}};
    return e;
  };
  struct Case {
    const char* what;
    std::function<void(ledger::BookingEntry&)> change;
    const char* text;  // nullptr: accepted
  };
  const Case cases[] = {
      {"plain expense", [](auto&) {}, nullptr},
      {"transfer without recipient",
       [](auto& e) {
         e.Type = AmountType::kTransfer;
         e.Splits.clear();
       },
       ledger::kTransferNeedsRecipientText},
      {"a million", [](auto& e) { e.Amount = 1000000.0; },
       "Positiver Wert kleiner als 1.000.000,00 erwartet!"},
      {"13 months", [](auto& e) { e.Period = 13; }, "Wert kleiner oder gleich 12 erwartet!"},
      {"no category", [](auto& e) { e.Splits.clear(); }, ledger::kNoCategoryText},
      {"30 + 69,99",
       [](auto& e) {
         e.Splits = {{kFood, 30.0}, {kDoctor, 69.99}};
       },
       ledger::kSplitSumText},
      {"30 + 70",
       [](auto& e) {
         e.Splits = {{kFood, 30.0}, {kDoctor, 70.0}};
       },
       nullptr},
      {"print without recipient", [](auto& e) { e.Action = Execution::kTransferPrint; },
       ledger::kPaymentNeedsRecipientText},
      {"change of a receiving side",
       [](auto& e) {
         store::TBuchRecord receiving;
         receiving.BETRAGTYPE = 2;
         e.Mode = ledger::BookingMode::kChange;
         e.Edited = receiving;
       },
       ledger::kReceivingSideText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ledger::BookingEntry e = base();
    c.change(e);
    const auto problem = ledger::ValidateBookingEntry(e);
    if (c.text == nullptr) {
      EXPECT_FALSE(problem.has_value());
    } else {
      ASSERT_TRUE(problem.has_value());
      EXPECT_EQ(problem->Text, c.text);
    }
  }
}

}  // namespace
}  // namespace ledgertest

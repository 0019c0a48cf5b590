#include "ledger/window/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/window/ledger_fixture.h"
#include "ledger/window/rows.h"
#include "platform/clock.h"
#include "store/booking_range.h"
#include "support/counting_beeper.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"

namespace ledger {
namespace {

using ledgertest::kCash;
using ledgertest::kGiro;
using ledgertest::kSecret;

// Six bookings that each differ from the others in one field the filter looks at.
class ExtendedSelectionTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    rent = Categorised(kGiro, Day(3, 2, 1996), -900.0, "AACA", "Miete");
    food = Categorised(kGiro, Day(5, 2, 1996), -45.5, "AABA", "Lebensmittel");
    salary = Categorised(kCash, Day(1, 3, 1996), 3100.0, "AAAA", "Lohn und Gehalt");
    secret = Categorised(kSecret, Day(2, 3, 1996), 10.0, "AAAC", "Sonstige Einnahmen");
    lastYear = Categorised(kGiro, Day(31, 12, 1995), -1.0, "AABA", "Lebensmittel");
    split = Categorised(kGiro, Day(7, 2, 1996), -60.0, "", "Gesplittete Buchung");
    AddPart(split, -25.0);
    AddPart(split, -35.0);
    store::TBuchRecord b = Read(split);
    b.BUCHTYPE = 1;
    ASSERT_TRUE(buch->Update(b));
    b = Read(rent);
    b.PERIODE = 1;  // a standing order
    b.AKTION = 3;   // "Überweisungsdruck"
    ASSERT_TRUE(buch->Update(b));
  }

  std::int32_t Categorised(std::int32_t account, base::TDate date, double amount, std::string code,
                           std::string name) {
    const std::int32_t index = Book(account, date, amount, name);
    store::TBuchRecord b = Read(index);
    b.KATEGORIE = std::move(code);
    EXPECT_TRUE(buch->Update(b));
    return index;
  }

  std::vector<std::int32_t> Selected(const SelectionChoice& choice) {
    TExtendedSelection selection(*buch, choice, SecretAccounts(user));
    TLedgerRows rows(*buch);
    rows.ShowSelection(selection.View());
    std::vector<std::int32_t> shown;
    for (int row = 0; row < rows.BookingCount(); ++row) {
      LedgerLine line;
      EXPECT_TRUE(rows.Line(row, line));
      shown.push_back(line.index);
    }
    return shown;
  }

  std::int32_t rent = 0, food = 0, salary = 0, secret = 0, lastYear = 0, split = 0;
};

TEST_F(ExtendedSelectionTest, EachChoiceNarrowsTheBookingsOfAllAccountsInDateOrder) {
  const SelectionChoice year = DefaultSelection(Day(15, 6, 1996));
  struct Case {
    const char* name;
    SelectionChoice choice;
    std::vector<std::int32_t> expected;
  };
  std::vector<Case> cases;
  cases.push_back({"the defaults: the year, every account but the secret one",
                   year,
                   {rent, food, split, salary}});
  SelectionChoice c = year;
  c.categoryCode = "AAB";  // "Lebenshaltung" and its sons
  cases.push_back({"a category with its branch", c, {food}});
  c = year;
  c.account = kCash;
  cases.push_back({"one account", c, {salary}});
  c = year;
  c.minAmount = -50.0;
  cases.push_back({"Betrag ab", c, {food, salary}});
  c = year;
  c.execution = 3;
  cases.push_back({"one execution", c, {rent}});
  c = year;
  c.onlyRecurring = true;
  cases.push_back({"standing orders only", c, {rent}});
  c = year;
  c.onlySplit = true;
  cases.push_back({"split bookings only, without their parts", c, {split}});
  c = year;
  c.from = Day(1, 1, 1995);
  c.to = Day(4, 2, 1996);
  cases.push_back({"another period", c, {lastYear, rent}});
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    EXPECT_EQ(Selected(one.choice), one.expected);
  }
}

TEST_F(ExtendedSelectionTest, TheDialogsFieldsAreReadWithTheirDefaultsAndLimits) {
  testsupport::CountingBeeper beeps;
  testsupport::ScriptedResponder responder;
  testsupport::MapFields fields;
  fields.texts = {{selection_ids::kFrom, "01.02.1996"},
                  {selection_ids::kTo, "29.02.1996"},
                  {selection_ids::kMinAmount, ""}};
  SelectionChoice choice;
  ASSERT_TRUE(ReadSelectionFields(fields, choice));
  EXPECT_EQ(choice.from, Day(1, 2, 1996));
  EXPECT_EQ(choice.to, Day(29, 2, 1996));
  EXPECT_DOUBLE_EQ(choice.minAmount, kDefaultMinAmount);

  fields.texts[selection_ids::kMinAmount] = "1.000.000";
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(ReadSelectionFields(fields, choice));
  EXPECT_EQ(fields.focused, selection_ids::kMinAmount);

  fields.texts[selection_ids::kMinAmount] = "-12,50";
  fields.texts[selection_ids::kTo] = "";
  responder.Answer(platform::IDOK);
  EXPECT_FALSE(ReadSelectionFields(fields, choice));
  EXPECT_EQ(fields.focused, selection_ids::kTo);
}

}  // namespace
}  // namespace ledger

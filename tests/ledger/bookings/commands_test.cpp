#include "ledger/bookings/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/account.h"
#include "store/account_collection.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

class FakeLedger : public ledger::LedgerBookingSource {
public:
  FakeLedger() { ledger::SetLedgerBookingSource(this); }
  ~FakeLedger() override { ledger::SetLedgerBookingSource(nullptr); }
  std::int32_t CurrentAccount() const override { return 3; }
  int SelectedCount() const override { return selected; }
  bool SelectedBooking(store::TBuchRecord& b) const override {
    if (!hasBooking) return false;
    b = booking;
    return true;
  }
  int selected = 1;
  bool hasBooking = true;
  store::TBuchRecord booking;
};

struct DialogRun {
  std::string resource;
  std::int32_t account;
  bool copy;
};

TEST(BookingCommandsTest, TwoSelectedShowMessage604AndOpenNothing) {
  FakeLedger ledger;
  ledger.selected = 2;
  std::vector<DialogRun> runs;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Benutzerfehler",
                      "'In der Mehrfachauswahl können\nSie keine Buchungen ändern\noder "
                      "kopieren!'");
  EXPECT_EQ(ledger::ChangeOrCopySelectedBooking(
                false,
                [&](const char* r, std::int32_t a, const store::TBuchRecord*, bool c) {
                  runs.push_back({r, a, c});
                  return 1;
                }),
            0);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);
}

TEST(BookingCommandsTest, TheBookingKindPicksTheDialog) {
  FakeLedger ledger;
  ledger.booking.KONTO = 2;
  const struct {
    std::uint8_t kind;
    const char* resource;
  } cases[] = {{0, "Neue_Buchung"},
               {1, "Neue_Buchung"},
               {2, "Neue_Buchung"},
               {3, "Gummi_Buchung"},
               {4, "Gesch_Buchung"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ledger.booking.BUCHTYPE = c.kind;
    std::vector<DialogRun> runs;
    const int result = ledger::ChangeOrCopySelectedBooking(
        true, [&](const char* r, std::int32_t a, const store::TBuchRecord* b, bool copy) {
          EXPECT_EQ(b->BUCHTYPE, c.kind);
          runs.push_back({r, a, copy});
          return 2;
        });
    EXPECT_EQ(result, 2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].resource, c.resource);
    EXPECT_EQ(runs[0].account, 2);
    EXPECT_TRUE(runs[0].copy);
  }
}

TEST(BookingCommandsTest, ADamagedKindOrNoBookingOpensNothing) {
  FakeLedger ledger;
  int runs = 0;
  const auto run = [&](const char*, std::int32_t, const store::TBuchRecord*, bool) {
    return ++runs;
  };
  ledger.booking.BUCHTYPE = 9;
  {
    testsupport::ScriptedResponder responder;
    responder.ExpectBox("Fehler", ledger::kCorruptKindText);
    EXPECT_EQ(ledger::ChangeOrCopySelectedBooking(false, run), 0);
  }
  ledger.hasBooking = false;
  EXPECT_EQ(ledger::ChangeOrCopySelectedBooking(false, run), 0);
  EXPECT_EQ(runs, 0);
}

TEST(BookingCommandsTest, NewBookingsGoToTheLedgersAccountOrTheFirstOne) {
  store::AccountCollection accounts;
  accounts.AddAccount(store::NewAccount(store::AccountKind::Deleted));
  accounts.AddAccount(store::NewAccount(store::AccountKind::Current));
  EXPECT_EQ(ledger::AccountForNewBooking(accounts), 1);
  FakeLedger ledger;
  EXPECT_EQ(ledger::AccountForNewBooking(accounts), 3);
}

}  // namespace
}  // namespace ledgertest

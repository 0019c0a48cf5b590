#pragma once

// Fixtures of the account tests: a page view over maps, and a fresh data directory with
// BUCH, KAT (holding the categories the account defaults name), KONTO.DAT with the cash
// account, an agenda and an account list, wired as the program wires them.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "ledger/accounts/field_view.h"
#include "ledger/accounts/store.h"
#include "safety/credential_settings.h"
#include "safety/safety_types.h"
#include "safety/user_record.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/db_cursor.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "store/store_fixture.h"
#include "store/trans_coll.h"
#include "support/cheap_credentials.h"
#include "support/counting_beeper.h"
#include "support/temp_data_dir.h"

namespace ledgertest {

// The pages' field view with the moves of a user.
class MapPageView : public ledger::TAccountFieldView {
public:
  bool Enabled(int id) const { return IsEnabled(id); }
  bool Shown(int id) const { return IsShown(id); }
  // A click on a radio button: it becomes the checked one of its group.
  void Click(int first, int last, int id) { CheckRadio(first, last, id); }
  void Type(int id, const std::string& text) { SetFieldText(id, text); }
};

inline base::TDate Day(int day, int month, int year) {
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

struct Category {
  std::int32_t index;
  const char* code;
  const char* name;
};

// The categories the account defaults and the fallback name.
inline const std::vector<Category> kDeliveredCategories = {
    {2, "AA", "Allgemein"},
    {25, "AAEC", "Habenzinsen"},
    {28, "AAGA", "Gebühren"},
    {29, "AAGB", "Sollzinsen"},
};

class AccountDataTest : public storetest::SessionTest {
protected:
  AccountDataTest() : credentials(testsupport::CheapCredentialSettings()) {
    base::TStreamRegistry& registry = base::StreamRegistry();
    safety::RegisterSafetyTypes(registry);
    calculators::RegisterExemptionOrderTypes(registry);
    store::RegisterAccountTypes(registry);
    store::RegisterAgendaTypes(registry);
  }

  void SetUp() override {
    SessionTest::SetUp();
    Create(store::TTableId::kBuch);
    Create(store::TTableId::kKat);
    Create(store::TTableId::kFrist);
    AddCategories(kDeliveredCategories);
    buch = std::make_unique<store::TBookingStore>(session);
    buch->SetAgenda(&agenda);
    kat = std::make_unique<store::TKatTable>(session);
    frist = std::make_unique<store::TDbTable>(session, "FRIST");
    store::Account cash = store::NewAccount(store::AccountKind::Cash);
    cash.Name = "Bargeld";
    accounts.AddAccount(cash);
    ASSERT_TRUE(accounts.SaveAccounts());
    user.AccountList[0] = safety::AccountListEntry{"Bargeld", 0, 1, false};
    user.AccountCount = 1;
    data = std::make_unique<ledger::TAccountData>(
        ledger::TAccountData{accounts, agenda, *buch, *frist, Day(15, 2, 1995), &user, [this] {
                               ++userSaves;
                               return true;
                             }});
  }

  void AddCategories(const std::vector<Category>& categories) {
    store::TDbCursor cursor;
    ASSERT_EQ(cursor.Open(session, "KAT"), store::kDbOk);
    for (const Category& c : categories) {
      store::TKatRecord record;
      record.INDEX = c.index;
      record.FATHERINDEX = 1;
      record.ALPHAINDEX = c.code;
      record.NAME = c.name;
      ASSERT_EQ(cursor.Append(record), store::kDbOk);
    }
    cursor.Close();
  }

  // A current account at `bank`, as the pages leave it.
  static store::Account Current(const std::string& name, double accountNo, double bank) {
    store::Account a = store::NewAccount(store::AccountKind::Current);
    a.Name = name;
    a.AccountNo = accountNo;
    a.BankCode = bank;
    a.BankName = "Bank " + std::to_string(static_cast<long long>(bank));
    a.OpeningBalance = 0.0;
    return a;
  }

  std::int32_t AddAccount(const store::Account& account) {
    const ledger::AccountStoreReport report = ledger::StoreNewAccount(*data, account);
    EXPECT_TRUE(report.ok());
    return report.number;
  }

  // An executed booking of `account` with its balance.
  std::int32_t Book(std::int32_t account, base::TDate date, double amount) {
    buch->Acquire();
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    const std::int32_t index = buch->AppendWithNewKey(b);
    EXPECT_NE(index, 0);
    EXPECT_TRUE(buch->RecomputeBalances(index));
    buch->Release();
    return index;
  }

  // A transfer of `amount` from `from` to `to`: two bookings pointing to each other.
  std::pair<std::int32_t, std::int32_t> Transfer(std::int32_t from, std::int32_t to,
                                                 base::TDate date, double amount) {
    buch->Acquire();
    store::TBuchRecord out = store::TBookingStore::NewBooking();
    out.KONTO = from;
    out.DATUM = date;
    out.BETRAG = -amount;
    out.BETRAGTYPE = 2;
    const std::int32_t a = buch->AppendWithNewKey(out);
    store::TBuchRecord in = out;
    in.KONTO = to;
    in.BETRAG = amount;
    in.GEGENUEBER = a;
    const std::int32_t b = buch->AppendWithNewKey(in);
    out.INDEX = a;
    out.GEGENUEBER = b;
    EXPECT_TRUE(buch->Update(out));
    EXPECT_TRUE(buch->RecomputeBalances(a));
    EXPECT_TRUE(buch->RecomputeBalances(b));
    buch->Release();
    return {a, b};
  }

  bool Exists(std::int32_t index) {
    buch->Acquire();
    store::TBuchRecord b;
    const bool found = buch->ReadByKey(index, b);
    buch->Release();
    return found;
  }
  store::TBuchRecord Read(std::int32_t index) {
    buch->Acquire();
    store::TBuchRecord b;
    EXPECT_TRUE(buch->ReadByKey(index, b)) << "booking " << index;
    buch->Release();
    return b;
  }
  double Balance(std::int32_t index) { return Read(index).SOLLHABEN; }

  safety::ScopedCredentials credentials;
  testsupport::CountingBeeper beeps;
  store::AccountCollection accounts;
  store::TransColl agenda;
  safety::UserRecord user;
  int userSaves = 0;
  std::unique_ptr<store::TBookingStore> buch;
  std::unique_ptr<store::TKatTable> kat;
  std::unique_ptr<store::TDbTable> frist;
  std::unique_ptr<ledger::TAccountData> data;
};

}  // namespace ledgertest

#pragma once

// A fresh data directory with the program's tables (BUCH as the booking store), an
// account collection saved as KONTO.DAT, and helpers that add categories with the keys
// given and bookings in a category. The tree's log lines are collected; Tree.Dat is not
// kept unless a test turns the setting on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "categories/category_node_list.h"
#include "categories/tree_log.h"
#include "safety/login.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "support/temp_data_dir.h"

namespace categoriestest {

class ManagerTest : public ::testing::Test {
protected:
  ManagerTest() {
    static const bool registered = [] {
      store::RegisterAccountTypes(base::StreamRegistry());
      categories::RegisterCategoryTypes(base::StreamRegistry());
      return true;
    }();
    (void)registered;
    Open();
    previousSink = categories::SetTreeLogSink([this](std::string_view l) { log.emplace_back(l); });
    safety::CurrentUserRecord().KeepCategoryTree = false;
  }
  ~ManagerTest() override {
    categories::SetTreeLogSink(std::move(previousSink));
    safety::CurrentUserRecord().KeepCategoryTree = false;
  }

  // Starts the data set as the program does (settling what a killed step left).
  void Open() {
    store::TDatabaseOptions options;
    options.directory = dir.Path();
    options.createMissingTables = true;
    options.makeBuchTable = [](store::TDbEngine& session) {
      return std::make_unique<store::TBookingStore>(session);
    };
    store::TStartupReport report;
    database.reset();
    database = store::TDatabase::Start(options, &report);
    ASSERT_NE(database, nullptr) << report.detail;
  }

  store::TKatTable& Kat() { return database->Kat(); }
  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(database->Buch()); }

  // Appends a category; keys are handed out in order, so the n-th call gets INDEX n.
  std::int32_t Add(std::int32_t father, const std::string& code, const std::string& name,
                   std::uint8_t sons = 0, std::uint8_t privat = 1) {
    Kat().Acquire();
    store::TKatRecord r;
    r.FATHERINDEX = father;
    r.ALPHAINDEX = code;
    r.NAME = name;
    r.NUMSONS = sons;
    r.PRIVAT = privat;
    r.STEUERRELEVANT = 0;
    r.BUDGETART = 0;
    r.STEUERSATZ = 0.0;
    r.ZAHLUNGSEITRA = 0.0;
    r.BUDGET = base::EmptyDouble;
    const std::int32_t index = Kat().AppendWithNewKey(r);
    Kat().Release();
    return index;
  }

  std::optional<store::TKatRecord> Category(std::int32_t index) {
    Kat().Acquire();
    store::TKatRecord r;
    const bool found = Kat().ReadByKey(index, r);
    Kat().Release();
    if (!found) return std::nullopt;
    return r;
  }

  // A booking of account 0 in category `index` with `code`; `father` makes it a split part.
  std::int32_t Book(std::int32_t index, const std::string& code, const std::string& name,
                    double amount, std::int32_t father = base::EmptyLong) {
    Buch().Acquire();
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = 0;
    b.DATUM = base::TDate{1, 3, 1996};
    b.KATEGORIE = code;
    b.KATRECID = index;
    b.KATNAME = name;
    b.BETRAG = amount;
    b.FATHERINDEX = father;
    const std::int32_t key = Buch().AppendWithNewKey(b);
    Buch().Release();
    return key;
  }

  store::TBuchRecord Booking(std::int32_t key) {
    Buch().Acquire();
    store::TBuchRecord b;
    EXPECT_TRUE(Buch().ReadByKey(key, b)) << key;
    Buch().Release();
    return b;
  }

  // One account (number 0) whose fee category is `fee`, saved to KONTO.DAT.
  void AccountWithFee(std::int32_t fee, const std::string& code) {
    store::Account a = store::NewAccount(store::AccountKind::Current);
    a.Name = "Giro";
    a.FeeCat = fee;
    a.FeeCode = code;
    accounts.AddAccount(a);
    ASSERT_TRUE(accounts.SaveAccounts());
  }

  testsupport::TempDataDir dir;
  std::unique_ptr<store::TDatabase> database;
  store::AccountCollection accounts;
  std::vector<std::string> log;
  categories::TreeLogSink previousSink;
};

}  // namespace categoriestest

#pragma once

// A fresh data directory with a small category tree and a year of bookings whose sums
// are worked out by hand, an account collection, and a chart window that only keeps
// what it is given.
//
//   1 A     Kategorien (root)
//   2 AA    Haushalt        own: -10 (5.1.95)
//   3 AAA   Lebensmittel    -20 (1.1.95), +3 refund (2.2.95), -5 (31.12.95),
//                           -7 (1.1.96, after the year), -9 (28.12.94, before it)
//   4 AAB   Auto            -30 (3.3.95)
//   5 AABA  Benzin          -40 (4.4.95); -1 not executed (5.4.95)
//   6 AB    Gehalt          +1000 (1.1.95)
//
// Account 0 ("Girokonto") carries every booking; account 1 ("Sparbuch") a start balance
// of 500 on 1.12.94 and +100 on 1.7.95.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/chart_sources.h"
#include "analysis/chart_window_ref.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "support/temp_data_dir.h"

namespace analysistest {

inline base::TDate Day(int day, int month, int year) {
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

class ChartTest : public ::testing::Test {
protected:
  ChartTest() {
    store::TDatabaseOptions options;
    options.directory = dir.Path();
    options.createMissingTables = true;
    options.makeBuchTable = [](store::TDbEngine& session) {
      return std::make_unique<store::TBookingStore>(session);
    };
    store::TStartupReport report;
    database = store::TDatabase::Start(options, &report);
  }

  void SetUp() override {
    ASSERT_NE(database, nullptr);
    Buch().Acquire();
    Kat().Acquire();
    AddCategory(0, "A", "Kategorien", 2);
    AddCategory(1, "AA", "Haushalt", 2);
    AddCategory(2, "AAA", "Lebensmittel", 0);
    AddCategory(2, "AAB", "Auto", 1);
    AddCategory(4, "AABA", "Benzin", 0);
    AddCategory(1, "AB", "Gehalt", 0);
    store::Account giro = store::NewAccount(store::AccountKind::Current);
    giro.Name = "Girokonto";
    accounts.AddAccount(giro);
    store::Account savings = store::NewAccount(store::AccountKind::Savings);
    savings.Name = "Sparbuch";
    accounts.AddAccount(savings);

    AddBooking(0, 2, Day(5, 1, 1995), -10);
    AddBooking(0, 3, Day(1, 1, 1995), -20);
    AddBooking(0, 3, Day(2, 2, 1995), 3);
    AddBooking(0, 3, Day(31, 12, 1995), -5);
    AddBooking(0, 3, Day(1, 1, 1996), -7);
    AddBooking(0, 3, Day(28, 12, 1994), -9);
    AddBooking(0, 4, Day(3, 3, 1995), -30);
    AddBooking(0, 5, Day(4, 4, 1995), -40);
    AddBooking(0, 5, Day(5, 4, 1995), -1, false);
    AddBooking(0, 6, Day(1, 1, 1995), 1000);
    AddBooking(1, 6, Day(1, 12, 1994), 500);
    AddBooking(1, 6, Day(1, 7, 1995), 100);
  }
  void TearDown() override {
    Kat().Release();
    Buch().Release();
  }

  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(database->Buch()); }
  store::TKatTable& Kat() { return database->Kat(); }
  analysis::ChartSources Sources() { return {&Kat(), &Buch(), &accounts}; }

  std::int32_t AddCategory(std::int32_t father, const std::string& code, const std::string& name,
                           std::uint8_t sons) {
    store::TKatRecord r;
    r.FATHERINDEX = father;
    r.ALPHAINDEX = code;
    r.NAME = name;
    r.NUMSONS = sons;
    return Kat().AppendWithNewKey(r);
  }

  // A plain booking on `category` (KATRECID and its code in KATEGORIE); executed ones get
  // their balance.
  std::int32_t AddBooking(std::int32_t account, std::int32_t category, base::TDate date,
                          double amount, bool executed = true) {
    store::TKatRecord k;
    EXPECT_TRUE(Kat().ReadByKey(category, k));
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.KATRECID = category;
    b.KATEGORIE = k.ALPHAINDEX;
    b.KATNAME = k.NAME;
    const std::int32_t index = Buch().AppendWithNewKey(b);
    EXPECT_NE(index, 0);
    if (executed) {
      EXPECT_TRUE(Buch().RecomputeBalances(index));
    }
    return index;
  }

  testsupport::TempDataDir dir;
  std::unique_ptr<store::TDatabase> database;
  store::AccountCollection accounts;
};

// A chart window that keeps its content and drill info.
class KeptWindow : public analysis::TChartWindowRef {
public:
  explicit KeptWindow(const analysis::ChartContent& content)
      : picture(content.kind, content.decimals, content.unit), shown(content) {
    picture.SetData(content);
  }
  void Refill(const analysis::ChartContent& content) override {
    shown = content;
    shown.kind = picture.Kind();
    picture.SetData(content);
    ++refills;
  }
  analysis::ChartDrillInfo& DrillInfo() override { return info; }
  const analysis::TChartPicture& Picture() const override { return picture; }

  analysis::TChartPicture picture;
  analysis::ChartContent shown;
  analysis::ChartDrillInfo info;
  int refills = 0;
};

}  // namespace analysistest

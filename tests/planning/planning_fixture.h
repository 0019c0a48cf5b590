#pragma once

// A small program data set for the planning tests: two current accounts with an opening
// balance and two monthly standing orders each (in the agenda from 1 February 2027), the
// four tables, KONTO.DAT, TRANS.DAT, FSA.DAT with one exemption order, and KASSIOPA.GRP
// and TREE.DAT as bytes of their own; and what the tests compare: the bytes of every member of the
// data set and of a snapshot slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "planning/snapshot.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "support/temp_data_dir.h"

namespace planningtest {

inline base::TDate Day(int d, int m, int y) {
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The program's data set over `dir`, as the program's start opens it (a step a kill left
// half done is settled first).
struct DataSet {
  explicit DataSet(const std::filesystem::path& dir, bool create = false) {
    store::RegisterAgendaTypes(base::StreamRegistry());
    store::RegisterAccountTypes(base::StreamRegistry());
    calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
    store::TDatabaseOptions options;
    options.directory = dir;
    options.createMissingTables = create;
    options.makeBuchTable = store::BookingTableOver(agenda);
    store::TStartupReport report;
    db = store::TDatabase::Start(options, &report);
    EXPECT_TRUE(db) << report.detail;
    if (!create && db) {
      EXPECT_TRUE(agenda.LoadTransColl());
      EXPECT_TRUE(accounts.LoadAccounts());
    }
  }
  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(db->Buch()); }
  planning::TSnapshots Snapshots() { return planning::TSnapshots(*db, accounts, agenda); }

  // Appends an executed booking and brings the balances up to date; its INDEX.
  std::int32_t Book(std::int32_t account, const base::TDate& date, double amount, int period = 0) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = date;
    b.BETRAG = amount;
    b.PERIODE = static_cast<std::int16_t>(period);
    b.AUSGEFUEHRT = 1;
    b.BUCHTEXT = period != 0 ? "Dauerauftrag" : "Buchung";
    Buch().Acquire();
    const std::int32_t index = Buch().AppendWithNewKey(b);
    Buch().RecomputeBalances(index);
    Buch().Release();
    if (period != 0) {
      base::TDate next = date;
      next.month = static_cast<std::uint8_t>(next.month + 1);
      agenda.PlanItem(store::TransKind::RepetitionDue, b, next);
    }
    return index;
  }
  std::int32_t Count() {
    Buch().Acquire();
    const std::int32_t n = Buch().Cursor()->RecordCount();
    Buch().Release();
    return n;
  }

  store::AccountCollection accounts;
  store::TransColl agenda;
  std::unique_ptr<store::TDatabase> db;
};

// Members of the data set and of slots 1 and 2, by name, with their bytes (absent ones
// are not listed).
inline Files ReadMembers(const std::filesystem::path& dir, const std::string& which) {
  Files files;
  for (const planning::SnapshotMember& m : planning::SnapshotMembers()) {
    std::string name = m.name;
    if (which != "data") name = planning::SlotFileName(m, std::stoi(which));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / name, ec)) continue;
    std::ifstream in(dir / name, std::ios::binary);
    files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// Renames slot member names to the data set's names, to compare a slot with a data set.
inline Files AsData(const Files& slot, int n) {
  Files files;
  for (const planning::SnapshotMember& m : planning::SnapshotMembers()) {
    const auto found = slot.find(planning::SlotFileName(m, n));
    if (found != slot.end()) files[m.name] = found->second;
  }
  return files;
}

inline bool AnyStagedFile(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == "~new") return true;
  }
  return false;
}

class PlanningTest : public ::testing::Test {
protected:
  void SetUp() override {
    set = std::make_unique<DataSet>(dir.Path(), true);
    ASSERT_TRUE(set->db);
    for (int a = 0; a < 2; ++a) {
      store::Account account = store::NewAccount(store::AccountKind::Current);
      account.Name = "Girokonto " + std::to_string(a + 1);
      set->accounts.AddAccount(account);
      set->Book(a, Day(1, 1, 2027), 1000.0 * (a + 1));
      set->Book(a, Day(1, 1, 2027), 2500.0, 1);
      set->Book(a, Day(5, 1, 2027), -900.0 - a, 1);
    }
    ASSERT_TRUE(set->agenda.SaveTransColl());
    ASSERT_TRUE(set->accounts.SaveAccounts());
    dir.WriteFile("KASSIOPA.GRP", "user file of the test");
    dir.WriteFile("TREE.DAT", "tree of the test");
    calculators::ExemptionOrderList orders;
    ASSERT_TRUE(orders.Append(calculators::ExemptionOrder("Sparkasse", 37050198)));
    ASSERT_TRUE(orders.Save());
  }

  // A change of every kind of member: a booking, an account, the user file, the tree.
  void ChangeEverything() {
    set->Book(0, Day(10, 1, 2027), -12.34);
    store::Account account = store::NewAccount(store::AccountKind::Savings);
    account.Name = "Sparbuch";
    set->accounts.AddAccount(account);
    ASSERT_TRUE(set->accounts.SaveAccounts());
    ASSERT_TRUE(set->agenda.SaveTransColl());
    dir.WriteFile("KASSIOPA.GRP", "changed user file");
    std::filesystem::remove(dir.File("TREE.DAT"));
  }

  testsupport::TempDataDir dir;
  std::unique_ptr<DataSet> set;
};

}  // namespace planningtest

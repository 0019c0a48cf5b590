// The category manager on large data sets:
//  - BM_DeleteBranch: deleting a branch of 50 categories under which 100,000 of the
//    1,000,000 bookings lie (a tenth of them split parts), and whose categories three of
//    ten accounts use for interest and fees: the whole step as the window runs it, with
//    the safety copies BUCH~ and KAT~, the bookings moved, KAT and KONTO.DAT. Afterwards
//    every booking's balance is checked against the data as made and every account
//    condition against the father; "wrong" must be 0.
//  - BM_OpenManagerModel: the manager's headless model on a KAT of 5,050 categories,
//    from Tree.Dat with every line expanded (all 5,050 lines read and checked against
//    KAT) and without Tree.Dat (the root expanded), each with KAT opened for it and with
//    KAT already acquired.
//
// KASSIOPA_BENCH_BOOKINGS sets a smaller number of bookings (the branch keeps a tenth).
// The data are made once under $TMPDIR/kassiopa-bench-category-delete-<n> and copied into a
// fresh folder for every iteration.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "categories/category_deletion.h"
#include "categories/category_manager.h"
#include "categories/category_node_list.h"
#include "categories/tree_file.h"
#include "safety/login.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "store/transaction_bracket.h"
#include "support/bench_data_set.h"

namespace {

using store::TBuchRecord;

int Bookings() {
  const char* text = std::getenv("KASSIOPA_BENCH_BOOKINGS");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 1000000;
}

void RegisterTypes() {
  static const bool done = [] {
    store::RegisterAccountTypes(base::StreamRegistry());
    categories::RegisterCategoryTypes(base::StreamRegistry());
    return true;
  }();
  (void)done;
}

struct Cat {
  std::int32_t index;
  std::string code;
  std::string name;
};

// Root, Haushalt (2) with the branch Zweig (30 ... 79) and Rest (80), and Andere (3) with
// 26 sons (4 ... 29): the protected 25, 28 and 29 stay outside the branch.
std::vector<Cat> MakeKat(store::TKatTable& kat) {
  std::vector<Cat> all;
  kat.Acquire();
  const auto add = [&](std::int32_t father, const std::string& code, const std::string& name,
                       int sons) {
    store::TKatRecord r;
    r.FATHERINDEX = father;
    r.ALPHAINDEX = code;
    r.NAME = name;
    r.NUMSONS = static_cast<std::uint8_t>(sons);
    r.PRIVAT = 1;
    r.STEUERRELEVANT = 0;
    r.BUDGETART = 0;
    r.STEUERSATZ = 0.0;
    r.ZAHLUNGSEITRA = 0.0;
    r.BUDGET = base::EmptyDouble;
    const std::int32_t index = kat.AppendWithNewKey(r);
    all.push_back({index, code, name});
    return index;
  };
  add(0, "A", "Kategorien", 2);
  add(1, "AA", "Haushalt", 2);
  add(1, "AB", "Andere", 26);
  for (int i = 0; i < 26; ++i)
    add(3, "AB" + std::string(1, char('A' + i)), "Andere " + std::to_string(i), 0);
  const std::int32_t branch = add(2, "AAA", "Zweig", 7);
  for (int s = 0; s < 7; ++s) {
    const std::string code = "AAA" + std::string(1, char('A' + s));
    const std::int32_t son = add(branch, code, "Zweig " + std::to_string(s), 6);
    for (int g = 0; g < 6; ++g) {
      add(son, code + std::string(1, char('A' + g)), "Blatt " + std::to_string(s * 10 + g), 0);
    }
  }
  add(2, "AAB", "Rest", 0);
  kat.Release();
  return all;
}

std::filesystem::path Cache() {
  const int total = Bookings();
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                       ("kassiopa-bench-category-delete-" + std::to_string(total));
  if (std::filesystem::exists(folder / "done")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  RegisterTypes();
  {
    std::unique_ptr<store::TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
    const std::vector<Cat> cats = MakeKat(db->Kat());
    std::vector<const Cat*> branch;
    std::vector<const Cat*> others;
    for (const Cat& c : cats) {
      if (c.code.rfind("AAA", 0) == 0) {
        branch.push_back(&c);
      } else if (c.index != 1) {
        others.push_back(&c);
      }
    }
    store::TDbTable& buch = db->Buch();
    buch.Acquire();
    db->Session().BeginTransaction();
    std::vector<double> balance(10, 0.0);
    std::int32_t lastMain = 0;
    for (int i = 0; i < total; ++i) {
      TBuchRecord b = store::TBookingStore::NewBooking();
      const bool inBranch = i % 10 == 0;
      const Cat& c = inBranch ? *branch[(i / 10) % branch.size()] : *others[i % others.size()];
      b.KONTO = i % 10;
      b.DATUM = benchsupport::DayNumber(i / 40);
      b.KATEGORIE = c.code;
      b.KATRECID = c.index;
      b.KATNAME = c.name;
      b.AUSGEFUEHRT = 1;
      // Every tenth booking of the branch is a part of the main booking before it.
      if (inBranch && (i / 10) % 10 == 5 && lastMain != 0) {
        b.FATHERINDEX = lastMain;
        b.BETRAG = -1.0;
      } else {
        b.BETRAG = i % 7 == 0 ? 1500.0 : -12.5;
        balance[static_cast<std::size_t>(b.KONTO)] += b.BETRAG;
        b.SOLLHABEN = balance[static_cast<std::size_t>(b.KONTO)];
      }
      const std::int32_t key = buch.AppendWithNewKey(b);
      if (base::IsEmptyLong(b.FATHERINDEX)) lastMain = key;
    }
    db->Session().CommitTransaction();
    buch.Release();
  }
  const std::filesystem::path previous = base::DataDirectorySetting();
  base::SetDataDirectory(folder);
  store::AccountCollection accounts;
  for (int n = 0; n < 10; ++n) {
    store::Account a =
        store::NewAccount(n == 0 ? store::AccountKind::Cash : store::AccountKind::Current);
    a.Name = "Konto " + std::to_string(n);
    if (n >= 1 && n <= 3) {
      a.FeeCat = 31;
      a.FeeCode = "AAAA";
      a.CreditInterestCat = 40;
      a.CreditInterestCode = "AAAAC";
    }
    accounts.AddAccount(a);
  }
  accounts.SaveAccounts();
  base::SetDataDirectory(previous);
  std::ofstream(folder / "done") << "ok\n";
  return folder;
}

struct Workspace {
  Workspace() : previous(base::DataDirectorySetting()) {
    const std::filesystem::path cache = Cache();
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-category-delete-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    base::SetDataDirectory(folder);
    RegisterTypes();
    db = benchsupport::StartBookingDataSet(folder, false);
    accounts.LoadAccounts();
  }
  ~Workspace() {
    db.reset();
    base::SetDataDirectory(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(db->Buch()); }

  // Bookings whose category or balance is not what the deletion must leave.
  int Wrong() {
    int wrong = 0;
    store::TBookingStore& buch = Buch();
    buch.Acquire();
    std::unique_ptr<store::TDbCursor> walk = buch.Cursor()->Clone(false);
    walk->GotoBegin();
    TBuchRecord b;
    std::vector<double> balance(10, 0.0);
    int i = 0;
    while (walk->Next() == store::kDbOk && walk->Read(b) == store::kDbOk) {
      const bool inBranch = i % 10 == 0;
      if (inBranch && (b.KATEGORIE != "AA" || b.KATRECID != 2 || b.KATNAME != "Haushalt")) ++wrong;
      if (!inBranch && b.KATEGORIE.rfind("AAA", 0) == 0) ++wrong;
      if (base::IsEmptyLong(b.FATHERINDEX)) {
        balance[static_cast<std::size_t>(b.KONTO)] += b.BETRAG;
        const double expected = balance[static_cast<std::size_t>(b.KONTO)];
        if (b.SOLLHABEN < expected - 0.004 || b.SOLLHABEN > expected + 0.004) ++wrong;
      }
      ++i;
    }
    buch.Release();
    store::AccountCollection stored;
    if (!stored.LoadAccounts()) return wrong + 1;
    for (int n = 1; n <= 3; ++n) {
      if (stored.At(n)->FeeCode != "AA" || stored.At(n)->CreditInterestCat != 2) ++wrong;
    }
    return wrong;
  }

  std::filesystem::path previous;
  std::filesystem::path folder;
  std::unique_ptr<store::TDatabase> db;
  store::AccountCollection accounts;
};

void BM_DeleteBranch(benchmark::State& state) {
  safety::CurrentUserRecord().KeepCategoryTree = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto ws = std::make_unique<Workspace>();
    categories::CategoryDeletionOptions quiet;
    quiet.ask = false;
    categories::CategoryDeletionReport report;
    state.ResumeTiming();
    categories::DeleteCategory({ws->db->Kat(), ws->Buch(), ws->accounts}, 30, quiet, &report);
    state.PauseTiming();
    if (report.result != categories::kCategoryDeleted) state.SkipWithError(report.error.c_str());
    state.counters["bookings"] = Bookings();
    state.counters["bookings_moved"] = report.bookingsMoved;
    state.counters["conditions_moved"] = report.conditionsMoved;
    state.counters["categories_deleted"] = report.categoriesDeleted;
    const int wrong = ws->Wrong();
    state.counters["wrong"] = wrong;
    if (wrong != 0) state.SkipWithError("bookings, balances or conditions are wrong");
    ws.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteBranch)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50 top-level categories of 10 sons of 9 sons each (5,050 with the root) in a fresh data
// directory; `expandAll` writes Tree.Dat with every line expanded.
struct ManyCategories {
  explicit ManyCategories(bool expandAll) : previous(base::DataDirectorySetting()) {
    RegisterTypes();
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-category-open-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    base::SetDataDirectory(folder);
    db = benchsupport::StartBookingDataSet(folder, true);
    store::TKatTable& kat = db->Kat();
    kat.Acquire();
    {
      store::TTransactionBracket bracket(db->Session());
      const auto add = [&](std::int32_t father, const std::string& code, int sons) {
        store::TKatRecord r;
        r.FATHERINDEX = father;
        r.ALPHAINDEX = code;
        r.NAME = "Kategorie " + code;
        r.NUMSONS = static_cast<std::uint8_t>(sons);
        return kat.AppendWithNewKey(r);
      };
      add(0, "A", 50);
      for (int t = 0; t < 50; ++t) {
        const std::string top = "A" + std::string(1, char('A' + t / 26)) + char('A' + t % 26);
        // Two letters keep 50 top-level codes distinct; the depth rule is not what is
        // measured here.
        const std::int32_t father = add(1, top, 10);
        for (int s = 0; s < 10; ++s) {
          const std::int32_t son = add(father, top + char('A' + s), 9);
          for (int g = 0; g < 9; ++g) add(son, top + char('A' + s) + char('A' + g), 0);
        }
      }
      bracket.Commit();
    }
    if (expandAll) {
      categories::TKatCategorySource source(kat);
      std::unique_ptr<categories::CategoryNodeList> list = categories::LoadCategoryTree(source);
      for (int i = 0; i < list->Count(); ++i) {
        if (!list->At(i).Expanded) list->Expand(i, source);
      }
      lines = list->Count();
      categories::SaveCategoryTree(*list);
    }
    kat.Release();
  }
  ~ManyCategories() {
    db.reset();
    base::SetDataDirectory(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path previous;
  std::filesystem::path folder;
  std::unique_ptr<store::TDatabase> db;
  store::AccountCollection accounts;
  int lines = 1;
};

void BM_OpenManagerModel(benchmark::State& state) {
  const bool expandAll = state.range(0) != 0;
  // KAT already acquired (by another window with a tree list, or the program's frame): the
  // manager then pays neither for opening the table nor for its index on FATHERINDEX, NAME.
  const bool held = state.range(1) != 0;
  ManyCategories data(expandAll);
  if (held) data.db->Kat().Acquire();
  int shown = 0;
  for (auto _ : state) {
    categories::TCategoryManager manager(categories::CategoryManagerSources{
        &data.db->Kat(), static_cast<store::TBookingStore*>(&data.db->Buch()), &data.accounts});
    shown = manager.Nodes().Count();
    benchmark::DoNotOptimize(shown);
  }
  state.counters["categories"] = 5050;
  state.counters["lines"] = shown;
  if (expandAll && shown != data.lines) state.SkipWithError("Tree.Dat was not used");
  if (held) data.db->Kat().Release();
}
BENCHMARK(BM_OpenManagerModel)
    ->ArgNames({"tree_dat_all_expanded", "kat_held"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

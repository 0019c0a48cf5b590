// The category tree on a KAT of 5,000 categories: expanding a node with 1,000 sons (the
// range read on 2/5 and the inserts), expanding every line until all 5,000 are listed,
// and filling a tree list window (QListWidget, offscreen) with those 5,000 lines.
//
// The KAT is made once per run in a temporary folder: the root, a node "Viele" with
// 1,000 sons, and 3,998 more categories in a tree of three levels under 40 top-level
// categories.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QListWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "categories/category_node_list.h"
#include "categories/category_source.h"
#include "categories/ui/category_tree_list.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/transaction_bracket.h"

namespace {

using categories::CategoryNodeList;

constexpr int kCategories = 5000;
constexpr int kManySons = 1000;

// Builds the table in one transaction and counts the records in made. The root, "Viele" and its
// sons give 1,002; a full top-level category gives 1 + 10 * (1 + 9) = 101. 39 of them make 3,939,
// and the 40th is cut off after 59, which ends at exactly 5,000.
struct Kat {
  std::filesystem::path dir;
  std::unique_ptr<store::TDatabase> database;

  Kat() {
    dir = std::filesystem::temp_directory_path() /
          ("kassiopa-bench-categories-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that the tables start
    // empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store::TDatabaseOptions options;
    options.directory = dir;
    options.createMissingTables = true;
    store::TStartupReport report;
    database = store::TDatabase::Start(options, &report);
    store::TKatTable& kat = database->Kat();
    kat.Acquire();
    store::TTransactionBracket bracket(database->Session());
    int made = 0;
    auto add = [&](std::int32_t father, const std::string& code, const std::string& name,
                   int sons) {
      store::TKatRecord r;
      r.FATHERINDEX = father;
      r.ALPHAINDEX = code;
      r.NAME = name;
      // NUMSONS is one byte. A plain cast would turn 1,000 into 232, and 256 into 0, which
      // ExpandAll would take for a line without sons.
      r.NUMSONS = static_cast<std::uint8_t>(sons > 255 ? 255 : sons);
      ++made;
      return kat.AppendWithNewKey(r);
    };
    // 41 sons: "Viele" and the 40 top-level categories. As the first record of a new table the
    // root gets key 1, which the calls below use as father.
    add(0, "A", "Kategorien", 41);
    const std::int32_t many = add(1, "AA", "Viele", kManySons);
    for (int s = 0; s < kManySons; ++s)
      add(many, "AA" + std::to_string(s), "Sohn " + std::to_string(s), 0);
    // All three loops test made, because the limit is reached in the middle of a branch.
    for (int t = 0; made < kCategories; ++t) {
      const std::string top = "A" + std::to_string(t);
      const std::int32_t father = add(1, top, "Oberkategorie " + std::to_string(t), 10);
      for (int s = 0; s < 10 && made < kCategories; ++s) {
        const std::int32_t son =
            add(father, top + std::to_string(s), "Kategorie " + std::to_string(s), 9);
        for (int g = 0; g < 9 && made < kCategories; ++g) {
          add(son, top + std::to_string(s) + std::to_string(g),
              "Unterkategorie " + std::to_string(g), 0);
        }
      }
    }
    bracket.Commit();
  }
  ~Kat() {
    // The database lets go of its files before the folder is deleted.
    database.reset();
    std::filesystem::remove_all(dir);
  }
};

// Made at the first call. The expand benchmarks call it ahead of their loops, so building the
// table is not timed.
Kat& TheKat() {
  static Kat kat;
  return kat;
}

// Expands every line from the top until nothing is left to expand.
void ExpandAll(CategoryNodeList& list, categories::TCategorySource& source) {
  // Count() is read again at each step: Expand puts the sons below line i, so this one pass
  // reaches them and their own sons as well.
  for (int i = 0; i < list.Count(); ++i) {
    if (!list.At(i).Expanded && list.At(i).Sons > 0) list.Expand(i, source);
  }
}

void BM_ExpandNodeWithThousandSons(benchmark::State& state) {
  categories::TKatCategorySource source(TheKat().database->Kat());
  auto list = CategoryNodeList::MakeNew(source);
  // Opens the root, which gives 1 + 41 = 42 lines. "Viele" is then looked up by name, as its place
  // depends on the sort order.
  list->Expand(0, source);
  int viele = 1;
  while (list->At(viele).Name != "Viele") ++viele;
  for (auto _ : state) {
    list->Expand(viele, source);
    state.PauseTiming();
    if (list->Count() != 42 + kManySons) state.SkipWithError("wrong count");
    // Collapsing outside the clock brings the list back to 42 lines, so each pass inserts the same
    // 1,000 sons.
    list->Collapse(viele);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExpandNodeWithThousandSons)->Unit(benchmark::kMillisecond);

void BM_ExpandWholeTreeOf5000(benchmark::State& state) {
  categories::TKatCategorySource source(TheKat().database->Kat());
  for (auto _ : state) {
    // Expanded lines stay expanded, so each pass starts with a new list; making it is part of the
    // time.
    auto list = CategoryNodeList::MakeNew(source);
    ExpandAll(*list, source);
    if (list->Count() != kCategories) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ExpandWholeTreeOf5000)->Unit(benchmark::kMillisecond);

void BM_FillTreeListOf5000(benchmark::State& state) {
  // QApplication keeps a reference to argc and uses argv as long as it lives, so both must be
  // static like the application. That one is static because the library may call this function
  // several times, while a process can have only one application.
  static int argc = 1;
  static char name[] = "tree_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  categories::SetKatTableProvider([] { return &TheKat().database->Kat(); });
  QListWidget widget;
  widget.resize(300, 400);
  categories::ui::TCategoryTreeList tree(&widget, nullptr, false);
  // Expanded before the loop, so that only the filling of the widget is timed.
  ExpandAll(tree.Nodes(), tree.Source());
  for (auto _ : state) {
    tree.Refill(0);
    // From the second pass on this also shows that Refill replaces the old lines; adding to them
    // would give 10,000.
    if (widget.count() != kCategories) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_FillTreeListOf5000)->Unit(benchmark::kMillisecond);

}  // namespace

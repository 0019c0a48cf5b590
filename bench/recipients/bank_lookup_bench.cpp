// The bank-code lookup on a directory of 7,440 banks (the size of the old directory, twice
// the delivered one): reading the whole list, type-ahead (eight keystrokes of a bank code,
// each a search on BLZ1, and five of a name on NAME2), and opening the BLZDB window with
// its list filled (offscreen).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recipients/bank_lookup.h"
#include "recipients/recipient_sources.h"
#include "recipients/ui/recipient_dialogs_ui.h"
#include "store/blz_record.h"
#include "store/database.h"
#include "store/transaction_bracket.h"

namespace {

using recipients::BankOrder;
using recipients::TBankLookup;

constexpr int kBanks = 7440;

struct Blz {
  std::filesystem::path dir;
  std::unique_ptr<store::TDatabase> database;

  Blz() {
    dir = std::filesystem::temp_directory_path() /
          ("kassiopa-bench-recipients-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store::TDatabaseOptions options;
    options.directory = dir;
    options.createMissingTables = true;
    store::TStartupReport report;
    database = store::TDatabase::Start(options, &report);
    // Codes ascending; names in their own order: "Bank 0000" ... by name is the same
    // record set read the other way.
    std::vector<std::string> names;
    for (int i = 0; i < kBanks; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%s Bank %04d", i % 3 == 0 ? "Volks" : "Spar", i);
      names.emplace_back(name);
    }
    std::vector<std::string> byName = names;
    std::sort(byName.begin(), byName.end());
    store::TBlzTable& blz = database->Blz();
    blz.Acquire();
    store::TTransactionBracket bracket(database->Session());
    for (int i = 0; i < kBanks; ++i) {
      store::TBlzRecord r;
      r.BLZ1 = std::to_string(10000000 + i * 9000);
      r.NAME1 = names[static_cast<std::size_t>(i)];
      r.BLZ2 = std::to_string(10000000 + i * 9000);
      r.NAME2 = byName[static_cast<std::size_t>(i)];
      blz.AppendWithNewKey(r);
    }
    bracket.Commit();
    blz.Release();
  }
  ~Blz() {
    database.reset();
    std::filesystem::remove_all(dir);
  }
};

Blz& TheBlz() {
  static Blz blz;
  return blz;
}

void BM_ReadWholeBankList(benchmark::State& state) {
  for (auto _ : state) {
    TBankLookup lookup(TheBlz().database->Blz());
    if (!lookup.Open() || lookup.Count() != kBanks) state.SkipWithError("not opened");
  }
}
BENCHMARK(BM_ReadWholeBankList)->Unit(benchmark::kMillisecond);

void BM_TypeAheadThirteenKeystrokes(benchmark::State& state) {
  TBankLookup lookup(TheBlz().database->Blz());
  lookup.Open();
  const std::string code = "37050198";
  const std::string name = "volks";
  for (auto _ : state) {
    for (std::size_t n = 1; n <= code.size(); ++n) {
      benchmark::DoNotOptimize(lookup.Search(code.substr(0, n), BankOrder::kByCode));
    }
    for (std::size_t n = 1; n <= name.size(); ++n) {
      benchmark::DoNotOptimize(lookup.Search(name.substr(0, n), BankOrder::kByName));
    }
  }
}
BENCHMARK(BM_TypeAheadThirteenKeystrokes)->Unit(benchmark::kMillisecond);

void BM_OpenLookupWindow(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bank_lookup_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  recipients::ScopedRecipientSources sources({nullptr, &TheBlz().database->Blz(), nullptr});
  for (auto _ : state) {
    recipients::BankLookupData data;
    recipients::ui::TBlzDbDialog dialog(nullptr, data);
    if (!dialog.OpenTable()) state.SkipWithError("not opened");
    dialog.open();
    if (dialog.Count(recipients::ui::kIdLookupList) != kBanks) state.SkipWithError("not filled");
    dialog.close();
  }
}
BENCHMARK(BM_OpenLookupWindow)->Unit(benchmark::kMillisecond);

}  // namespace

// Importing a bank statement of 100,000 lines into an empty current account: a camt.053
// and an MT940 file made in memory (50 payees, a hundred or ten lines a day from 1996 on,
// each with its own bank reference), read, planned and stored in one step; and the
// re-import of the same file, where every line is a duplicate and nothing is stored; and a
// camt.053 whose lines are all dated after the Today of the run, each of which stays
// pending with its own agenda event.
// Each run starts on a fresh data set in $TMPDIR; the figure to read is lines/s.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "ledger/bookings/context.h"
#include "statements/category_lookup.h"
#include "statements/category_rules.h"
#include "statements/statement_file.h"
#include "statements/statement_import.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/kat_record.h"
#include "store/trans_coll.h"
#include "support/bench_data_set.h"

namespace {

constexpr int kLines = 100000;

// The line `i`: its day (`perDay` a day, on days 1 ... 28 of each month from January 1996
// on, all before the Today of the run), amount and payee.
struct LineShape {
  int year, month, day;
  long cents;  // signed
  int payee;
};

LineShape Shape(int i, int perDay, int firstYear) {
  const int dayNumber = i / perDay;
  const int month = dayNumber / 28;
  return {firstYear + month / 12, month % 12 + 1, dayNumber % 28 + 1,
          i % 20 == 0 ? 250000 : -(100 + (i * 37) % 50000), i % 50};
}

// From 1996 on the lines lie before the run's Today (1 January 2030), from 2031 on after it.
constexpr int kPastYear = 1996;
constexpr int kFutureYear = 2031;

std::string Camt(int perDay, int firstYear = kPastYear) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
      "<Stmt><Acct><Id><IBAN>DE27370501980000012345</IBAN></Id><Ccy>DEM</Ccy></Acct>\n";
  char buffer[512];
  for (int i = 0; i < kLines; ++i) {
    const LineShape s = Shape(i, perDay, firstYear);
    const long cents = s.cents < 0 ? -s.cents : s.cents;
    std::snprintf(buffer, sizeof buffer,
                  "<Ntry><Amt Ccy=\"DEM\">%ld.%02ld</Amt><CdtDbtInd>%s</CdtDbtInd><Sts>BOOK</Sts>"
                  "<BookgDt><Dt>%04d-%02d-%02d</Dt></BookgDt><AcctSvcrRef>R%06d</AcctSvcrRef>"
                  "<NtryDtls><TxDtls><RltdPties><%s><Nm>Empfänger %d</Nm></%s></RltdPties>"
                  "<RmtInf><Ustrd>Rechnung %d</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n",
                  cents / 100, cents % 100, s.cents < 0 ? "DBIT" : "CRDT", s.year, s.month, s.day,
                  i, s.cents < 0 ? "Cdtr" : "Dbtr", s.payee, s.cents < 0 ? "Cdtr" : "Dbtr", i);
    x += buffer;
  }
  return x + "</Stmt></BkToCstmrStmt></Document>\n";
}

std::string Mt940(int perDay) {
  std::string m = ":20:BENCH\r\n:25:37050198/12345\r\n:60F:C960101DEM0,00\r\n";
  char buffer[512];
  for (int i = 0; i < kLines; ++i) {
    const LineShape s = Shape(i, perDay, kPastYear);
    const long cents = s.cents < 0 ? -s.cents : s.cents;
    std::snprintf(buffer, sizeof buffer,
                  ":61:%02d%02d%02d%02d%02d%s%ld,%02ldNMSCNONREF//M%06d\r\n"
                  ":86:005?00LASTSCHRIFT?20Rechnung %d?32Empf\xe4nger %d\r\n",
                  s.year % 100, s.month, s.day, s.month, s.day, s.cents < 0 ? "D" : "C",
                  cents / 100, cents % 100, i, i, s.payee);
    m += buffer;
  }
  return m + ":62F:C991231DEM0,00\r\n-\r\n";
}

// A fresh data set: empty tables, the categories the fallback needs, one current account
// of bank code 37050198 and account number 12345.
struct Workspace {
  Workspace() {
    static int runs = 0;
    std::error_code ec;
    folder =
        std::filesystem::temp_directory_path(ec) /
        ("kassiopa-bench-statements-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    base::SetDataDirectory(folder);
    store::RegisterAgendaTypes(base::StreamRegistry());
    db = benchsupport::StartBookingDataSet(folder, true);
    db->Kat().Acquire();
    for (const char* name : {"Kategorien", "Privater Haushalt", "Lebensmittel"}) {
      store::TKatRecord row;
      row.NAME = name;
      row.ALPHAINDEX = name[0] == 'K' ? "A" : name[0] == 'P' ? "AA" : "AAA";
      db->Kat().AppendWithNewKey(row);
    }
    db->Kat().Release();
    store::Account account = store::NewAccount(store::AccountKind::Current);
    account.Name = "Girokonto";
    account.BankCode = 37050198;
    account.AccountNo = 12345;
    accounts.AddAccount(account);
    context.emplace(*ledger::MakeBookingContext(*db, agenda, &accounts, base::TDate{1, 1, 2030}));
    categories.Load(db->Kat());
    std::string error;
    rules.Parse("EMPFAENGER;Empfänger 1*;Lebensmittel\n", categories, error);
  }
  ~Workspace() {
    context.reset();
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Reads, plans and stores; the number of new lines.
  int Import(const std::string& bytes) {
    const statements::ReadResult read = statements::ReadStatementBytes(bytes);
    if (!read.Read) return -1;
    statements::PlanResult plan =
        statements::PlanImport(*context, accounts, *read.Read, categories, rules, std::nullopt);
    if (!plan.Plan) return -1;
    if (!statements::RunImport(*context, *plan.Plan, *read.Read).Stored) return -1;
    return plan.Plan->New;
  }

  std::filesystem::path folder;
  std::unique_ptr<store::TDatabase> db;
  store::TransColl agenda;
  store::AccountCollection accounts;
  std::optional<ledger::BookingContext> context;
  statements::TCategoryLookup categories;
  statements::TCategoryRules rules;
};

void Run(benchmark::State& state, const std::string& bytes, bool again) {
  for (auto _ : state) {
    state.PauseTiming();
    auto workspace = std::make_unique<Workspace>();
    if (again && workspace->Import(bytes) != kLines) state.SkipWithError("first import failed");
    state.ResumeTiming();
    const int stored = workspace->Import(bytes);
    if (stored != (again ? 0 : kLines)) state.SkipWithError("import failed");
    state.PauseTiming();
    workspace.reset();
    state.ResumeTiming();
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The argument: lines a day. A booking's balances are recomputed from its day on, so the
// lines of one day cost more the more there are.
void BM_ImportCamt(benchmark::State& state) {
  Run(state, Camt(state.range(0)), false);
}
void BM_ReimportCamt(benchmark::State& state) {
  Run(state, Camt(state.range(0)), true);
}
void BM_ImportCamtFutureDated(benchmark::State& state) {
  Run(state, Camt(state.range(0), kFutureYear), false);
}
void BM_ImportMt940(benchmark::State& state) {
  Run(state, Mt940(state.range(0)), false);
}
void BM_ReimportMt940(benchmark::State& state) {
  Run(state, Mt940(state.range(0)), true);
}

BENCHMARK(BM_ImportCamt)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_ReimportCamt)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_ImportCamtFutureDated)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_ImportMt940)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_ReimportMt940)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace

#pragma once

// Where the evaluations read from: the category table KAT, the booking table BUCH and
// the account collection. The program installs a provider at start (the tables exist
// once the database runs); the command-line tool and the tests pass their own.

#include <functional>

namespace store {
class AccountCollection;
class TBookingStore;
class TKatTable;
}  // namespace store

namespace analysis {

struct ChartSources {
  store::TKatTable* kat = nullptr;
  store::TBookingStore* buch = nullptr;
  store::AccountCollection* accounts = nullptr;
  bool Complete() const { return kat != nullptr && buch != nullptr && accounts != nullptr; }
};

// Holds KAT and BUCH acquired for its lifetime (nothing when the sources are incomplete).
// An evaluation holds them while it reads and makes its window; a chart window holds
// them while it lives, so that its drills find the views of BUCH open instead of
// loading the table again.
class TChartTablesHold {
public:
  explicit TChartTablesHold(const ChartSources& sources);
  ~TChartTablesHold();
  TChartTablesHold(const TChartTablesHold&) = delete;
  TChartTablesHold& operator=(const TChartTablesHold&) = delete;

private:
  ChartSources m_sources;
};

using ChartSourcesProvider = std::function<ChartSources()>;
// Answers the previous provider.
ChartSourcesProvider SetChartSourcesProvider(ChartSourcesProvider provider);
// What the installed provider answers; all nullptr without one.
ChartSources CurrentChartSources();

}  // namespace analysis

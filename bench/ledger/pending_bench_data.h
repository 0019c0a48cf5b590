#pragma once

// The data sets of the pending-bookings benchmarks: a fresh data directory with the five
// tables, the agenda and the accounts, each made for the run that measures it.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "ledger/run/pending_run.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"

namespace pendingbench {

inline base::TDate Day(int d, int m, int y) {
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

// Peak and current resident memory of the process, in KiB (/proc/self/status).
inline long MemoryKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return 0;
}

class DataSet {
public:
  explicit DataSet(const std::string& name) {
    store::RegisterAgendaTypes(base::StreamRegistry());
    store::RegisterAccountTypes(base::StreamRegistry());
    calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    Open(true);
  }
  // Reuses a folder made before (the million bookings take a while to make).
  DataSet(const std::filesystem::path& existing, bool) : folder(existing) { Open(false); }
  ~DataSet() {
    db.reset();
    base::SetDataDirectory(previousDir);
    if (!keep) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  }

  void Open(bool create) {
    previousDir = base::DataDirectorySetting();
    base::SetDataDirectory(folder);
    store::TDatabaseOptions options;
    options.directory = folder;
    options.createMissingTables = create;
    options.makeBuchTable = store::BookingTableOver(agenda);
    store::TStartupReport report;
    db = store::TDatabase::Start(options, &report);
    if (!db) std::fprintf(stderr, "database: %s\n", report.detail.c_str());
  }

  store::TBookingStore& Buch() { return static_cast<store::TBookingStore&>(db->Buch()); }
  ledger::PendingRunData Data() {
    return ledger::PendingRunData{Buch(), db->Kat(), db->Frist(), agenda, accounts};
  }

  std::filesystem::path folder;
  std::filesystem::path previousDir;
  store::AccountCollection accounts;
  store::TransColl agenda;
  std::unique_ptr<store::TDatabase> db;
  bool keep = false;
};

}  // namespace pendingbench

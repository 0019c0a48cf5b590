#pragma once

// What the benchmarks share to set up their data: the program's data set over a folder
// with BUCH as the booking store, and dates counted in days.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/date.h"
#include "engine/engine.h"
#include "store/booking_store.h"
#include "store/database.h"

namespace benchsupport {

// The data set in `folder` as the program starts it; `create` makes missing tables.
inline std::unique_ptr<store::TDatabase> StartBookingDataSet(const std::filesystem::path& folder,
                                                             bool create) {
  store::TDatabaseOptions options;
  options.directory = folder;
  options.createMissingTables = create;
  options.makeBuchTable = [](store::TDbEngine& session) {
    return std::make_unique<store::TBookingStore>(session);
  };
  store::TStartupReport report;
  return store::TDatabase::Start(options, &report);
}

// The date `n` days after 1 January 1900 (the engine's day numbers count from year 1).
inline base::TDate DayNumber(std::int32_t n) {
  std::int32_t first = 0;
  engine::PXDateEncode(1, 1, 1900, &first);
  int m = 1, d = 1, y = 1;
  engine::PXDateDecode(first + n, &m, &d, &y);
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

}  // namespace benchsupport

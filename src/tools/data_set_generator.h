#pragma once

// The data generator: makes a data directory of any size for benchmarks and trials —
// the five tables, KONTO.DAT, the user file with the account list and an empty
// TRANS.DAT — filled with executed bookings spread evenly over the years, a share of
// them split bookings and transfers between two accounts, with their running balances
// as the booking store keeps them (so `kassiopa-cli check` finds nothing).

#include <cstdint>
#include <filesystem>
#include <string>

namespace tools {

struct DataSetShape {
  int accounts = 10;
  int years = 20;
  int lastYear = 2026;  // the bookings end on 31 December of this year
  // Records of BUCH in all (split parts and both sides of a transfer counted).
  std::int64_t bookings = 100000;
  int splitPercent = 10;    // of the bookings: split bookings (a main booking, 2 or 3 parts)
  int transferPercent = 5;  // of the bookings: transfers (two records)
  std::uint32_t seed = 1995;
};

// Makes the data set in `directory` (created when missing; it must hold no tables yet).
// False with a German text in `error`.
bool GenerateDataSet(const std::filesystem::path& directory, const DataSetShape& shape,
                     std::string* error);

// Writes an import file of `lines` bookings for `kassiopa-cli import-bookings` (columns
// KONTO;DATUM;ART;BETRAG;KATEGORIE;BUCHTEXT) over the accounts of `shape`, in date order.
bool WriteImportFile(const std::filesystem::path& file, const DataSetShape& shape,
                     std::int64_t lines, std::string* error);

}  // namespace tools

#pragma once

// The file export-bookings writes, read back by import-bookings: each booking of the
// export that a user would have entered (a plain booking, a split booking with its parts,
// the paying side of a transfer, a correction, a gift-box entry) becomes one line of the
// import's own form, so it runs through the same checks and store steps. Split parts and
// the receiving sides of transfers are made again by storing their booking. A correction
// sets the balance it set before (SOLLHABEN once executed).

#include <optional>
#include <string>
#include <vector>

namespace tools {

// The import's columns, in this order: KONTO, DATUM, ART, BETRAG, KATEGORIE, EMPFAENGER,
// BUCHTEXT, PERIODE, ENDE, AKTION.
std::vector<std::string> ImportColumnNames();

struct ImportRow {
  int line = 0;  // the export file's line of the booking
  std::vector<std::string> columns;
};

// Whether `header` is the export's header (the 22 field names of BUCH in their order).
bool IsExportHeader(const std::vector<std::string>& header);

// The bookings of the export's records (each split into its 22 columns; `lines` holds
// each one's file line) as import rows; nullopt after a German message naming the line.
std::optional<std::vector<ImportRow>> ImportRowsOfExport(
    const std::vector<std::vector<std::string>>& records, const std::vector<int>& lines);

}  // namespace tools

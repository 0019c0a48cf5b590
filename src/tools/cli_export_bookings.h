#pragma once

#include <string>

#include "store/buch_record.h"
#include "tools/cli_command.h"

namespace tools {

// export-bookings [--account N] [--from TT.MM.JJJJ] [--to TT.MM.JJJJ]: the records of
// BUCH (split parts and counter bookings included) in the order of the index KONTO,
// DATUM, INDEX, as CSV with the 22 field names as header.
extern const CliCommand kExportBookingsCommand;

// The header line and one booking's line of the export.
std::string ExportHeaderLine();
std::string ExportLine(const store::TBuchRecord& booking);

}  // namespace tools

#pragma once

#include "tools/cli_command.h"

namespace tools {

// import-bookings DATEI.csv: one booking a line, stored as "ok" of the booking dialog
// stores it (ledger::ValidateBookingEntry, then ledger::StoreBooking; corrections and
// gift-box entries through their own store steps), the whole file one data-set step: a
// line that fails stores nothing of the file, and the message names line and column.
extern const CliCommand kImportBookingsCommand;

}  // namespace tools

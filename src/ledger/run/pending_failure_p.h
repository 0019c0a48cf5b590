#pragma once

// How the run and the accrual end the program on a table failure (a run-time error after
// the open transaction rolled back): the cause names the booking or index and the
// engine's status.

#include <cstdint>
#include <string_view>

#include "store/db_status.h"

namespace ledger {

// "BUCH: <what> <number> (<status text>)" with the last table status.
[[noreturn]] void BookingFailure(int code, std::string_view what, std::int32_t number);
// "<table>: Index <index> nicht verfügbar (<status text>)".
[[noreturn]] void IndexFailure(std::string_view table, std::string_view index,
                               store::TDbStatus status);

}  // namespace ledger

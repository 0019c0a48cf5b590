#pragma once

// The reorganisation of the data set (command 125): every running balance of BUCH
// recomputed from the start. The walk goes through BUCH in the order of the composite key
// KONTO, FATHERINDEX, AUSGEFUEHRT, DATUM ("4/17/18/5", added as a maintained index when
// the table lacks it) with a balance that starts at 0 for every account, and applies the
// booking store's balance rule (store::ApplyBalanceRule) to each main or plain booking;
// a booking whose BETRAG or SOLLHABEN comes out different is written back. Split parts
// (FATHERINDEX set) carry no running balance and are left as they are.
//
// The whole walk is one data-set step: a write that fails ends it, and then nothing of
// it is stored.

#include <cstdint>
#include <functional>
#include <string>

namespace store {
class TDatabase;
}

namespace planning {

// The question before the reorganisation (OK/Cancel, exclamation icon, program title).
inline constexpr const char* kReorganiseQuestion =
    "Die Kassiopa Datenbank wird reorganisiert.\r\nDiese Aktion ist u.U. zeitaufwendig!";

struct ReorganisationResult {
  std::int32_t bookings = 0;   // bookings walked
  std::int32_t rewritten = 0;  // bookings whose BETRAG or SOLLHABEN changed
  bool stored = true;          // false: a write or the commit failed, nothing is stored
  std::string failure;         // German, when not stored
};

// Told the bookings walked so far and their total, every few thousand bookings.
using ReorganisationProgress = std::function<void(std::int32_t done, std::int32_t total)>;

// The walk (see above). A BUCH that cannot be opened in the key's order ends the program
// with a run-time error.
ReorganisationResult Reorganise(store::TDatabase& database,
                                const ReorganisationProgress& progress = {});

}  // namespace planning

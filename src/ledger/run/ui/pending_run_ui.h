#pragma once

// The pending-bookings run in the program: command 134 "&Anstehende Buchungen" (also
// toolbar button 8) and timer 1111, one second after the frame is up. While the run
// posts, the message "Fällige Zahlungen werden ausgeführt. Bitte einen Augenblick
// Geduld!" stands over the frame, the cursor is the hourglass, and a run of more than a
// few hundred bookings tells its progress in the status line while the windows keep
// painting.

#include <functional>
#include <optional>
#include <string>

#include "base/date.h"
#include "ledger/run/pending_run.h"

namespace ledger::ui {

// Told, with the step's own text, when a step of the run could not be stored.
inline constexpr const char* kNotStoredText =
    "Die anstehenden Buchungen konnten nicht gespeichert werden; der Datenbestand bleibt, "
    "wie er vor dem Lauf war.";

// What the run works on, asked for when it starts; nullopt while the data are not
// loaded (then the run does nothing).
using PendingRunSource = std::function<std::optional<ledger::PendingRunData>()>;

// The status-line text of the progress: "Anstehende Buchungen: 1.250 Buchungen bis
// 15.03.1995".
std::string ProgressText(const base::TDate& date, int bookings);

// The frame's run: all accounts up to Today + the lead time of the settings.
ledger::PendingRunResult RunFramePendingBookings(const PendingRunSource& source);

// Registers the dialogs, command 134 and the timer hook.
void InstallPendingRun(PendingRunSource source);

}  // namespace ledger::ui

#pragma once

// The completeness check of the start: before the database is started, a restore a kill
// interrupted is finished or discarded (restore_switch.h), then the data set is checked
// for the files the start needs. A missing program file ends the program (the boxes say
// to install anew); missing data files offer the restore in start-up mode, after which
// the start goes on only when everything is there.

#include <functional>
#include <string>

#include "platform/message_layer.h"

namespace safety {

enum class StartupCheckResult { kComplete, kProgramFilesMissing, kDataFilesMissing };

// Finds what is missing and shows the box for it ("Achtung: Fehler"); shows nothing when
// the set is complete.
StartupCheckResult CheckDataSetAtStart(platform::WindowHandle owner = platform::kNoWindow);

// The whole step: settle (its log line goes to `log`), check, and for missing data files
// run `restoreAtStart` (the restore dialog in start-up mode). Answers whether the start
// may go on.
bool RunStartupCheck(const std::function<void()>& restoreAtStart,
                     const std::function<void(const std::string&)>& log,
                     platform::WindowHandle owner = platform::kNoWindow);

}  // namespace safety

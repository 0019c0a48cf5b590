#pragma once

// The program's answer to a run-time error (store/runtime_error.h). By the time the
// handler runs the store has already rolled back every open write bracket, so the
// tables are as before the operation that failed; the handler only tells and ends:
//
//   KASSIOPA.LOG   "Laufzeitfehler 221: KONTO.DAT fehlt oder kann nicht geladen werden ..."
//   box            caption "RALO - Kassiopa", text "Laufzeitfehler 221", a line break and
//                  the cause, stop icon
//   exit code      221 (platform::EndProgram)
//
// The log line is appended even after the start: a run-time error is the one event
// after the start that the log must keep, since the process ends right afterwards.

#include <string>

namespace app {

// The log line and the box text of a run-time error.
std::string RuntimeErrorLogLine(int code, const std::string& cause);
std::string RuntimeErrorBoxText(int code, const std::string& cause);

// Writes the log line, shows the box and ends the program with `code` through the
// installed exiter (tests install a throwing one and catch platform::ProgramEnded).
[[noreturn]] void ReportRuntimeError(int code, const std::string& cause);

// Installs ReportRuntimeError as the store's run-time error handler.
void InstallRuntimeErrorHandler();

}  // namespace app

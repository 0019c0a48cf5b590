#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// An ordered list of named steps: the program's start (and, as a second list, its
// shutdown). Each subsystem wires its step in by name at its place, e.g.
//
//   sequence.InsertAfter(kStepDiagnosticLog, kStepDatabase, [] { return OpenEngine(); });
//
// A step answers true to go on; false stops the sequence (the step has reported why and,
// where the start cannot go on, ended the program itself).
class TStartupSequence {
public:
  using Step = std::function<bool()>;

  // Appends a step. A name used twice is refused (false).
  bool Add(std::string name, Step step);
  // Places a step right after / before an existing one; false when `existing` is not
  // there or `name` is taken.
  bool InsertAfter(std::string_view existing, std::string name, Step step);
  bool InsertBefore(std::string_view existing, std::string name, Step step);
  // Replaces the action of an existing step (a hook point that starts empty).
  bool Replace(std::string_view name, Step step);
  bool Contains(std::string_view name) const;

  // Runs the steps in order; answers false at the first step that answers false.
  // Steps without an action (open hook points) are passed over.
  bool Run();
  // The steps in order, and the names of those that ran in the last Run.
  std::vector<std::string> Names() const;
  const std::vector<std::string>& Ran() const { return m_ran; }

private:
  struct Entry {
    std::string name;
    Step step;
  };
  std::vector<Entry>::iterator Find(std::string_view name);

  std::vector<Entry> m_steps;
  std::vector<std::string> m_ran;
};

// The names of the start steps, in their order. Steps marked "hook" start as open hook
// points (no action) until their subsystem fills them with Replace.
inline constexpr std::string_view kStepSingleInstance = "single-instance";
inline constexpr std::string_view kStepToday = "today";
inline constexpr std::string_view kStepRegisterTypes = "register-types";
inline constexpr std::string_view kStepDiagnosticLog = "diagnostic-log";
inline constexpr std::string_view kStepDatabase = "database";                     // hook
inline constexpr std::string_view kStepDataSetCheck = "data-set-check";           // hook
inline constexpr std::string_view kStepTables = "tables";                         // hook
inline constexpr std::string_view kStepTransColl = "trans-dat";                   // hook
inline constexpr std::string_view kStepAccounts = "konto-dat";                    // hook
inline constexpr std::string_view kStepRecoverSimulation = "recover-simulation";  // hook
inline constexpr std::string_view kStepHelpList = "help-list";
inline constexpr std::string_view kStepFrame = "frame";

// The names of the shutdown steps (run after the frame is gone), in their order.
inline constexpr std::string_view kStopFreeLibraries = "free-libraries";      // hook
inline constexpr std::string_view kStopDisposeAccounts = "dispose-accounts";  // hook
inline constexpr std::string_view kStopStoreTransColl = "store-trans-dat";    // hook
inline constexpr std::string_view kStopCloseTables = "close-tables";          // hook
inline constexpr std::string_view kStopCloseDatabase = "close-database";      // hook

}  // namespace shell

#pragma once

// Simulation mode ("Planspiel") and the forecast ("Prognose"). While the mode lasts the
// user may change anything; ending it puts back the data set as it was before (snapshot
// slot 1). A forecast posts future bookings with the pending-bookings run in its
// simulation form; slot 2 keeps the data set before the latest forecast, so that it can
// be undone.
//
//   normal --StartSimulation()==1--> simulation --RunForecast()==1--> simulation with forecast
//   simulation with forecast --UndoForecast()--> simulation
//   simulation (with or without forecast) --EndSimulation()--> normal
//   a failed UndoForecast ends the simulation as well (the frame switches back).
//
// Ending the program in simulation mode leaves slot 1 on disk; the next start restores
// it (RecoverAbortedSimulation) before the frame is shown.
//
// The windows (PLAN_ALG, PLAN_MSG, PLAN_STAT, the ledger window's busy state) are the
// view's; every rule and message is here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "ledger/run/pending_run.h"
#include "planning/snapshot.h"
#include "platform/message_layer.h"

namespace store {
class AccountCollection;
class TDatabase;
class TransColl;
}  // namespace store

namespace planning {

// What PLAN_ALG sets: one account or all (EmptyLong), and either the target date or the
// target amount (the other one empty).
struct SimulationParams {
  std::int32_t account = base::EmptyLong;
  base::TDate targetDate = base::EmptyDate;
  double targetAmount = base::EmptyDouble;
};

// The texts of the mode (exactly as the program shows them).
inline constexpr const char* kCopyBeforeSimulationText =
    "Der aktuelle Datenbestand wird kopiert.\r\nEr wird bei Beenden des Planspiels\r\n"
    "restauriert.";
inline constexpr const char* kCopyBeforeForecastText =
    "Der aktuelle Datenbestand wird kopiert.\r\nDamit kann das Planspiel nach der Prognose "
    "fortgesetzt werden.";
inline constexpr const char* kRestoreBeforeSimulationText =
    "Der Datenbestand vor dem Planspiel wird restauriert.";
inline constexpr const char* kRestoreBeforeForecastText =
    "Der Datenbestand vor der Prognose wird restauriert.";
inline constexpr const char* kRecoveryText =
    "RALO - Kassiopa wurde in einem früheren Lauf im Planspielmodus abgebrochen.\r\nDer "
    "Datenbestand vor diesem Planspiel wird wiederhergestellt.";

// At start, when slot 1 cannot be restored because it is damaged or incomplete: the data
// the program stands on are the simulation's. The user chooses (Ja) to go on with them,
// the slot then kept aside under the names `kept` will list, or (Nein) to end the
// program with nothing changed. `error` and `file` as the check of the slot named them.
std::string DamagedSlotText(int error, const std::string& file);
// After the slot was set aside: where its files are kept.
std::string SlotKeptText(const std::vector<std::string>& kept);

// "Planspiel kann nicht gestartet werden!..." with the error number, and the others.
std::string StartFailedText(int error);
std::string ForecastSnapshotFailedText(int error);
std::string EndFailedText(int error);
std::string UndoFailedText(int error);

// PLAN_STAT's static 100 ("'Girokonto'" or "alle Konten") and 101 ("am 31.12.2030."
// or "bei Kontostand 10.000,00.").
std::string StatusOverText(const SimulationParams& params, const store::AccountCollection& accounts,
                           const std::string& accountName);
std::string StatusEndText(const SimulationParams& params);

// The windows of the mode.
class SimulationView {
public:
  virtual ~SimulationView() = default;
  // PLAN_ALG, filled with `params`; false unless it ended with OK.
  virtual bool AskParams(SimulationParams& params) = 0;
  // PLAN_MSG with `text` (shown until CloseMessage).
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void CloseMessage() = 0;
  // The busy bracket: the ledger window minimised and disabled, then enabled and
  // restored.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // PLAN_STAT with its statics 100 and 101; answers the window that WM_FORECASTPROGRESS
  // goes to (kNoWindow: none). Its cancel button calls TSimulation::Cancel.
  virtual platform::WindowHandle OpenStatus(const std::string& over, const std::string& end) = 0;
  virtual void CloseStatus() = 0;
  // Handles the waiting window messages (the status window's cancel) during a forecast.
  virtual void ProcessMessages() {}
  // The account ledger window (WM_LEDGERRELOAD), kNoWindow when none is open.
  virtual platform::WindowHandle LedgerWindow() = 0;
  // The name of account `number` in the account list.
  virtual std::string AccountName(std::int32_t number) = 0;
  // After a restore: the account list file (the user file) read again; false when it
  // cannot be.
  virtual bool ReloadAccountList() = 0;
  // A failed undo ends the simulation as command 114 does (the frame's switch back).
  virtual void EndSimulationFromUndo() = 0;
};

// The run-time error code when the data set cannot be put back or used after a
// restore: the program stops.
inline constexpr int kRuntimeSimulationRestore = 220;

// At start, after the tables, TRANS.DAT and KONTO.DAT: when slot 1 exists the program
// ended in simulation mode; the user is told (kRecoveryText) and slot 1 restored, slot 2
// removed (a failure stops the program). Answers whether there was one.
//
// A slot 1 that is damaged (a member missing or unreadable) cannot be restored; ending the
// program then would end every later start the same way. The user is asked instead
// (DamagedSlotText): Ja keeps the current data (the simulation's) as the data set, sets
// slot 1 aside under other names (TSnapshots::SetSnapshotAside, nothing deleted), removes
// slot 2 and tells where the files are kept (SlotKeptText); Nein ends the program with
// nothing changed (run-time error kRuntimeSimulationRestore).
bool RecoverAbortedSimulation(store::TDatabase& database, store::AccountCollection& accounts,
                              store::TransColl& agenda);

class TSimulation {
public:
  TSimulation(store::TDatabase& database, store::AccountCollection& accounts,
              store::TransColl& agenda, SimulationView& view);
  ~TSimulation();

  // 1 started, 2 the snapshot failed (told), 0 PLAN_ALG cancelled.
  int StartSimulation();
  // Puts the data set before the simulation back. A failure is told and stops the
  // program (run-time error kRuntimeSimulationRestore).
  void EndSimulation();
  // 1 posted, 2 not posted (the snapshot failed and the user cancelled).
  int RunForecast();
  // Puts the data set before the latest forecast back; a failure is told and ends the
  // simulation (view.EndSimulationFromUndo()). Answers whether it was undone.
  bool UndoForecast();
  // planning::RecoverAbortedSimulation over this simulation's data set; the mode is off
  // afterwards.
  bool RecoverAbortedSimulation();

  // The status window's cancel: the running forecast stops at its next check.
  void Cancel() { m_cancelled = true; }
  bool Cancelled() const { return m_cancelled; }

  bool Running() const { return m_running; }
  bool ForecastDone() const { return m_forecastDone; }
  const SimulationParams& Params() const { return m_params; }
  void SetParams(const SimulationParams& params) { m_params = params; }
  const ledger::PendingRunResult& LastForecast() const { return m_lastForecast; }
  TSnapshots& Snapshots() { return m_snapshots; }
  // The run's today (EmptyDate: platform::Today()).
  void SetToday(const base::TDate& today) { m_today = today; }
  // Whether windows hold BUCH and KAT acquired (the program: true). A restore ends every
  // access bracket, so BUCH and KAT are then acquired again for them; a caller without
  // windows (kassiopa-cli) holds none and leaves the tables closed.
  void SetWindowsHoldTables(bool hold) { m_windowsHoldTables = hold; }

private:
  class Observer;
  // Restores `slot`, then acquires BUCH and KAT and reloads the account list; false
  // when the restore itself failed (nothing changed then, or the note finishes it).
  bool Restore(int slot, const char* text);
  void AfterRestore();

  store::TDatabase& m_database;
  store::AccountCollection& m_accounts;
  store::TransColl& m_agenda;
  SimulationView& m_view;
  TSnapshots m_snapshots;
  SimulationParams m_params;
  ledger::PendingRunResult m_lastForecast;
  base::TDate m_today = base::EmptyDate;
  bool m_running = false;
  bool m_forecastDone = false;
  bool m_cancelled = false;
  bool m_windowsHoldTables = true;
};

}  // namespace planning

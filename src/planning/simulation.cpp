#include "planning/simulation.h"

#include "base/beep.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "engine/status.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"

namespace planning {

namespace {

std::string Number(int error) {
  return std::to_string(error);
}

int Tell(const std::string& text, platform::BoxButtons buttons = platform::BoxButtons::Ok) {
  return platform::ShowMessageBox(text, platform::kProgramTitle, platform::BoxIcon::Exclamation,
                                  buttons, platform::FrameWindow());
}

}  // namespace

std::string DamagedSlotText(int error, const std::string& file) {
  return "Die gesicherten Daten vor dem Planspiel (Kopie 1) sind beschädigt und lassen sich "
         "nicht wiederherstellen (Fehler " +
         Number(error) + ": " + file +
         ").\r\nDer aktuelle Datenbestand ist der des Planspiels.\r\n\r\n"
         "Ja: mit dem aktuellen Datenbestand weiterarbeiten. Die beschädigte Kopie wird "
         "unter anderem Namen aufbewahrt, nichts wird gelöscht.\r\n"
         "Nein: das Programm beenden. Nichts wird verändert.";
}

std::string SlotKeptText(const std::vector<std::string>& kept) {
  std::string names;
  for (const std::string& name : kept) names += (names.empty() ? "" : ", ") + name;
  return "Die beschädigte Kopie 1 ist im Datenverzeichnis aufbewahrt als: " + names + ".";
}

std::string StartFailedText(int error) {
  return "Planspiel kann nicht gestartet werden!\r\nAktuelle Daten lassen sich nicht kopieren "
         "(Fehler " +
         Number(error) + ")\r\n";
}

std::string ForecastSnapshotFailedText(int error) {
  return "Die Prognose kann zwar erstellt werden, aber zum jetzigenZustand zurückzukehren wird "
         "nicht möglich sein!\r\nAktuelle Daten lassen sich nicht kopieren (Fehler " +
         Number(error) + ")\r\n";
}

std::string EndFailedText(int error) {
  return "Die originalen Daten lassen sich nicht restaurieren (Fehler " + Number(error) +
         ")\r\nSie müssen leider auf Ihre letzte Datensicherung zurückgreifen!";
}

std::string UndoFailedText(int error) {
  return "Rücksetzen vor die Prognose nicht möglich!\r\nGesicherte Daten lassen sich nicht "
         "restaurieren (Fehler " +
         Number(error) + ")\r\nPlanspiel wird beendet.";
}

std::string StatusOverText(const SimulationParams& params, const store::AccountCollection&,
                           const std::string& accountName) {
  if (base::IsEmptyLong(params.account)) return "alle Konten";
  return "'" + accountName + "'";
}

std::string StatusEndText(const SimulationParams& params) {
  if (!base::IsEmpty(params.targetAmount)) {
    return "bei Kontostand " + base::FormatNumber(params.targetAmount, 2) + ".";
  }
  return "am " + base::DateText(params.targetDate) + ".";
}

// The forecast's view of the run: waiting messages handled between its steps, and the
// cancel flag.
class TSimulation::Observer : public ledger::PendingRunObserver {
public:
  explicit Observer(TSimulation& simulation) : m_simulation(simulation) {}
  bool KeepGoing() override {
    m_simulation.m_view.ProcessMessages();
    return !m_simulation.m_cancelled;
  }

private:
  TSimulation& m_simulation;
};

TSimulation::TSimulation(store::TDatabase& database, store::AccountCollection& accounts,
                         store::TransColl& agenda, SimulationView& view)
    : m_database(database),
      m_accounts(accounts),
      m_agenda(agenda),
      m_view(view),
      m_snapshots(database, accounts, agenda) {}

TSimulation::~TSimulation() = default;

int TSimulation::StartSimulation() {
  SimulationParams params = m_params;
  if (!m_view.AskParams(params)) return 0;
  m_params = params;
  m_view.BeginBusy();
  m_view.ShowMessage(kCopyBeforeSimulationText);
  bool taken = false;
  {
    platform::WaitCursor wait;
    taken = m_snapshots.TakeSnapshot(1);
  }
  m_view.CloseMessage();
  m_view.EndBusy();
  if (!taken) {
    base::Beep();
    Tell(StartFailedText(m_snapshots.LastError()));
    return 2;
  }
  // The snapshot leaves the tables' access brackets as they were: nothing to begin again.
  m_running = true;
  m_forecastDone = false;
  return 1;
}

void TSimulation::AfterRestore() {
  if (m_windowsHoldTables && (!m_database.Buch().Acquire() || !m_database.Kat().Acquire())) {
    store::RuntimeError(kRuntimeSimulationRestore,
                        "Planspiel: BUCH oder KAT nach dem Restaurieren nicht verfügbar");
  }
  if (!m_view.ReloadAccountList()) {
    store::RuntimeError(kRuntimeSimulationRestore,
                        "Planspiel: die Kontenliste kann nicht geladen werden");
  }
  const platform::WindowHandle ledger = m_view.LedgerWindow();
  if (ledger != platform::kNoWindow) platform::SendMessage(ledger, platform::WM_LEDGERRELOAD);
}

bool TSimulation::Restore(int slot, const char* text) {
  m_view.BeginBusy();
  m_view.ShowMessage(text);
  bool restored = false;
  {
    platform::WaitCursor wait;
    restored = m_snapshots.RestoreSnapshot(slot);
  }
  m_view.CloseMessage();
  if (restored) AfterRestore();
  m_view.EndBusy();
  return restored;
}

void TSimulation::EndSimulation() {
  const bool restored = Restore(1, kRestoreBeforeSimulationText);
  m_running = false;
  m_forecastDone = false;
  if (!restored) {
    base::Beep();
    Tell(EndFailedText(m_snapshots.LastError()));
    store::RuntimeError(kRuntimeSimulationRestore,
                        "Planspiel: Datenbestand vor dem Planspiel nicht restaurierbar (Fehler " +
                            Number(m_snapshots.LastError()) + ", " + m_snapshots.LastDetail() +
                            ")");
  }
  if (!m_snapshots.DeleteSnapshot(2)) {
    store::RuntimeError(kRuntimeSimulationRestore,
                        "Planspiel: Kopie 2 nicht löschbar (" + m_snapshots.LastDetail() + ")");
  }
}

int TSimulation::RunForecast() {
  m_view.BeginBusy();
  m_view.ShowMessage(kCopyBeforeForecastText);
  bool taken = false;
  {
    platform::WaitCursor wait;
    taken = m_snapshots.TakeSnapshot(2);
  }
  m_view.CloseMessage();
  if (!taken) {
    base::Beep();
    if (Tell(ForecastSnapshotFailedText(m_snapshots.LastError()), platform::BoxButtons::OkCancel) !=
        platform::IDOK) {
      m_view.EndBusy();
      return 2;
    }
  }
  const std::string accountName =
      base::IsEmptyLong(m_params.account) ? std::string() : m_view.AccountName(m_params.account);
  m_cancelled = false;
  const platform::WindowHandle status =
      m_view.OpenStatus(StatusOverText(m_params, m_accounts, accountName), StatusEndText(m_params));
  Observer observer(*this);
  ledger::PendingRunData data{static_cast<store::TBookingStore&>(m_database.Buch()),
                              m_database.Kat(), m_database.Frist(), m_agenda, m_accounts};
  ledger::PendingRunParams params;
  params.parent = platform::FrameWindow();
  params.statusWindow = status;
  params.ledgerWindow = m_view.LedgerWindow();
  params.accountFilter = m_params.account;
  params.endDate = m_params.targetDate;
  params.targetAmount = m_params.targetAmount;
  params.simulation = true;
  params.today = m_today;
  params.observer = &observer;
  m_lastForecast = ledger::RunPendingBookings(data, params);
  m_view.CloseStatus();
  m_view.EndBusy();
  if (!m_lastForecast.stored) {
    Tell("Die Prognose konnte nicht gespeichert werden.\r\n" + m_lastForecast.failure);
  }
  m_forecastDone = true;
  return 1;
}

bool TSimulation::UndoForecast() {
  m_forecastDone = false;
  if (Restore(2, kRestoreBeforeForecastText)) return true;
  base::Beep();
  Tell(UndoFailedText(m_snapshots.LastError()));
  m_view.EndSimulationFromUndo();
  return false;
}

bool RecoverAbortedSimulation(store::TDatabase& database, store::AccountCollection& accounts,
                              store::TransColl& agenda) {
  TSnapshots snapshots(database, accounts, agenda);
  // A slot 2 alone is left of nothing that can be resumed.
  if (!snapshots.SnapshotExists(1)) return false;
  Tell(kRecoveryText);
  if (!snapshots.CheckSnapshot(1) && snapshots.LastError() != engine::kTransactionActive) {
    base::Beep();
    if (Tell(DamagedSlotText(snapshots.LastError(), snapshots.LastDetail()),
             platform::BoxButtons::YesNo) != platform::IDYES) {
      store::RuntimeError(kRuntimeSimulationRestore,
                          "Planspiel: Datenbestand vor dem Planspiel beschädigt (Fehler " +
                              Number(snapshots.LastError()) + ", " + snapshots.LastDetail() +
                              "); Programm auf Wunsch beendet, nichts verändert");
    }
    std::vector<std::string> kept;
    if (!snapshots.SetSnapshotAside(1, kept)) {
      store::RuntimeError(kRuntimeSimulationRestore,
                          "Planspiel: beschädigte Kopie 1 nicht beiseitegelegt (Fehler " +
                              Number(snapshots.LastError()) + ", " + snapshots.LastDetail() +
                              "); keine Datei gelöscht, der aktuelle Datenbestand ist unverändert");
    }
    snapshots.DeleteSnapshot(2);
    Tell(SlotKeptText(kept));
    return true;
  }
  if (!snapshots.RestoreSnapshot(1)) {
    store::RuntimeError(kRuntimeSimulationRestore,
                        "Planspiel: Datenbestand vor dem Planspiel nicht restaurierbar (Fehler " +
                            Number(snapshots.LastError()) + ", " + snapshots.LastDetail() + ")");
  }
  snapshots.DeleteSnapshot(2);
  return true;
}

bool TSimulation::RecoverAbortedSimulation() {
  m_running = false;
  m_forecastDone = false;
  return planning::RecoverAbortedSimulation(m_database, m_accounts, m_agenda);
}

}  // namespace planning

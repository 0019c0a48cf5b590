#pragma once

// The planning subsystem in the program: command 114's hooks (StartSimulation and
// EndSimulation), command 125 (the reorganisation with its question), the dialog PLAN_ALG,
// and the forecast and undo of the ledger window's buttons 610 and 611.
//
//   planning::ui::InstallPlanning([&data] { return planning::ui::PlanningSources{...}; });
//   ledgerSources.forecast = &planning::ui::ForecastButton;
//   ledgerSources.undoForecast = &planning::ui::UndoForecastButton;

#include <functional>

#include "planning/simulation.h"
#include "platform/responder.h"

namespace store {
class AccountCollection;
class TDatabase;
class TransColl;
}  // namespace store

namespace planning::ui {

struct PlanningSources {
  store::TDatabase* database = nullptr;
  store::AccountCollection* accounts = nullptr;
  store::TransColl* agenda = nullptr;
};
using PlanningSourcesProvider = std::function<PlanningSources()>;

// What PLAN_ALG fills (platform::RunDialog's data).
struct PlanDialogData : public platform::DialogData {
  SimulationParams params;
};

void InstallPlanning(PlanningSourcesProvider sources);

// Button 610: RunForecast of the running simulation (0 when none runs).
int ForecastButton();
// Button 611: UndoForecast of the running simulation.
void UndoForecastButton();

}  // namespace planning::ui

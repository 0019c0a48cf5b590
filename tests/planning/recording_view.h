#pragma once

// The simulation's windows for tests: PLAN_ALG answers from `params` (or is cancelled),
// and every window that opens or closes is written down as one line.

#include <functional>
#include <string>
#include <vector>

#include "ledger/run/pending_run.h"
#include "planning/simulation.h"
#include "support/recording_window.h"

namespace planningtest {

class RecordingView : public planning::SimulationView {
public:
  bool AskParams(planning::SimulationParams& p) override {
    log.push_back("PLAN_ALG");
    if (!ok) return false;
    p = params;
    return true;
  }
  void ShowMessage(const std::string& text) override { log.push_back("PLAN_MSG " + text); }
  void CloseMessage() override { log.push_back("PLAN_MSG closed"); }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
  platform::WindowHandle OpenStatus(const std::string& over, const std::string& end) override {
    log.push_back("PLAN_STAT " + over + " " + end);
    return status.Handle();
  }
  void CloseStatus() override { log.push_back("PLAN_STAT closed"); }
  void ProcessMessages() override {
    ++processed;
    if (onProcess) onProcess();
  }
  platform::WindowHandle LedgerWindow() override { return ledger.Handle(); }
  std::string AccountName(std::int32_t number) override {
    return "Girokonto " + std::to_string(number + 1);
  }
  bool ReloadAccountList() override {
    ++reloads;
    return true;
  }
  void EndSimulationFromUndo() override { log.push_back("end from undo"); }

  RecordingView() {
    // The run's progress lives on its stack: copied when it arrives.
    status.SetAnswerer([this](const testsupport::ReceivedMessage& m) -> platform::LResult {
      if (m.message == platform::WM_FORECASTPROGRESS) {
        progress.push_back(*reinterpret_cast<const ledger::ForecastProgress*>(m.lParam));
      }
      return 0;
    });
  }

  planning::SimulationParams params;
  bool ok = true;
  std::vector<std::string> log;
  int busy = 0;
  int processed = 0;
  int reloads = 0;
  std::function<void()> onProcess;
  std::vector<ledger::ForecastProgress> progress;  // WM_FORECASTPROGRESS as it came
  testsupport::RecordingWindow status;
  testsupport::RecordingWindow ledger;
};

}  // namespace planningtest

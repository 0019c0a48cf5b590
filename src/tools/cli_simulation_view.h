#pragma once

// The simulation's windows for kassiopa-cli: no windows at all; the parameters come from
// the command's options, the account list from the data set's user file.

#include "planning/simulation.h"

namespace tools {

class TCliDataSet;

class TCliSimulationView : public planning::SimulationView {
public:
  TCliSimulationView(TCliDataSet& set, const planning::SimulationParams& params)
      : m_set(set), m_params(params) {}
  bool AskParams(planning::SimulationParams& params) override;
  void ShowMessage(const std::string&) override {}
  void CloseMessage() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  platform::WindowHandle OpenStatus(const std::string&, const std::string&) override {
    return platform::kNoWindow;
  }
  void CloseStatus() override {}
  platform::WindowHandle LedgerWindow() override { return platform::kNoWindow; }
  std::string AccountName(std::int32_t number) override;
  bool ReloadAccountList() override;
  void EndSimulationFromUndo() override {}

private:
  TCliDataSet& m_set;
  planning::SimulationParams m_params;
};

}  // namespace tools

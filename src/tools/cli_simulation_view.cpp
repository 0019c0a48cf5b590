#include "tools/cli_simulation_view.h"

#include "safety/user_file.h"
#include "tools/cli_data_set.h"

namespace tools {

bool TCliSimulationView::AskParams(planning::SimulationParams& params) {
  params = m_params;
  return true;
}

std::string TCliSimulationView::AccountName(std::int32_t number) {
  return m_set.AccountName(number);
}

bool TCliSimulationView::ReloadAccountList() {
  return safety::LoadUserFile("", m_set.User()) == base::StreamStatus::kOk;
}

}  // namespace tools

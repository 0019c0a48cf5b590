#pragma once

// The planning windows: PLAN_ALG (modal, the simulation's parameters), PLAN_MSG (a
// small modeless window with one text while a snapshot is taken or restored) and
// PLAN_STAT (the forecast's modeless status window; its cancel button stops the run).

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "planning/simulation.h"
#include "platform/message_layer.h"
#include "qtplatform/dialog.h"

class QLabel;

namespace planning::ui {

// PLAN_ALG over the accounts of the account list (number and name, in list order).
class TPlanAlgDlg : public qtplatform::TDialog {
public:
  struct Entry {
    std::int32_t number;
    std::string name;
  };
  TPlanAlgDlg(QWidget* parent, std::vector<Entry> accounts, SimulationParams& params);

  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void Enabling();

  std::vector<Entry> m_accounts;
  SimulationParams& m_params;
};

// PLAN_MSG ("RALO - Kassiopa Planspiel") with static 100.
class TPlanMessage : public QDialog {
public:
  TPlanMessage(QWidget* parent, const std::string& text);
};

// PLAN_STAT: statics 100 (over), 101 (end), 102 (date), 103 (balance); button 2 calls
// `cancel` and closes the window. WM_FORECASTPROGRESS to Handle() fills 102 and 103.
class TPlanStatus : public QDialog, public platform::MessageReceiver {
public:
  TPlanStatus(QWidget* parent, const std::string& over, const std::string& end,
              std::function<void()> cancel);
  ~TPlanStatus() override;
  platform::WindowHandle Handle() const { return m_handle; }
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

private:
  platform::WindowHandle m_handle;
  QLabel* m_date = nullptr;
  QLabel* m_balance = nullptr;
  std::function<void()> m_cancel;
};

}  // namespace planning::ui

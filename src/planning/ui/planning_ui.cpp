#include "planning/ui/planning_ui.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "planning/plan_dialog.h"
#include "planning/reorganisation.h"
#include "planning/ui/plan_dialogs.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/dialog_resources.h"
#include "qtplatform/qt_responder.h"
#include "qtplatform/window_base.h"
#include "safety/login.h"
#include "safety/user_file.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"

namespace planning::ui {

namespace {

QWidget* Frame() {
  return qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
}

// The ledger window's MDI child (the window itself when it has none).
QWidget* LedgerFrame() {
  QWidget* ledger = qtplatform::TWindowBase::WidgetOf(shell::State().activeLedgerWindow);
  if (ledger == nullptr) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(ledger->parentWidget())) return sub;
  return ledger;
}

void KeepPainting() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

class FrameView : public SimulationView {
public:
  bool AskParams(SimulationParams& params) override {
    PlanDialogData data;
    data.params = params;
    platform::DialogRequest request;
    request.resource = kPlanDialogResource;
    request.owner = platform::FrameWindow();
    request.data = &data;
    if (platform::RunDialog(request) != platform::IDOK) return false;
    params = data.params;
    return true;
  }
  void ShowMessage(const std::string& text) override {
    m_message = std::make_unique<TPlanMessage>(Frame(), text);
    m_message->show();
    m_message->raise();
    KeepPainting();
  }
  void CloseMessage() override {
    m_message.reset();
    KeepPainting();
  }
  void BeginBusy() override {
    m_ledger = LedgerFrame();
    if (m_ledger) {
      m_ledger->showMinimized();
      m_ledger->setEnabled(false);
    }
  }
  void EndBusy() override {
    if (m_ledger) {
      m_ledger->setEnabled(true);
      m_ledger->showNormal();
    }
    m_ledger = nullptr;
  }
  platform::WindowHandle OpenStatus(const std::string& over, const std::string& end) override;
  void CloseStatus() override {
    m_status.reset();
    KeepPainting();
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  platform::WindowHandle LedgerWindow() override { return shell::State().activeLedgerWindow; }
  std::string AccountName(std::int32_t number) override {
    for (const safety::AccountListEntry& entry : safety::CurrentUserRecord().UsedAccounts()) {
      if (entry.Number == number) return entry.Name;
    }
    return {};
  }
  bool ReloadAccountList() override {
    return safety::LoadUserFile(safety::UserFileDirectory(), safety::CurrentUserRecord()) ==
           base::StreamStatus::kOk;
  }
  void EndSimulationFromUndo() override {
    // After the ledger's button handler returned: command 114 in simulation mode.
    QTimer::singleShot(0, [] {
      if (shell::State().simulationMode) shell::Commands().Run(shell::kCmdSimulation);
    });
  }

private:
  std::unique_ptr<TPlanMessage> m_message;
  std::unique_ptr<TPlanStatus> m_status;
  QPointer<QWidget> m_ledger;
};

struct Planning {
  PlanningSourcesProvider sources;
  FrameView view;
  std::unique_ptr<TSimulation> simulation;
};

Planning& State() {
  static Planning planning;
  return planning;
}

platform::WindowHandle FrameView::OpenStatus(const std::string& over, const std::string& end) {
  m_status = std::make_unique<TPlanStatus>(Frame(), over, end, [] {
    if (State().simulation) State().simulation->Cancel();
  });
  m_status->show();
  m_status->raise();
  KeepPainting();
  return m_status->Handle();
}

int StartSimulation() {
  Planning& p = State();
  const PlanningSources s = p.sources ? p.sources() : PlanningSources{};
  if (s.database == nullptr || s.accounts == nullptr || s.agenda == nullptr) return 0;
  p.simulation = std::make_unique<TSimulation>(*s.database, *s.accounts, *s.agenda, p.view);
  const int result = p.simulation->StartSimulation();
  if (result != 1) p.simulation.reset();
  return result;
}

void EndSimulation() {
  Planning& p = State();
  if (!p.simulation) return;
  p.simulation->EndSimulation();
  p.simulation.reset();
}

int Reorganise() {
  Planning& p = State();
  const PlanningSources s = p.sources ? p.sources() : PlanningSources{};
  if (s.database == nullptr) return 0;
  if (platform::ShowMessageBox(kReorganiseQuestion, platform::kProgramTitle,
                               platform::BoxIcon::Exclamation, platform::BoxButtons::OkCancel,
                               platform::FrameWindow()) != platform::IDOK) {
    return 0;
  }
  ReorganisationResult result;
  {
    platform::WaitCursor wait;
    result = planning::Reorganise(*s.database, [](std::int32_t, std::int32_t) { KeepPainting(); });
  }
  if (!result.stored) {
    platform::ShowMessageBox(result.failure, platform::kProgramTitle,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                             platform::FrameWindow());
  }
  const platform::WindowHandle ledger = shell::State().activeLedgerWindow;
  if (ledger != platform::kNoWindow) platform::SendMessage(ledger, platform::WM_LEDGERRELOAD);
  return 0;
}

}  // namespace

int ForecastButton() {
  Planning& p = State();
  return p.simulation ? p.simulation->RunForecast() : 0;
}

void UndoForecastButton() {
  Planning& p = State();
  if (p.simulation) p.simulation->UndoForecast();
}

void InstallPlanning(PlanningSourcesProvider sources) {
  State().sources = std::move(sources);
  qtplatform::RegisterDialogRunner(
      kPlanDialogResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<PlanDialogData*>(request.data);
        if (data == nullptr) return -1;
        std::vector<TPlanAlgDlg::Entry> accounts;
        // Every account of the list, secret ones included, in list order.
        for (const safety::AccountListEntry& entry : safety::CurrentUserRecord().UsedAccounts()) {
          accounts.push_back({entry.Number, entry.Name});
        }
        TPlanAlgDlg dialog(parent, std::move(accounts), data->params);
        return dialog.Execute();
      });
  shell::FrameHooks().startSimulation = &StartSimulation;
  shell::FrameHooks().endSimulation = &EndSimulation;
  shell::RegisterCommand(shell::kCmdReorganise, &Reorganise);
}

}  // namespace planning::ui

/*
 * Connects the charts to the program's commands, dialogs and frame. The command runs the chooser,
 * the chooser runs a selection dialog by its resource name, and OK there shows a chart. Double
 * clicks in a chart come back through the frame hooks to Drill. InstallCharts has to run before
 * any of this can work.
 */
#include "analysis/ui/charts_ui.h"

#include "analysis/chart_evaluation.h"
#include "analysis/ui/chart_dialog_ids.h"
#include "analysis/ui/chart_window.h"
#include "analysis/ui/comparison_dialog.h"
#include "analysis/ui/course_dialog.h"
#include "analysis/ui/share_dialog.h"
#include "platform/help_context.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/dialog.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"

namespace analysis::ui {
namespace {

int RunResource(const char* resource, platform::WindowHandle owner) {
  platform::DialogRequest request;
  request.resource = resource;
  request.owner = owner;
  return platform::RunDialog(request);
}

// WAHLDLG: each button runs its selection dialog; one that ended with OK ends the chooser.
class TChooserDialog : public qtplatform::TDialog {
public:
  explicit TChooserDialog(QWidget* parent) : TDialog(parent, kChooserResource) {
    SetHelpContext(kHelpChooser);
  }
  bool Command(int id) override {
    // Maps the button to a dialog resource; any other id, OK and Cancel included, leaves nullptr
    // and goes to the base class.
    const char* resource = id == kIdShareButton        ? kShareResource
                           : id == kIdComparisonButton ? kComparisonResource
                           : id == kIdCourseButton     ? kCourseResource
                                                       : nullptr;
    if (resource == nullptr) return TDialog::Command(id);
    // The OK is posted, so this call returns before the chooser ends. A cancelled selection posts
    // nothing, and the chooser stays open for another button.
    if (RunResource(resource, Handle()) == platform::IDOK)
      Post(platform::WM_COMMAND, platform::IDOK);
    return true;
  }
};

// Dialog needs a constructor from a parent widget and an Execute() whose result becomes that of
// RunDialog. The object lives only for that one run.
template <class Dialog>
void RegisterRunner(const char* resource) {
  qtplatform::RegisterDialogRunner(resource, [](QWidget* parent, platform::DialogRequest&) {
    Dialog dialog(parent);
    return dialog.Execute();
  });
}

void Drill(platform::LParam lParam, bool down) {
  TChartWindow* window = TChartWindow::FromHandle(static_cast<platform::WindowHandle>(lParam));
  if (window == nullptr) return;  // closed before the request arrived
  // Built afresh for each request, so nothing is carried over between drills; the key to follow is
  // in the window's DrillInfo().
  TChartEvaluation charts(CurrentChartSources());
  if (down) {
    charts.DrillDown(platform::FrameWindow(), *window);
  } else {
    charts.DrillUp(platform::FrameWindow(), *window);
  }
}

}  // namespace

int RunChartChooser() {
  platform::WaitCursor wait;
  return RunResource(kChooserResource, platform::FrameWindow());
}

void InstallCharts(ChartSourcesProvider sources) {
  // Dialogs, chart windows and drills ask CurrentChartSources() when they start work, so the
  // provider is set before any of them can be opened.
  SetChartSourcesProvider(std::move(sources));
  SetChartWindowMaker([](platform::WindowHandle parent, const ChartContent& content) {
    // The cast makes the lambda return the interface type, which is only one of the window's three
    // base classes.
    return static_cast<TChartWindowRef*>(OpenChartWindow(parent, content));
  });
  RegisterRunner<TChooserDialog>(kChooserResource);
  RegisterRunner<TShareDialog>(kShareResource);
  RegisterRunner<TComparisonDialog>(kComparisonResource);
  RegisterRunner<TCourseDialog>(kCourseResource);
  // Both hooks share Drill and differ only in the flag; lParam is the handle of the chart window
  // that was clicked.
  shell::FrameHooks().chartDrillDown = [](platform::LParam lParam) { Drill(lParam, true); };
  shell::FrameHooks().chartDrillUp = [](platform::LParam lParam) { Drill(lParam, false); };
  shell::RegisterCommand(kCmdCharts, [] { return RunChartChooser(); });
}

}  // namespace analysis::ui

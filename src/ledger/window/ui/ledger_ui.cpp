#include "ledger/window/ui/ledger_ui.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "ledger/window/deletion.h"
#include "ledger/window/selection.h"
#include "ledger/window/ui/ledger_window.h"
#include "ledger/window/ui/overwrite_dialog.h"
#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/program_exit.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "store/booking_store.h"

namespace ledger::ui {
namespace {

LedgerWindowSourcesProvider& Sources() {
  static LedgerWindowSourcesProvider sources;
  return sources;
}

QPointer<TLedgerWindow>& TheWindow() {
  static QPointer<TLedgerWindow> window;
  return window;
}

void SetLedgerItemGrayed(bool grayed) {
  if (shell::TMainFrame* frame = shell::MainFrame()) {
    frame->SetItemGrayed(shell::kCmdLedgerWindow, grayed);
  }
}

int RunExtendedSelection() {
  TLedgerWindow* window = LedgerWindow();
  if (window == nullptr) window = OpenLedgerWindow();
  if (window == nullptr) return 0;
  const LedgerWindowSources sources = Sources()();
  SelectionDialogData data;
  data.categoryCode = sources.categoryCode;
  platform::DialogRequest request;
  request.resource = ledger::kSelectionResource;
  request.owner = platform::FrameWindow();
  request.data = &data;
  if (platform::RunDialog(request) != platform::IDOK) return 0;
  std::unique_ptr<ledger::TExtendedSelection> selection;
  {
    platform::WaitCursor wait;
    selection = std::make_unique<ledger::TExtendedSelection>(*sources.buch, data.choice,
                                                             ledger::SecretAccounts(*sources.user));
  }
  if (shell::TMainFrame* frame = shell::MainFrame()) frame->ExtendedSelectionStarted();
  platform::SendMessage(window->Handle(), WM_LEDGEREXTENDED, 0,
                        reinterpret_cast<platform::LParam>(selection.release()));
  return 1;
}

}  // namespace

TLedgerWindow* LedgerWindow() {
  return TheWindow().data();
}

TLedgerWindow* OpenLedgerWindow() {
  if (TLedgerWindow* open = LedgerWindow()) {
    open->setFocus();
    return open;
  }
  if (!Sources()) return nullptr;
  const LedgerWindowSources sources = Sources()();
  KASSIOPA_ASSERT(sources.buch != nullptr && sources.user != nullptr, return nullptr);
  platform::WaitCursor wait;
  ledger::TLedgerWindowLogic::Hooks hooks;
  hooks.runBookingDialog = sources.runBookingDialog;
  hooks.print = sources.print;
  hooks.forecast = sources.forecast;
  hooks.undoForecast = sources.undoForecast;
  hooks.selectionEnded = [] {
    platform::SendMessage(platform::FrameWindow(), platform::WM_SELECTIONENDED);
  };
  auto* window = new TLedgerWindow(*sources.buch, *sources.user, std::move(hooks));
  TheWindow() = window;
  shell::State().activeLedgerWindow = window->Handle();
  const platform::WindowHandle handle = window->Handle();
  QObject::connect(window, &QObject::destroyed, [handle] {
    if (shell::State().activeLedgerWindow == handle) {
      shell::State().activeLedgerWindow = platform::kNoWindow;
    }
    SetLedgerItemGrayed(false);
  });
  SetLedgerItemGrayed(true);
  shell::TMainFrame* frame = shell::MainFrame();
  if (frame != nullptr && frame->Client() != nullptr) {
    QMdiSubWindow* child = frame->Client()->addSubWindow(window);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->resize(child->sizeHint().expandedTo(QSize(kLedgerWidth, kLedgerHeight)));
    child->show();
  } else {
    window->show();
  }
  return window;
}

void InstallLedgerWindow(LedgerWindowSourcesProvider sources) {
  Sources() = std::move(sources);
  qtplatform::RegisterDialogRunner(
      ledger::kOverwriteResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<ledger::OverwriteDialogData*>(request.data);
        KASSIOPA_ASSERT(data != nullptr, return -1);
        TOverwriteDlg dialog(parent, data->run);
        return dialog.Execute();
      });
  qtplatform::RegisterDialogRunner(ledger::kSelectionResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* data = dynamic_cast<SelectionDialogData*>(request.data);
                                     KASSIOPA_ASSERT(data != nullptr, return -1);
                                     TKontoAnzDlg dialog(parent, *data);
                                     return dialog.Execute();
                                   });
  shell::FrameHooks().createChild = [] { OpenLedgerWindow(); };
  shell::RegisterCommand(shell::kCmdLedgerWindow, [] {
    if (!shell::State().accessGranted) platform::EndProgram(0);
    OpenLedgerWindow();
    return 0;
  });
  shell::RegisterCommand(shell::kCmdDeleteBooking, [] {
    platform::SendMessage(shell::State().activeLedgerWindow, platform::WM_LEDGERDELETE);
    return 0;
  });
  shell::RegisterCommand(shell::kCmdExtendedSelection, [] { return RunExtendedSelection(); });
  // Command 137 prints the extended selection at once while the ledger shows one.
  shell::RegisterCommand(shell::kCmdPrintBookings, [] {
    const LedgerWindowSources sources = Sources()();
    if (!sources.print) return 0;
    TLedgerWindow* window = LedgerWindow();
    const bool extended =
        window != nullptr &&
        platform::SendMessage(shell::State().activeLedgerWindow, platform::WM_LEDGERGETMODE) == 1;
    sources.print(extended ? window->Logic().ExtendedView() : nullptr);
    return 1;
  });
}

}  // namespace ledger::ui

#include "datexj/ui/datexj_commands.h"
#include "datexj/learning/program_transaction_numbers.h"
#include "datexj/learning/tan_list_supply.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "datexj/configuration_rules.h"
#include "datexj/ui/access_data_dialog.h"
#include "datexj/ui/datexj_window.h"
#include "datexj/ui/interface_dialog.h"
#include "datexj/ui/modem_dialogs.h"
#include "datexj/ui/page_print_commands.h"
#include "datexj/ui/preferences_dialog.h"
#include "datexj/ui/print_setup_dialog.h"
#include "datexj/ui/short_dial_dialogs.h"
#include "platform/help_context.h"
#include "qtplatform/window_base.h"
#include "safety/login.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "shell/status_frame.h"

namespace datexjui {
namespace {

QWidget* FrameWidget() {
  return qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
}

// Runs a configuration dialog on the user record's block, then saves the record.
template <class Dialog, class... Extra>
int Configure(Extra&... extra) {
  safety::UserRecord& record = safety::CurrentUserRecord();
  Dialog dialog(FrameWidget(), record.DatexJParams, extra...);
  const int result = dialog.Execute();
  safety::SaveUserRecord(safety::CurrentUserName(), safety::CurrentPassword());
  return result;
}

// The account ledger window steps aside while the connection window is open.
void ShowLedgerWindow(bool minimised) {
  QWidget* ledger = qtplatform::TWindowBase::WidgetOf(shell::State().activeLedgerWindow);
  if (ledger == nullptr) return;
  QWidget* shown = qobject_cast<QMdiSubWindow*>(ledger->parentWidget()) != nullptr
                       ? ledger->parentWidget()
                       : ledger;
  if (minimised) {
    shown->showMinimized();
  } else {
    shown->showNormal();
  }
}

QWidget* ClientArea() {
  if (auto* frame = dynamic_cast<shell::TStatusFrame*>(FrameWidget())) {
    if (QMdiArea* area = frame->Client()) return area;
  }
  return FrameWidget();
}

int OpenAccess() {
  safety::UserRecord& record = safety::CurrentUserRecord();
  // The access page *ralo# is called once the connection stands.
  record.DatexJParams.StartPage = "\x13ralo\r";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowLedgerWindow(true);
  TDatexJWindow* window = OpenDatexJWindow(ClientArea(), record.DatexJParams);
  QApplication::restoreOverrideCursor();
  if (window == nullptr) {
    ShowLedgerWindow(false);
    return 0;
  }
  window->show();
  shell::State().datexJSessionRunning = true;
  QObject::connect(window, &QObject::destroyed, [] {
    shell::State().datexJSessionRunning = false;
    ShowLedgerWindow(false);
  });
  if (shell::TMainFrame* frame = shell::MainFrame()) frame->DatexJSessionOpened();
  return 0;
}

}  // namespace

void InstallDatexJ() {
  // The replayed transfers take their TANs from the accounts' lists.
  static datexj::TTanListSupply tanLists;
  datexj::SetProgramTransactionNumbers(&tanLists);
  InstallPagePrintCommands();
  shell::RegisterCommand(shell::kCmdInterface, [] { return Configure<TSchnittstellenDlg>(); });
  shell::RegisterCommand(shell::kCmdModem, [] {
    return Configure<TModemAuswahl>(safety::CurrentUserRecord().ModemIndex);
  });
  shell::RegisterCommand(shell::kCmdAccessData, [] { return Configure<TTeilnehmerdatenDlg>(); });
  shell::RegisterCommand(shell::kCmdPreferences, [] { return Configure<TPreferencesDlg>(); });
  shell::RegisterCommand(shell::kCmdDatexJPrinter, [] {
    TDxJPrinterSetup dialog(FrameWidget(), datexj::CurrentPrintSetup());
    return dialog.Execute();
  });
  shell::RegisterCommand(shell::kCmdDatexJAccess, [] { return OpenAccess(); });
  shell::RegisterCommand(shell::kCmdShortDial, [] {
    if (OpenConnectionWindow() == nullptr) return 0;
    const std::string keys = OpenShortDialList(FrameWidget(), [](int row, int column, int count) {
      return ReadDatexJRowForPrint(row, column, count, ' ', ' ');
    });
    if (!keys.empty()) SendDatexJKeys(keys);
    return 0;
  });
}

}  // namespace datexjui

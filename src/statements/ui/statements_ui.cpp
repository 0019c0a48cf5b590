#include "statements/ui/statements_ui.h"

#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "safety/login.h"
#include "safety/user_file.h"
#include "shell/command_registry.h"
#include "shell/shell_state.h"
#include "statements/ui/statement_import_window.h"

namespace statements::ui {
namespace {

StatementSources& Sources() {
  static StatementSources sources;
  return sources;
}

int RunImportWindow() {
  StatementSources& s = Sources();
  store::TDbTable* kat = s.kat ? s.kat() : nullptr;
  if (!s.context || s.accounts == nullptr || kat == nullptr) return 0;
  std::vector<TStatementImportWindow::Entry> accounts;
  for (const safety::AccountListEntry& entry : safety::CurrentUserRecord().UsedAccounts()) {
    accounts.push_back({entry.Number, entry.Name});
  }
  TStatementImportWindow window(qtplatform::OwnerWidget(platform::FrameWindow()),
                                {s.context, s.accounts, kat}, std::move(accounts));
  const int result = window.exec();
  const platform::WindowHandle ledger = shell::State().activeLedgerWindow;
  if (ledger != platform::kNoWindow) platform::SendMessage(ledger, platform::WM_LEDGERRELOAD);
  return result;
}

}  // namespace

void InstallStatementImport(StatementSources sources) {
  Sources() = std::move(sources);
  shell::RegisterCommand(kCmdImportStatement, &RunImportWindow);
}

}  // namespace statements::ui

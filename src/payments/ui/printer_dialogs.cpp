#include "payments/ui/printer_dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "base/beep.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "platform/window_messages.h"
#include "qtplatform/pictures.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace paymentsui {

TPrtAuswahlDlg::TPrtAuswahlDlg(QWidget* parent, payments::TPrinterSelection& selection)
    : TDialog(parent, payments::kPrinterDialogResource), m_selection(selection) {
  SetHelpContext(kPrinterDialogHelpContext);
  if (auto* setup = ControlAs<QAbstractButton>(payments::kIdPrinterSetup)) {
    setup->setIcon(QIcon(qtplatform::PicturePixmap("PrinterSetup", setup->iconSize())));
  }
}

void TPrtAuswahlDlg::SetupDialog() {
  for (const std::string& entry : m_selection.Entries()) {
    AddString(payments::kIdPrinterCombo, entry);
  }
  SetCurSel(payments::kIdPrinterCombo, m_selection.Preselected());
}

bool TPrtAuswahlDlg::Command(int id) {
  if (id == platform::IDOK) {
    m_selection.Ok(CurSel(payments::kIdPrinterCombo), Handle());
    EndDialog(platform::IDOK);
    return true;
  }
  if (id == payments::kIdPrinterSetup) {
    m_selection.Setup(CurSel(payments::kIdPrinterCombo), Handle());
    return true;
  }
  return TDialog::Command(id);
}

TPrtAbortDlg::TPrtAbortDlg(QWidget* parent) : TDialog(parent, payments::kAbortDialogResource) {
  // Modeless: the job goes on while it shows. Its window modality keeps the user's
  // input away from the parent (and, without one, from every window) as long as it lives,
  // which is what disabling the parent did; a disabled parent would disable this dialog's
  // Cancel button with it.
  setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  show();
  QCoreApplication::processEvents();
}

TPrtAbortDlg::~TPrtAbortDlg() = default;

bool TPrtAbortDlg::Command(int id) {
  if (id == platform::IDCANCEL) {
    base::Beep();
    m_aborted = true;
    return true;
  }
  return TDialog::Command(id);
}

bool TPrtAbortDlg::Continue() {
  if (!m_aborted) QCoreApplication::processEvents();
  return !m_aborted;
}

void InstallPrinting() {
  static TQtPrinterSystem system(true);
  payments::SetPrinterSystem(&system);
  payments::SetAbortDialogMaker([](platform::WindowHandle parent) {
    std::unique_ptr<payments::TAbortDialog> dialog;
    auto made = std::make_unique<TPrtAbortDlg>(qtplatform::TWindowBase::WidgetOf(parent));
    if (made->IsValid()) dialog = std::move(made);
    return dialog;
  });
  qtplatform::RegisterDialogRunner(
      payments::kPrinterDialogResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* selection = dynamic_cast<payments::TPrinterSelection*>(request.data);
        KASSIOPA_ASSERT(selection != nullptr, return -1);
        TPrtAuswahlDlg dialog(parent, *selection);
        return dialog.Execute();
      });
  payments::Printer().LoadDefaultPrinter();
  shell::RegisterCommand(shell::kCmdPrinterSetup,
                         [] { return payments::RunPrinterSetup(platform::FrameWindow()); });
}

}  // namespace paymentsui

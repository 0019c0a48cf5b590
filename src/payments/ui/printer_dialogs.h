#pragma once

// The two dialogs of the printer context: "PrtAuswahlDlg" (the printer choice, command
// 105) and "PrtAbortDlg" (the modeless abort dialog of a running job), and the install
// step that makes them, the Qt printers and command 105 live.

#include "payments/abort_dialog.h"
#include "payments/printer_selection.h"
#include "qtplatform/dialog.h"

namespace paymentsui {

inline constexpr std::int32_t kPrinterDialogHelpContext = 105;

// Combo 101 with the printer entries; OK chooses (and tells when the printer cannot be
// reached; the dialog closes in both cases); 701 opens the printer's set-up.
class TPrtAuswahlDlg : public qtplatform::TDialog {
public:
  TPrtAuswahlDlg(QWidget* parent, payments::TPrinterSelection& selection);
  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  payments::TPrinterSelection& m_selection;
};

// "Bitte etwas Geduld!" with one Cancel button. While it lives its parent takes no input
// (window-modal); Continue lets waiting messages through and answers false once Cancel was pressed
// (which beeps).
class TPrtAbortDlg : public qtplatform::TDialog, public payments::TAbortDialog {
public:
  explicit TPrtAbortDlg(QWidget* parent);
  ~TPrtAbortDlg() override;
  bool Command(int id) override;
  bool Continue() override;
  bool Aborted() const { return m_aborted; }

private:
  bool m_aborted = false;
};

// Installs the Qt printer system and the abort dialog with the printer context, registers
// both dialogs, loads the default printer and makes command 105 live.
void InstallPrinting();

}  // namespace paymentsui

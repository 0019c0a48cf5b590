#pragma once

// DxJ_Printer_Setup (command 200): how the page printing fits the page, the margins and
// the two replacement characters (datexj::CurrentPrintSetup, for the running program).

#include "datexj/configuration_rules.h"
#include "qtplatform/dialog.h"

namespace datexjui {

class TDxJPrinterSetup : public qtplatform::TDialog {
  Q_OBJECT

public:
  TDxJPrinterSetup(QWidget* parent, datexj::DxJPrintSetup& setup);

protected:
  void SetupDialog() override;
  bool Validate() override;
  bool Command(int id) override;

private:
  void UpdateStates();
  datexj::DxJPrintSetup& m_setup;
};

}  // namespace datexjui

#include "datexj/ui/print_setup_dialog.h"

#include "platform/field_checks.h"
#include "platform/field_readers.h"

namespace datexjui {

TDxJPrinterSetup::TDxJPrinterSetup(QWidget* parent, datexj::DxJPrintSetup& setup)
    : TDialog(parent, "DxJ_Printer_Setup"), m_setup(setup) {}

void TDxJPrinterSetup::SetupDialog() {
  CheckRadio(100, 102, 99 + m_setup.FitMode);
  SetNumber(104, static_cast<long>(m_setup.ScaleWidth));
  SetNumber(106, static_cast<long>(m_setup.ScaleHeight));
  SetNumber(107, m_setup.MarginTopBottom);
  SetNumber(108, m_setup.MarginLeftRight);
  SetText(109, std::string(1, m_setup.NonAscii));
  SetText(110, std::string(1, m_setup.Graphics));
  UpdateStates();
}

void TDxJPrinterSetup::UpdateStates() {
  const bool scaled = IsChecked(102);
  for (int id : {103, 104, 105, 106}) Enable(id, scaled);
}

bool TDxJPrinterSetup::Command(int id) {
  if (id >= 100 && id <= 102) {
    UpdateStates();
    return true;
  }
  return TDialog::Command(id);
}

bool TDxJPrinterSetup::Validate() {
  const int mode = CheckedRadio(100, 102);
  datexj::PrintSetupInput input;
  input.fitMode = mode == 0 ? m_setup.FitMode : mode - 99;
  // The number fields show the number messages themselves; then the rules decide.
  double value = 0;
  if (input.fitMode == 3) {
    if (!platform::ReadNumber(*this, 104, value, 1, platform::NotNegative, false)) return false;
    if (!platform::ReadNumber(*this, 106, value, 1, platform::NotNegative, false)) return false;
  }
  if (!platform::ReadNumber(*this, 107, value, 0, platform::NotNegative, false)) return false;
  if (!platform::ReadNumber(*this, 108, value, 0, platform::NotNegative, false)) return false;
  input.width = Text(104);
  input.height = Text(106);
  input.topBottom = Text(107);
  input.leftRight = Text(108);
  input.nonAscii = Text(109);
  input.graphics = Text(110);
  // A replacement of more than one character keeps the dialog open without a message.
  const auto setup = datexj::ReadPrintSetup(input, m_setup);
  if (!setup) return false;
  m_setup = *setup;
  return true;
}

}  // namespace datexjui

#include "datexj/ui/interface_dialog.h"

namespace datexjui {

TSchnittstellenDlg::TSchnittstellenDlg(QWidget* parent, datexj::DatexJParams& params)
    : TDialog(parent, "Schnittstellen_Dlg"), m_params(params) {}

void TSchnittstellenDlg::SetupDialog() {
  if (m_params.ComPort >= 1 && m_params.ComPort <= 4) CheckRadio(101, 104, 100 + m_params.ComPort);
}

bool TSchnittstellenDlg::Validate() {
  // With no button set the interface stays as it was.
  const int checked = CheckedRadio(101, 104);
  if (checked != 0) m_params.ComPort = static_cast<std::int16_t>(checked - 100);
  return true;
}

}  // namespace datexjui

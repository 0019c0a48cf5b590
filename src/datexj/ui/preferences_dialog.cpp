#include "datexj/ui/preferences_dialog.h"

namespace datexjui {

TPreferencesDlg::TPreferencesDlg(QWidget* parent, datexj::DatexJParams& params)
    : TDialog(parent, "Preferences_Dlg"), m_params(params) {}

void TPreferencesDlg::SetupDialog() {
  for (int bit = 0; bit < 4; ++bit) Check(101 + bit, (m_params.DisplayFlags >> bit) & 1u);
}

bool TPreferencesDlg::Validate() {
  std::uint16_t flags = m_params.DisplayFlags & ~std::uint16_t{0x0F};
  for (int bit = 0; bit < 4; ++bit) {
    if (IsChecked(101 + bit)) flags |= static_cast<std::uint16_t>(1u << bit);
  }
  m_params.DisplayFlags = flags;
  return true;
}

}  // namespace datexjui

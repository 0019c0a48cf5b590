#pragma once

// The installer's main window, dialog 500: the title (104), "Lesen von" (103, the
// source folder), "Installieren auf" (102, the target folder), the owner's name (105)
// and address (106). OK installs through setup::Installer; Cancel ends the installer.
// While files are copied 103 and 102 show the current source and target file; a failed
// copy puts the initial folders back so OK can be pressed again. After a complete
// installation the window closes itself.

#include "install/setup/installer.h"
#include "qtplatform/dialog.h"

namespace setupui {

inline constexpr int kTargetField = 102;
inline constexpr int kSourceField = 103;
inline constexpr int kTitleField = 104;
inline constexpr int kOwnerField = 105;
inline constexpr int kAddressField = 106;

class TSetupWindow : public qtplatform::TDialog {
public:
  TSetupWindow(QWidget* parent, setup::Installer& installer);

  bool Command(int id) override;
  setup::InstallResult LastResult() const { return m_result; }

protected:
  void SetupDialog() override;

private:
  setup::Installer& m_installer;
  setup::InstallResult m_result = setup::InstallResult::kCancelled;
};

}  // namespace setupui

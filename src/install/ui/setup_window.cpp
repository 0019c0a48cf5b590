#include "install/ui/setup_window.h"

#include <QApplication>
#include <QIcon>

#include "install/setup/setup_texts.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/pictures.h"

namespace setupui {

TSetupWindow::TSetupWindow(QWidget* parent, setup::Installer& installer)
    : TDialog(parent, "Dialog500"), m_installer(installer) {}

void TSetupWindow::SetupDialog() {
  setWindowIcon(QIcon(qtplatform::PicturePixmap("shell/Tuvo_Icon", QSize(32, 32))));
  // Without a script the fields stay empty; Cancel still ends the installer.
  if (m_installer.InitialTarget().empty()) return;
  SetText(kSourceField, m_installer.InitialSource().string());
  SetText(kTargetField, m_installer.InitialTarget().string());
  SetText(kTitleField, m_installer.Title());
  SetCaption(m_installer.Title().empty() ? setup::kCaption : m_installer.Title());
  Focus(kOwnerField);
}

bool TSetupWindow::Command(int id) {
  if (id != platform::IDOK) return TDialog::Command(id);
  if (m_installer.Busy() || m_installer.InitialTarget().empty()) return true;
  setup::InstallRequest request;
  request.source = Text(kSourceField);
  request.target = Text(kTargetField);
  request.ownerName = Text(kOwnerField);
  request.ownerAddress = Text(kAddressField);
  m_installer.SetProgress(
      [this](const std::filesystem::path& from, const std::filesystem::path& to) {
        SetText(kSourceField, from.string());
        SetText(kTargetField, to.string());
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  {
    platform::WaitCursor wait;
    m_result = m_installer.Install(request);
  }
  m_installer.SetProgress({});
  switch (m_result) {
    case setup::InstallResult::kInstalled:
    case setup::InstallResult::kShareFailed:
      // Done, or ended without a menu group after the files are in place.
      EndDialog(m_result == setup::InstallResult::kInstalled ? platform::IDOK : platform::IDCANCEL);
      break;
    default:
      SetText(kSourceField, request.source.string());
      SetText(kTargetField, request.target.string());
      if (m_result == setup::InstallResult::kCopyFailed) {
        SetText(kSourceField, m_installer.InitialSource().string());
        SetText(kTargetField, m_installer.InitialTarget().string());
      }
      break;
  }
  return true;
}

}  // namespace setupui

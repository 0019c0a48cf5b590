#include "safety/ui/path_dialog.h"

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <system_error>

#include "platform/drives.h"
#include "safety/backup_messages.h"

namespace safetyui {
namespace {

constexpr int kPrompt = 105;
constexpr int kLabel = 106;
constexpr int kCurrent = 102;
constexpr int kList = 101;

}  // namespace

TPathDialog::TPathDialog(QWidget* parent, PathMode mode, std::filesystem::path start)
    : TDialog(parent, "PfadWählen"), m_mode(mode), m_current(std::move(start)) {
  std::error_code error;
  if (m_current.empty() || !std::filesystem::is_directory(m_current, error)) {
    m_current = std::filesystem::current_path(error);
  }
}

void TPathDialog::SetupDialog() {
  SetHelpContext(safety::kHelpPathDialog);
  const bool target = m_mode == PathMode::kTarget;
  SetText(kPrompt, target ? "Bitte wählen Sie den Zielpfad für Ihre Sicherung."
                          : "Bitte wählen Sie den Quellpfad Ihrer Sicherung.");
  SetText(kLabel, target ? "Zielpfad:" : "Quellpfad:");
  Fill();
}

void TPathDialog::Fill() {
  ResetContent(kList);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (platform::DriveExists(letter)) AddString(kList, std::string("[-") + letter + "-]");
  }
  if (m_current.has_parent_path() && m_current.parent_path() != m_current) AddString(kList, "[..]");
  std::vector<std::string> folders;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(m_current, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) folders.push_back(it->path().filename().string());
  }
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) AddString(kList, "[" + folder + "]");
  SetText(kCurrent, m_current.string());
}

void TPathDialog::Enter(int index) {
  if (index < 0) return;
  const std::string item = ItemText(kList, index);
  if (item.size() == 5 && item.rfind("[-", 0) == 0) {
    if (const auto folder = platform::DriveFolder(item[2])) m_current = *folder;
  } else if (item == "[..]") {
    m_current = m_current.parent_path();
  } else if (item.size() > 2) {
    m_current /= item.substr(1, item.size() - 2);
  }
  Fill();
}

void TPathDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id == kList && event == qtplatform::ControlEvent::DoubleClicked) Enter(CurSel(kList));
  TDialog::ControlNotify(id, event);
}

bool TPathDialog::Validate() {
  // OK while the list has the focus enters the selected entry.
  if (QApplication::focusWidget() == Control(kList) && CurSel(kList) >= 0) {
    Enter(CurSel(kList));
    return false;
  }
  std::error_code error;
  return std::filesystem::is_directory(m_current, error);
}

}  // namespace safetyui

#include "safety/ui/package_dialogs.h"

#include <QAbstractButton>

#include "base/beep.h"
#include "platform/window_messages.h"

namespace safetyui {
namespace {

constexpr int kRadioA = 100;
constexpr int kRadioTsw = 102;
constexpr int kSourceButton = 180;
constexpr int kImportButton = 183;
constexpr int kEndButton = 109;
constexpr int kPackageList = 102;
constexpr int kFirstAnimation = 501;
constexpr int kLastAnimation = 506;
constexpr int kPollMilliseconds = 400;

}  // namespace

TPackageSourceDialog::TPackageSourceDialog(QWidget* parent, safety::PackageSource current)
    : TDialog(parent, "Pfad_auswählen"), m_choice(current) {}

void TPackageSourceDialog::SetupDialog() {
  SetHelpContext(safety::kHelpPackageSourceDialog);
  for (int id = kRadioA; id <= kRadioTsw; ++id) {
    auto* radio = ControlAs<QAbstractButton>(id);
    if (radio != nullptr) radio->setAutoExclusive(false);
    Check(id, false);
    if (radio != nullptr) radio->setAutoExclusive(true);
    Enable(id, safety::PackageSourceAvailable(static_cast<safety::PackageSource>(id - kRadioA)));
  }
  const int current = kRadioA + static_cast<int>(m_choice);
  if (m_choice != safety::PackageSource::kNone && Control(current)->isEnabled()) Check(current);
}

bool TPackageSourceDialog::Validate() {
  const int checked = CheckedRadio(kRadioA, kRadioTsw);
  m_choice = checked == 0 ? safety::PackageSource::kNone
                          : static_cast<safety::PackageSource>(checked - kRadioA);
  return true;
}

TPackageDialog::TPackageDialog(QWidget* parent) : TDialog(parent, "Datei_auswählen") {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
}

void TPackageDialog::SetupDialog() {
  SetHelpContext(safety::kHelpPackageDialog);
  m_source = safety::PackageSource::kNone;
  Disable(kImportButton);
  ResetContent(kPackageList);
  for (int id = kFirstAnimation; id <= kLastAnimation; ++id) Hide(id);
}

bool TPackageDialog::Command(int id) {
  switch (id) {
    case kSourceButton:
      ChooseSource();
      return true;
    case kImportButton:
      Import();
      return true;
    case kEndButton:
      EndDialog(platform::IDOK);
      return true;
    case platform::IDCANCEL:
      if (m_running != 0) return true;  // one import at a time; "beenden" is disabled
      break;
    default:
      break;
  }
  return TDialog::Command(id);
}

void TPackageDialog::ChooseSource() {
  PackageSourceData data(m_source);
  platform::DialogRequest request;
  request.resource = "Pfad_auswählen";
  request.owner = Handle();
  request.data = &data;
  if (platform::RunDialog(request) == platform::IDOK) m_source = data.choice;
  if (m_source == safety::PackageSource::kNone) {
    Disable(kImportButton);
    Disable(kPackageList);
    return;
  }
  ReadList();
}

void TPackageDialog::ReadList() {
  Disable(kPackageList);
  Disable(kImportButton);
  ResetContent(kPackageList);
  const auto names = safety::ReadPackageList(m_source, Handle());
  if (!names) {
    Focus(kSourceButton);
    return;
  }
  for (const std::string& name : *names) AddString(kPackageList, name);
  Enable(kPackageList);
  Enable(kImportButton);
}

void TPackageDialog::Import() {
  const int selected = CurSel(kPackageList);
  if (selected < 0) {
    Focus(kPackageList);
    base::Beep();
    return;
  }
  const std::string name = ItemText(kPackageList, selected);
  Disable(kImportButton);
  Hide(kImportButton);
  Disable(kEndButton);
  DeleteString(kPackageList, selected);
  ShowAnimation(kFirstAnimation);
  m_running = safety::StartPackageImport(m_source, name, Handle());
  m_timer.start(kPollMilliseconds);
}

void TPackageDialog::ShowAnimation(int button) {
  for (int id = kFirstAnimation; id <= kLastAnimation; ++id) Show(id, id == button);
  m_shown = button;
}

void TPackageDialog::Poll() {
  m_timer.stop();
  if (m_running != 0 && platform::CurrentProgramStarter().IsRunning(m_running)) {
    ShowAnimation(m_shown >= kLastAnimation ? kFirstAnimation : m_shown + 1);
    m_timer.start(kPollMilliseconds);
    return;
  }
  m_running = 0;
  ShowAnimation(0);
  Show(kImportButton);
  Enable(kEndButton);
  if (Count(kPackageList) > 0) {
    Enable(kImportButton);
    Focus(kPackageList);
  } else {
    Disable(kPackageList);
    Focus(kEndButton);
  }
}

int RunImportDialog(QWidget* parent) {
  TPackageDialog dialog(parent);
  return dialog.Execute();
}

}  // namespace safetyui

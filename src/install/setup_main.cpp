// kassiopa-setup: installs Kassiopa from its installation media into a folder, with the
// menu entries of the desktop (setup_command_line.h for the options).

#include <QApplication>
#include <iostream>

#include "install/setup/installer.h"
#include "install/setup_command_line.h"
#include "install/ui/setup_window.h"
#include "qtplatform/qt_platform.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: kassiopa-setup [--source VERZEICHNIS]\n"
    "        kassiopa-setup --target VERZEICHNIS [--source VERZEICHNIS] --owner NAME\n"
    "                       --address \"STRASSE NR, PLZ ORT\" --yes\n";

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<setup::CommandLine> line = setup::ParseCommandLine(argc, argv, error);
  if (!line) {
    std::cerr << "kassiopa-setup: " << error << "\n" << kUsage;
    return 2;
  }
  if (line->help) {
    std::cout << kUsage;
    return 0;
  }
  if (line->source.empty()) line->source = setup::DefaultSource(KASSIOPA_MEDIA_DIR "/disk1");
  if (line->target) return setup::RunWithoutWindow(*line);

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kassiopa-Setup"));
  qtplatform::QtPlatform platform;
  setup::Installer installer;
  installer.Start(line->source);  // without a script the window shows empty fields
  setupui::TSetupWindow window(nullptr, installer);
  window.Execute();
  return window.LastResult() == setup::InstallResult::kInstalled ? 0 : 1;
}

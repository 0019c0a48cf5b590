// kassiopa: the program. The data directory is the current directory; the first
// parameter "-d:TT.MM.JJ" sets the program's date.

#include <QApplication>

#include "qtplatform/qt_platform.h"
#include "screenshot.h"
#include "shell/main_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kassiopa"));
  qtplatform::QtPlatform platform;

  shell::TMainApp program(argc, argv);
  // The subsystems wire their start and shutdown steps and the frame's hooks into
  // `program` here (shell/startup_sequence.h, shell/frame_hooks.h), and register their
  // commands (shell/command_registry.h).
  app::ScheduleScreenshots();
  return program.Run();
}

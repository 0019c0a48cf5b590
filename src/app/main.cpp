// kassiopa: the program. The data directory is the current directory; the first
// parameter "-d:TT.MM.JJ" sets the program's date.

#include <QApplication>

#include "app/program_wiring.h"
#include "app/runtime_error_handler.h"
#include "qtplatform/qt_platform.h"
#include "screenshot.h"
#include "shell/main_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kassiopa"));
  qtplatform::QtPlatform platform;
  app::InstallRuntimeErrorHandler();

  // The data first: they outlive the program, whose shutdown steps close them.
  app::TProgramData data;
  shell::TMainApp program(argc, argv);
  app::WireProgram(program, data);
  app::ScheduleScreenshots();
  return program.Run();
}

#include "tools/cli_gui_application.h"

#include "tools/cli_drawing.h"

namespace tools {

CliGuiApplication::CliGuiApplication() : m_started(CliDrawing().StartApplication()) {}

CliGuiApplication::~CliGuiApplication() {
  if (m_started) CliDrawing().EndApplication();
}

}  // namespace tools

#include "tools/cli_gui_application.h"

#include <QGuiApplication>

#include <cstdlib>

namespace tools {

namespace {
// QGuiApplication keeps references to its argument count and vector for its lifetime.
int g_argc = 1;
char g_name[] = "kassiopa-cli";
char* g_argv[] = {g_name, nullptr};
}  // namespace

CliGuiApplication::CliGuiApplication() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  m_application = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

CliGuiApplication::~CliGuiApplication() = default;

}  // namespace tools

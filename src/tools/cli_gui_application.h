#pragma once

// The Qt application of a kassiopa-cli command that draws (the PDF printer, a PNG
// picture): Qt's fonts and painting need one, a screen they do not, so it runs on the
// offscreen platform unless QT_QPA_PLATFORM names another.

#include <memory>

class QGuiApplication;

namespace tools {

class CliGuiApplication {
public:
  CliGuiApplication();
  ~CliGuiApplication();
  CliGuiApplication(const CliGuiApplication&) = delete;
  CliGuiApplication& operator=(const CliGuiApplication&) = delete;

private:
  std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace tools

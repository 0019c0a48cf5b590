#pragma once

// The Qt application of a kassiopa-cli command that draws (the PDF printer, a PNG
// picture): Qt's fonts and painting need one, a screen they do not, so it runs on the
// offscreen platform unless QT_QPA_PLATFORM names another. It lives in the drawing
// library (cli_drawing.h), which the first such object loads; one that finds an
// application running leaves it to its owner.

namespace tools {

class CliGuiApplication {
public:
  CliGuiApplication();
  ~CliGuiApplication();
  CliGuiApplication(const CliGuiApplication&) = delete;
  CliGuiApplication& operator=(const CliGuiApplication&) = delete;

private:
  bool m_started = false;
};

}  // namespace tools

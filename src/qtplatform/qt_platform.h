#pragma once

// Installs the Qt implementations of the platform interfaces for the lifetime of the
// object and puts the previous ones back at its end. A program makes one right after
// its QApplication:
//
//   QApplication app(argc, argv);
//   qtplatform::QtPlatform platform;
//
// It installs: the beeper (QApplication::beep), the responder (QtResponder), the
// delivery of posted messages through the Qt event loop, one-shot timers on QTimer,
// the wait cursor (override cursor), the program starter (QProcess, detached) and the
// LargeMB runner.

#include <memory>

namespace qtplatform {

class QtPlatform {
public:
  QtPlatform();
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

private:
  struct Services;
  std::unique_ptr<Services> m_services;
};

}  // namespace qtplatform

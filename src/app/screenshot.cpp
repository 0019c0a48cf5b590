#include "screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/window_messages.h"

namespace app {
namespace {

void Grab(const QString& path) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    screen->grabWindow(0).save(path, "PNG");
  }
}

}  // namespace

void ScheduleScreenshots() {
  const char* stem = std::getenv("KASSIOPA_SCREENSHOT");
  if (stem == nullptr || *stem == '\0') return;
  const QString base = QString::fromLocal8Bit(stem);
  QTimer::singleShot(1000, qApp, [base] { Grab(base + QStringLiteral("-1.png")); });
  QTimer::singleShot(3000, qApp, [base] {
    Grab(base + QStringLiteral("-2.png"));
    platform::PostMessage(platform::FrameWindow(), platform::WM_CLOSE);
  });
  QTimer::singleShot(4000, qApp, [base] {
    Grab(base + QStringLiteral("-3.png"));
    std::_Exit(0);
  });
}

}  // namespace app

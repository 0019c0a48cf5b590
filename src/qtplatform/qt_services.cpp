#include "qtplatform/qt_services_p.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <csignal>

#include <sys/types.h>

namespace qtplatform {

void QtBeeper::Beep() {
  QApplication::beep();
}

const QEvent::Type QtPostWaker::kDeliverEvent =
    static_cast<QEvent::Type>(QEvent::registerEventType());

void QtPostWaker::MessagePosted() {
  QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
}

void QtPostWaker::customEvent(QEvent* event) {
  if (event->type() == kDeliverEvent) {
    platform::DeliverOnePostedMessage();
  } else {
    QObject::customEvent(event);
  }
}

QtTimerService::~QtTimerService() {
  for (auto& [key, timer] : m_timers) delete timer;
}

void QtTimerService::Start(platform::WindowHandle window, platform::TimerId id,
                           std::chrono::milliseconds interval) {
  QTimer*& timer = m_timers[{window, id}];
  if (timer == nullptr) {
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, window, id] { Fired(window, id); });
  }
  timer->start(interval);
}

void QtTimerService::Kill(platform::WindowHandle window, platform::TimerId id) {
  auto it = m_timers.find({window, id});
  if (it == m_timers.end()) return;
  it->second->stop();
  it->second->deleteLater();
  m_timers.erase(it);
}

bool QtTimerService::IsRunning(platform::WindowHandle window, platform::TimerId id) const {
  auto it = m_timers.find({window, id});
  return it != m_timers.end() && it->second->isActive();
}

void QtTimerService::Fired(platform::WindowHandle window, platform::TimerId id) {
  // One-shot: the timer is gone before the window hears of it, so the handler may
  // start it again.
  Kill(window, id);
  platform::SendMessage(window, platform::WM_TIMER, id, 0);
}

void QtCursorService::ShowWait() {
  if (m_overridden) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_overridden = true;
}

void QtCursorService::ShowArrow() {
  if (!m_overridden) return;
  QApplication::restoreOverrideCursor();
  m_overridden = false;
}

platform::ProgramId QtProgramStarter::Start(const platform::StartRequest& request) {
  const std::optional<std::filesystem::path> program = platform::FindProgram(request.program);
  if (!program) return 0;
  QStringList arguments;
  for (const std::string& argument : request.arguments) {
    arguments << QString::fromStdString(argument);
  }
  qint64 pid = 0;
  const QString workingDirectory = QString::fromStdString(request.workingDirectory.string());
  if (!QProcess::startDetached(QString::fromStdString(program->string()), arguments,
                               workingDirectory, &pid)) {
    return 0;
  }
  return pid;
}

bool QtProgramStarter::IsRunning(platform::ProgramId id) const {
  if (id <= 0) return false;
  // Detached programs are children of init, which reaps them: a pid that answers
  // signal 0 is a program that still runs.
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace qtplatform

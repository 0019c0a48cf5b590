#pragma once

// The Qt implementations of the platform services that QtPlatform installs. Kept
// visible to the tests of this folder.

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <map>
#include <utility>

#include "base/beep.h"
#include "platform/message_layer.h"
#include "platform/program_starter.h"
#include "platform/timers.h"
#include "platform/wait_cursor.h"

namespace qtplatform {

class QtBeeper : public base::Beeper {
public:
  void Beep() override;
};

// One Qt event per posted message; each event delivers the oldest queued message, so
// posted messages keep their order among themselves and come after the events that
// were waiting when they were posted.
class QtPostWaker : public QObject, public platform::PostWaker {
  Q_OBJECT

public:
  static const QEvent::Type kDeliverEvent;
  void MessagePosted() override;

protected:
  void customEvent(QEvent* event) override;
};

class QtTimerService : public QObject, public platform::TimerService {
  Q_OBJECT

public:
  ~QtTimerService() override;
  void Start(platform::WindowHandle window, platform::TimerId id,
             std::chrono::milliseconds interval) override;
  void Kill(platform::WindowHandle window, platform::TimerId id) override;
  bool IsRunning(platform::WindowHandle window, platform::TimerId id) const override;

private:
  void Fired(platform::WindowHandle window, platform::TimerId id);
  std::map<std::pair<platform::WindowHandle, platform::TimerId>, QTimer*> m_timers;
};

class QtCursorService : public platform::CursorService {
public:
  void ShowWait() override;
  void ShowArrow() override;

private:
  bool m_overridden = false;
};

// Starts programs detached through QProcess, with an argument list and never a shell.
class QtProgramStarter : public platform::ProgramStarter {
public:
  platform::ProgramId Start(const platform::StartRequest& request) override;
  bool IsRunning(platform::ProgramId id) const override;
};

}  // namespace qtplatform

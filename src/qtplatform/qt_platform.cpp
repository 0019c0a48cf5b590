#include "qtplatform/qt_platform.h"

#include "platform/program_starter.h"
#include "platform/responder.h"
#include "qtplatform/large_mb.h"
#include "qtplatform/qt_responder.h"
#include "qtplatform/qt_services_p.h"

namespace qtplatform {

struct QtPlatform::Services {
  QtBeeper beeper;
  QtResponder responder;
  QtPostWaker waker;
  QtTimerService timers;
  QtCursorService cursor;
  QtProgramStarter starter;

  base::Beeper* previousBeeper = nullptr;
  platform::Responder* previousResponder = nullptr;
  platform::PostWaker* previousWaker = nullptr;
  platform::TimerService* previousTimers = nullptr;
  platform::CursorService* previousCursor = nullptr;
  platform::ProgramStarter* previousStarter = nullptr;
};

QtPlatform::QtPlatform() : m_services(std::make_unique<Services>()) {
  Services& s = *m_services;
  s.previousBeeper = base::SetBeeper(&s.beeper);
  s.previousResponder = platform::SetResponder(&s.responder);
  s.previousWaker = platform::SetPostWaker(&s.waker);
  s.previousTimers = platform::SetTimerService(&s.timers);
  s.previousCursor = platform::SetCursorService(&s.cursor);
  s.previousStarter = platform::SetProgramStarter(&s.starter);
  if (!HasDialogRunner("LargeMB")) {
    RegisterDialogRunner("LargeMB", [](QWidget* parent, platform::DialogRequest& request) {
      TLargeMB dialog(parent, request.caption, request.text);
      return dialog.Execute();
    });
  }
  // Messages posted before the event loop could deliver them are scheduled now.
  for (std::size_t i = 0; i < platform::PostedMessageCount(); ++i) s.waker.MessagePosted();
}

QtPlatform::~QtPlatform() {
  Services& s = *m_services;
  platform::SetProgramStarter(s.previousStarter);
  platform::SetCursorService(s.previousCursor);
  platform::SetTimerService(s.previousTimers);
  platform::SetPostWaker(s.previousWaker);
  platform::SetResponder(s.previousResponder);
  base::SetBeeper(s.previousBeeper);
}

}  // namespace qtplatform

#pragma once

// The pinned world of a shell window test: a fresh data directory and win.ini, Today
// 31 December 1999 at 12:34, hand-driven timers, posted messages delivered by hand, the
// scripted responder, and clean frame state with access granted. The frame is made by the test
// (after it has registered what it needs).

#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/profile.h"
#include "platform/timers.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/main_frame.h"
#include "shell/menu_resources.h"
#include "shell/shell_state.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace shelltest {

// Registers a command handler for the scope.
class ScopedCommand {
public:
  ScopedCommand(int id, shell::CommandHandler handler) : m_id(id) {
    shell::RegisterCommand(id, std::move(handler));
  }
  ~ScopedCommand() { shell::Commands().Unregister(m_id); }
  ScopedCommand(const ScopedCommand&) = delete;
  ScopedCommand& operator=(const ScopedCommand&) = delete;

private:
  int m_id;
};

class ShellTest : public ::testing::Test {
protected:
  ShellTest()
      : m_profile(m_dir.Path() / "win.ini"),
        m_today(base::TDate{31, 12, 1999}),
        m_previousTimers(platform::SetTimerService(&m_timers)) {
    platform::PinTime(platform::TimeOfDay{12, 34});
    shell::State() = shell::TShellState{};
    // As after the frame set-up: a timer finding no access would end the test program.
    shell::State().accessGranted = true;
    shell::FrameHooks() = shell::TFrameHooks{};
    platform::DeliverPostedMessages();
  }
  ~ShellTest() override {
    m_frame.reset();
    platform::DeliverPostedMessages();
    platform::SetTimerService(m_previousTimers);
    platform::UnpinTime();
    shell::State() = shell::TShellState{};
    shell::FrameHooks() = shell::TFrameHooks{};
    platform::SetCurrentHelpContext(0);
  }

  shell::TMainFrame& MakeFrame(shell::THelpList hints = {}) {
    m_frame = std::make_unique<shell::TMainFrame>(shell::ProgramMenu(), std::move(hints));
    m_frame->resize(800, 600);
    m_frame->show();
    return *m_frame;
  }
  shell::TMainFrame& Frame() { return *m_frame; }

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  platform::ManualTimerService m_timers;
  platform::TimerService* m_previousTimers;
  testsupport::CountingBeeper m_beeper;
  testsupport::ScriptedResponder m_responder;
  std::unique_ptr<shell::TMainFrame> m_frame;
};

}  // namespace shelltest

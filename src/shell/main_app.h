#pragma once

#include <memory>
#include <optional>

#include "platform/wait_cursor.h"
#include "shell/help_list.h"
#include "shell/startup_sequence.h"

namespace shell {

class TMainFrame;
class TSingleInstance;

// The program: its start in a fixed order of named steps, the message loop, and the
// shutdown in reverse order. Later subsystems fill the hook steps (kStepDatabase,
// kStepTables, kStepTransColl, kStepAccounts, kStepRecoverSimulation, the shutdown
// steps) through Startup().Replace / Shutdown().Replace, and the frame's hooks
// (frame_hooks.h), before Run.
//
// Needs a QApplication and the Qt platform (qtplatform::QtPlatform) to exist.
class TMainApp {
public:
  static constexpr const char* kName = "RALO - Kassiopa";

  TMainApp(int argc, char** argv);
  ~TMainApp();
  TMainApp(const TMainApp&) = delete;
  TMainApp& operator=(const TMainApp&) = delete;

  TStartupSequence& Startup() { return m_startup; }
  TStartupSequence& Shutdown() { return m_shutdown; }

  // Runs the start, the message loop and the shutdown; answers the exit code (0; also
  // when a second start only raised the first one).
  int Run();

  TMainFrame* Frame() const { return m_frame.get(); }
  const THelpList& HelpList() const { return m_hints; }

private:
  bool ClaimInstance();
  bool SetTodayFromCommandLine();
  bool StartLog();
  bool LoadHints();
  bool MakeFrame();

  int m_argc;
  char** m_argv;
  TStartupSequence m_startup;
  TStartupSequence m_shutdown;
  std::optional<platform::WaitCursor> m_wait;
  std::unique_ptr<TSingleInstance> m_instance;
  THelpList m_hints;
  std::unique_ptr<TMainFrame> m_frame;
  bool m_shutdownDone = false;
};

}  // namespace shell

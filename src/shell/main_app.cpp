/*
 * Runs the program from its start steps through the event loop to the shutdown steps. The
 * constructor only lists the steps; Run executes them. Later steps build on earlier ones through
 * the members: ClaimInstance creates the instance object and the wait cursor that MakeFrame uses,
 * and LoadHints fills the help list the frame receives.
 */
#include "shell/main_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "base/data_dir.h"
#include "platform/clock.h"
#include "shell/diagnostic_log.h"
#include "shell/environment_facts.h"
#include "shell/german_qt_texts.h"
#include "shell/info_dialog.h"
#include "shell/main_frame.h"
#include "shell/menu_resources.h"
#include "shell/single_instance.h"
#include "shell/today_option.h"

namespace shell {

TMainApp::TMainApp(int argc, char** argv) : m_argc(argc), m_argv(argv) {
  m_startup.Add(std::string(kStepSingleInstance), [this] { return ClaimInstance(); });
  m_startup.Add(std::string(kStepToday), [this] { return SetTodayFromCommandLine(); });
  // The subsystems register their stream types here; THelpList (7096) comes last.
  m_startup.Add(std::string(kStepRegisterTypes), nullptr);
  m_startup.Add("register-help-list", [] {
    RegisterHelpListType();
    return true;
  });
  m_startup.Add(std::string(kStepDiagnosticLog), [this] { return StartLog(); });
  m_startup.Add(std::string(kStepDatabase), nullptr);
  m_startup.Add(std::string(kStepDataSetCheck), nullptr);
  m_startup.Add(std::string(kStepTables), nullptr);
  m_startup.Add(std::string(kStepTransColl), nullptr);
  m_startup.Add(std::string(kStepAccounts), nullptr);
  m_startup.Add(std::string(kStepRecoverSimulation), nullptr);
  m_startup.Add(std::string(kStepHelpList), [this] { return LoadHints(); });
  m_startup.Add(std::string(kStepFrame), [this] { return MakeFrame(); });

  m_shutdown.Add(std::string(kStopFreeLibraries), nullptr);
  m_shutdown.Add(std::string(kStopDisposeAccounts), nullptr);
  m_shutdown.Add(std::string(kStopStoreTransColl), nullptr);
  m_shutdown.Add(std::string(kStopCloseTables), nullptr);
  m_shutdown.Add(std::string(kStopCloseDatabase), nullptr);
}

// Covers an end that bypasses the last part of Run. The shutdown steps run only if the start got
// as far as the frame and Run has not done them already; as in Run, the frame goes first.
TMainApp::~TMainApp() {
  m_frame.reset();
  if (!m_shutdownDone && !m_startup.Ran().empty() && m_startup.Ran().back() == kStepFrame) {
    m_shutdown.Run();
  }
}

bool TMainApp::ClaimInstance() {
  m_wait.emplace();
  m_instance = std::make_unique<TSingleInstance>(base::DataDirectory());
  return m_instance->Claim();
}

bool TMainApp::SetTodayFromCommandLine() {
  // Set early because later steps, such as the frame's status line, ask the platform for today's
  // date.
  platform::SetToday(TodayFromCommandLine(m_argc, m_argv, platform::SystemDate()));
  return true;
}

bool TMainApp::StartLog() {
  ProgramLog().StartLog(GatherEnvironmentFacts(base::DataDirectory()));
  return true;
}

bool TMainApp::LoadHints() {
  m_hints = LoadHelpList();
  return true;
}

bool TMainApp::MakeFrame() {
  InstallGermanQtTexts();
  // Must precede SetupWindow, which opens the info dialog during the start.
  RegisterInfoDialogRunner();
  m_frame = std::make_unique<TMainFrame>(ProgramMenu(), m_hints);
  // Queued, so quit runs only after the close event that emitted the signal has been dealt with.
  QObject::connect(m_frame.get(), &TMainFrame::frameClosed, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  TMainFrame* frame = m_frame.get();
  m_instance->SetRaiser([frame] {
    if (frame->isMinimized()) {
      frame->showMaximized();
    } else {
      frame->raise();
      frame->activateWindow();
    }
  });
  // Without a window manager (a bare X server) "maximised" means nothing; the frame then
  // takes the screen's free area itself.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    frame->setGeometry(screen->availableGeometry());
  }
  frame->showMaximized();
  // The wait of the start ends before the first dialog asks the user anything.
  m_wait.reset();
  frame->SetupWindow();
  return true;
}

int TMainApp::Run() {
  // A start that stops early, such as a second instance, ends here with 0 and without the shutdown
  // steps.
  if (!m_startup.Run()) return 0;
  // The loop ends through frameClosed, not because some last window happened to close.
  QApplication::setQuitOnLastWindowClosed(false);
  const int code = QApplication::exec();
  // The frame is destroyed while the resources released by the shutdown steps still exist.
  m_frame.reset();
  m_shutdown.Run();
  m_shutdownDone = true;
  return code;
}

}  // namespace shell

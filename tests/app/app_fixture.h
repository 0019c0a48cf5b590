#pragma once

// The world of a program-wiring test: a fresh data directory holding a copy of the
// delivered data set the build assembles (build/delivered-data: the demo data without its
// example accounts), a win.ini of its own, Today
// 15 March 2024, hand-driven timers, the scripted responder, a throwing program exiter,
// cheap password digests, the program's own run-time error handler, and clean frame and
// login state before and after.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/runtime_error_handler.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/profile.h"
#include "platform/program_exit.h"
#include "platform/timers.h"
#include "safety/account_password.h"
#include "safety/credential_settings.h"
#include "safety/login.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/main_app.h"
#include "shell/shell_state.h"
#include "store/runtime_error.h"
#include "support/cheap_credentials.h"
#include "support/counting_beeper.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace apptest {

inline std::filesystem::path DeliveredDataDir() {
  return std::filesystem::path(KASSIOPA_BINARY_DIR) / "delivered-data";
}

// The files of the delivered data set that the start opens or the frame reads.
inline const std::vector<std::string>& DeliveredFiles() {
  static const std::vector<std::string> files = {"ADR.DB",   "BLZ.DB",       "BUCH.DB",
                                                 "FRIST.DB", "HelpList.DAT", "KASSIOPA.GRP",
                                                 "KAT.DB",   "KONTO.DAT",    "Logo.BMP"};
  return files;
}

class ProgramTest : public ::testing::Test {
protected:
  ProgramTest()
      : m_profile(m_dir.Path() / "win.ini"),
        m_today(base::TDate{15, 3, 2024}),
        m_previousTimers(platform::SetTimerService(&m_timers)),
        m_credentials(testsupport::CheapCredentialSettings()) {
    CleanState();
    m_previousHandler = store::SetRuntimeErrorHandler(&app::ReportRuntimeError);
    CopyDeliveredData();
  }
  ~ProgramTest() override {
    store::SetRuntimeErrorHandler(std::move(m_previousHandler));
    for (int id :
         {shell::kCmdNewPassword, shell::kCmdSettings, shell::kCmdShowAccount,
          shell::kCmdTaxExemption, shell::kCmdBackup, shell::kCmdRestore, shell::kCmdImport}) {
      shell::Commands().Unregister(id);
    }
    CleanState();
    platform::DeliverPostedMessages();
    platform::SetTimerService(m_previousTimers);
    platform::SetCurrentHelpContext(0);
  }

  static void CleanState() {
    shell::State() = shell::TShellState{};
    shell::FrameHooks() = shell::TFrameHooks{};
    safety::ResetLoginState();
    safety::SetPasswordAccounts(nullptr);
  }

  // Empties the data directory and puts the delivered files in again.
  void CopyDeliveredData() {
    std::error_code ec;
    for (const std::string& name : m_dir.Names()) {
      if (name != "win.ini") std::filesystem::remove_all(m_dir.File(name), ec);
    }
    for (const std::string& name : DeliveredFiles()) {
      ASSERT_TRUE(std::filesystem::copy_file(DeliveredDataDir() / name, m_dir.File(name), ec))
          << name << ": " << ec.message();
    }
  }

  // Runs the start steps; answers the exit code when a step ended the program, nullopt
  // when the start ran through.
  static std::optional<int> RunStart(shell::TMainApp& program) {
    try {
      EXPECT_TRUE(program.Startup().Run());
      return std::nullopt;
    } catch (const platform::ProgramEnded& ended) {
      return ended.Code();
    }
  }

  // The lines of KASSIOPA.LOG (CR LF taken off).
  std::vector<std::string> LogLines() const {
    const std::vector<std::uint8_t> bytes = m_dir.ReadFile("KASSIOPA.LOG");
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start) + "<no CR LF>");
    return lines;
  }
  // The lines from "Env: " on: what the data start appended to the environment report.
  std::vector<std::string> DataStartLines() const {
    std::vector<std::string> lines = LogLines();
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("Env: ", 0) == 0; });
    return std::vector<std::string>(it, lines.end());
  }

  char m_name[9] = "kassiopa";
  char m_date[12] = "-d:15.03.24";
  char* m_argv[3] = {m_name, m_date, nullptr};

  testsupport::TempDataDir m_dir;
  platform::ScopedProfilePath m_profile;
  platform::ScopedToday m_today;
  platform::ManualTimerService m_timers;
  platform::TimerService* m_previousTimers;
  safety::ScopedCredentials m_credentials;
  testsupport::CountingBeeper m_beeper;
  testsupport::ScriptedResponder m_responder;
  platform::ScopedThrowingExiter m_exiter;
  store::RuntimeErrorHandler m_previousHandler;
};

}  // namespace apptest

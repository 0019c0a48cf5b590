#pragma once

// The world of a safety test: a fresh data directory, credential settings with cheap
// digests (the cost of the program's settings would make every check take a tenth of a
// second), a beep counter, a throwing program exiter and a clean login state. Tests that
// expect boxes or dialogs add a testsupport::ScriptedResponder.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/program_exit.h"
#include "platform/window_messages.h"
#include "safety/credential_settings.h"
#include "safety/login.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "safety/user_record.h"
#include "support/cheap_credentials.h"
#include "support/counting_beeper.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace safetytest {

// A user record with `name` and `password` in digest form and two accounts.
inline safety::UserRecord RecordWith(std::string_view name, std::string_view password) {
  safety::UserRecord record;
  record.LoginName = *safety::MakeLoginStoredForm(name);
  record.LoginPassword = *safety::MakeLoginStoredForm(password);
  record.AccountCount = 2;
  record.AccountList[0] = {"Bargeld", 0, 1, false};
  record.AccountList[1] = {"Girokonto", 1, 10, false};
  record.LeadDays = 7;
  return record;
}

class SafetyTest : public ::testing::Test {
protected:
  SafetyTest() : m_credentials(testsupport::CheapCredentialSettings()) {
    safety::ResetLoginState();
  }
  ~SafetyTest() override { safety::ResetLoginState(); }

  void WriteUserFile(const safety::UserRecord& record) {
    ASSERT_EQ(safety::SaveUserFile(record), base::StreamStatus::kOk);
  }
  safety::UserRecord ReadUserFile() {
    safety::UserRecord record;
    EXPECT_EQ(safety::LoadUserFile("", record), base::StreamStatus::kOk);
    return record;
  }
  const safety::CredentialSettings& Settings() const { return safety::Credentials(); }

  testsupport::TempDataDir dir;
  testsupport::CountingBeeper beeps;
  platform::ScopedThrowingExiter exiter;

private:
  safety::ScopedCredentials m_credentials;
};

}  // namespace safetytest

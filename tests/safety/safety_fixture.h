#pragma once

// The world of a safety test: a fresh data directory, credential settings with cheap
// digests (the cost of the program's settings would make every check take a tenth of a
// second), a beep counter, a throwing program exiter and a clean login state. Tests that
// expect boxes or dialogs add a testsupport::ScriptedResponder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/field_access.h"
#include "platform/program_exit.h"
#include "platform/window_messages.h"
#include "safety/credential_settings.h"
#include "safety/login.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "safety/user_record.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace safetytest {

inline safety::CredentialSettings CheapSettings() {
  safety::CredentialSettings settings;
  settings.digestOpsLimit = 1;
  settings.digestMemLimit = 8192;  // libsodium's minimum
  return settings;
}

// A dialog's fields by id, for the field readers.
class MapFields : public platform::FieldAccess {
public:
  std::string FieldText(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void FocusField(int id) override { focused = id; }
  void SelectFieldText(int, int, int) override {}
  platform::WindowHandle FieldWindow() const override { return platform::kNoWindow; }

  std::map<int, std::string> texts;
  int focused = 0;
};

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
  SafetyTest() : m_credentials(CheapSettings()) { safety::ResetLoginState(); }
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

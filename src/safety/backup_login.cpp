#include "safety/backup_login.h"

#include "platform/window_messages.h"
#include "safety/backup_file_sets.h"
#include "safety/credential_settings.h"
#include "safety/login.h"
#include "safety/password_dialog_logic.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"

namespace safety {
namespace {

std::string StagingFolder() {
  return std::string(kStagingDirectory) + "/";
}

bool Holds(const UserRecord& record, std::string_view name, std::string_view password) {
  return LoginStoredFormMatches(record.LoginName, name) &&
         LoginStoredFormMatches(record.LoginPassword, password);
}

// Which credentials of an unprotected record, if it is one.
std::optional<std::pair<std::string, std::string>> UnprotectedCredentials(const UserRecord& r) {
  const CredentialSettings& c = Credentials();
  if (Holds(r, c.noProtectionName, c.noProtectionPassword)) {
    return std::make_pair(c.noProtectionName, c.noProtectionPassword);
  }
  // A backup of a set that never left its first start: its login would start the
  // first-start mode on the working data, so it counts as unprotected; the next start
  // runs the first-start login on the restored set.
  if (Holds(r, c.firstStartName, c.firstStartPassword)) {
    return std::make_pair(c.firstStartName, c.firstStartPassword);
  }
  return std::nullopt;
}

}  // namespace

StagedLoginKind StagedLogin(std::string* ownerName) {
  UserRecord record;
  if (LoadUserFile(StagingFolder(), record) != base::StreamStatus::kOk) {
    return StagedLoginKind::kUnreadable;
  }
  if (ownerName != nullptr) *ownerName = record.OwnerName;
  return UnprotectedCredentials(record) ? StagedLoginKind::kUnprotected
                                        : StagedLoginKind::kProtected;
}

bool StagedLoginMatches(std::string_view name, std::string_view password) {
  UserRecord record;
  if (LoadUserFile(StagingFolder(), record) != base::StreamStatus::kOk) return false;
  if (const auto open = UnprotectedCredentials(record)) {
    SetCurrentCredentials(open->first, open->second);
    return true;
  }
  if (!Holds(record, name, password)) return false;
  SetCurrentCredentials(name, password);
  return true;
}

bool CheckBackupLogin(platform::WindowHandle owner) {
  const bool granted = AccessGranted();
  const std::string previousName = CurrentUserName();
  const std::string previousPassword = CurrentPassword();
  SetAccessGranted(false);
  bool ok = false;
  UserRecord staged;
  if (LoadUserFile(StagingFolder(), staged) == base::StreamStatus::kOk) {
    if (const auto open = UnprotectedCredentials(staged)) {
      SetCurrentCredentials(open->first, open->second);
      ok = true;
    } else {
      SetUserFileDirectory(StagingFolder());
      ok = RunPasswordDialog(PasswordDialogMode::Login, owner) == platform::IDOK;
      SetUserFileDirectory("");
    }
  }
  if (!ok) {
    // The login loaded the staged record; the working one is the record in memory again.
    SetCurrentCredentials(previousName, previousPassword);
    CheckLogin(previousName, previousPassword);
  }
  SetAccessGranted(granted);
  return ok;
}

}  // namespace safety

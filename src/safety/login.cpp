/*
 * Keeps the login state in one object and moves the user record between memory and the user file.
 * CheckLogin loads a record, compares the given credentials with its stored forms and sets the
 * access flag; SaveUserRecord puts stored forms into the record and writes it out. Clear texts
 * known to belong to the record's digests are remembered between the two. Changes to the values in
 * the snapshot are followed by a call to the listener, so a mirror can keep up.
 */
#include "safety/login.h"

#include <optional>
#include <utility>

#include "base/beep.h"
#include "safety/credential_settings.h"
#include "safety/password_digest.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"

namespace safety {
namespace {

struct KnownCredentials {
  std::string name;
  std::string password;
};

struct LoginState {
  UserRecord record;
  std::string userFileDirectory;
  base::StreamStatus lastLoad = base::StreamStatus::kOk;
  base::StreamStatus lastSave = base::StreamStatus::kOk;
  bool accessGranted = false;
  bool passwordDialogOpen = false;
  std::string currentName;
  std::string currentPassword;
  int frameLeadDays = 0;
  // The clear texts whose digests the record holds, when known (after a successful
  // check or a save). Saving the same credentials again then keeps the digests instead
  // of paying for two new ones; a record with legacy stored forms never has this.
  std::optional<KnownCredentials> known;
};

// Built on first use, so it is ready whichever source file asks for it first.
LoginState& State() {
  static LoginState state;
  return state;
}

// Kept outside LoginState, so ResetLoginState can replace the whole state without dropping the
// listener.
std::function<void(const LoginSnapshot&)>& Listener() {
  static std::function<void(const LoginSnapshot&)> listener;
  return listener;
}

void Notify() {
  if (Listener()) Listener()(CurrentLoginSnapshot());
}

// The stored forms are looked at again because CurrentUserRecord hands out a writable record, in
// which they may have been replaced since.
bool IsKnown(const LoginState& s, std::string_view name, std::string_view password) {
  return s.known && s.known->name == name && s.known->password == password &&
         IsDigest(s.record.LoginName) && IsDigest(s.record.LoginPassword);
}

bool RecordMatches(const UserRecord& record, std::string_view name, std::string_view password) {
  // The name first: a wrong name then costs one digest, not two.
  return LoginStoredFormMatches(record.LoginName, name) &&
         LoginStoredFormMatches(record.LoginPassword, password);
}

}  // namespace

bool CheckLogin(std::string_view name, std::string_view password) {
  LoginState& s = State();
  // Loaded into a local first: a failed read withdraws access but leaves the record in memory and
  // its known credentials as they were.
  UserRecord loaded;
  s.lastLoad = LoadUserFile(s.userFileDirectory, loaded);
  if (s.lastLoad != base::StreamStatus::kOk) {
    s.accessGranted = false;
    Notify();
    return false;
  }
  s.record = std::move(loaded);
  // The new record may hold other digests, so the old clear texts must go; they are set again only
  // after a match against two digests.
  s.known.reset();
  const bool matches = RecordMatches(s.record, name, password);
  if (matches && IsDigest(s.record.LoginName) && IsDigest(s.record.LoginPassword)) {
    s.known = KnownCredentials{std::string(name), std::string(password)};
  }
  s.accessGranted = matches;
  Notify();
  return matches;
}

bool SaveUserRecord(std::string_view name, std::string_view password) {
  LoginState& s = State();
  if (!IsKnown(s, name, password)) {
    std::optional<std::string> storedName = MakeLoginStoredForm(name);
    std::optional<std::string> storedPassword = MakeLoginStoredForm(password);
    // Both forms are made before either goes into the record, so a failure leaves the record
    // unchanged and writes no file.
    if (!storedName || !storedPassword) {
      base::Beep();
      s.lastSave = base::StreamStatus::kBadData;
      return false;
    }
    s.record.LoginName = std::move(*storedName);
    s.record.LoginPassword = std::move(*storedPassword);
    s.known = KnownCredentials{std::string(name), std::string(password)};
  }
  // If writing fails, the record in memory still keeps the new stored forms and the known
  // credentials.
  s.lastSave = SaveUserFile(s.record);
  return s.lastSave == base::StreamStatus::kOk;
}

void SetUserFileDirectory(std::string_view path) {
  State().userFileDirectory = path;
}
const std::string& UserFileDirectory() {
  return State().userFileDirectory;
}

base::StreamStatus LastUserFileStatus() {
  return State().lastLoad;
}
base::StreamStatus LastSaveStatus() {
  return State().lastSave;
}

UserRecord& CurrentUserRecord() {
  return State().record;
}

bool HoldsNoProtectionCredentials() {
  const LoginState& s = State();
  const CredentialSettings& c = Credentials();
  if (IsKnown(s, c.noProtectionName, c.noProtectionPassword)) return true;
  if (s.known && IsDigest(s.record.LoginName) && IsDigest(s.record.LoginPassword)) {
    return false;  // the record holds the digests of other, known credentials
  }
  // Without known clear texts, or with legacy stored forms, only a comparison with the stored
  // forms can tell.
  return RecordMatches(s.record, c.noProtectionName, c.noProtectionPassword);
}

bool AccessGranted() {
  return State().accessGranted;
}
void SetAccessGranted(bool granted) {
  State().accessGranted = granted;
  Notify();
}

bool PasswordDialogOpen() {
  return State().passwordDialogOpen;
}
void SetPasswordDialogOpen(bool open) {
  State().passwordDialogOpen = open;
  Notify();
}

const std::string& CurrentUserName() {
  return State().currentName;
}
const std::string& CurrentPassword() {
  return State().currentPassword;
}
void SetCurrentCredentials(std::string_view name, std::string_view password) {
  State().currentName = name;
  State().currentPassword = password;
  Notify();
}

int FrameLeadDays() {
  return State().frameLeadDays;
}
void SetFrameLeadDays(int days) {
  State().frameLeadDays = days;
  Notify();
}

bool MustEndForMissingAccess() {
  const LoginState& s = State();
  // Access is still missing while the user is typing a password, so an open dialog has to hold off
  // the end.
  return !s.accessGranted && !s.passwordDialogOpen;
}

LoginSnapshot CurrentLoginSnapshot() {
  const LoginState& s = State();
  // Filled by position: the order must follow the members of LoginSnapshot, and swapping the two
  // strings would still compile.
  return {s.accessGranted, s.passwordDialogOpen, s.currentName, s.currentPassword, s.frameLeadDays};
}

void SetLoginStateListener(std::function<void(const LoginSnapshot&)> listener) {
  Listener() = std::move(listener);
}

void ResetLoginState() {
  State() = LoginState{};
  Notify();
}

}  // namespace safety

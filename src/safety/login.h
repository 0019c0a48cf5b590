#pragma once

// The login state of the running program and the operations on the user file:
//
//   CheckLogin(name, password)  loads the user file from the user-file directory,
//                               replacing the record in memory, and answers whether
//                               name and password match its stored forms; sets
//                               AccessGranted to the answer. With the current
//                               credentials it is also the reload of the user file
//                               after a restore or a snapshot.
//   SaveUserRecord(name, pw)    puts the stored forms of name and password into the
//                               record and writes it to "Kassiopa.grp" of the data
//                               directory. Legacy stored forms become digests here.
//   SetUserFileDirectory(path)  where CheckLogin looks (empty: the data directory).
//
// The frame owns AccessGranted, the password-dialog-open flag and the current
// credentials in the sense that it decides on them; they live here so the dialogs and
// the frame share one copy. Nothing here writes a name, password or stored form to a
// log or to standard output.

#include <functional>
#include <string>
#include <string_view>

#include "base/object_stream.h"
#include "safety/user_record.h"

namespace safety {

// The exit code when the login is refused (fourth wrong entry, a refused new password).
inline constexpr int kLoginRefusedExitCode = 1;

bool CheckLogin(std::string_view name, std::string_view password);
bool SaveUserRecord(std::string_view name, std::string_view password);
void SetUserFileDirectory(std::string_view path);
const std::string& UserFileDirectory();

// Why the last CheckLogin could not read the user file (kOk when it could).
base::StreamStatus LastUserFileStatus();
// Why the last SaveUserRecord failed (kOk when it worked). kBadData: no digest could be
// made.
base::StreamStatus LastSaveStatus();

// The record loaded by the last successful CheckLogin (an empty record before).
UserRecord& CurrentUserRecord();

// Whether the record in memory holds the no-protection credentials (no password set).
// Reads no file and leaves AccessGranted alone.
bool HoldsNoProtectionCredentials();

bool AccessGranted();
void SetAccessGranted(bool granted);

// Set while an old-password, new-password or login dialog lives (see the dialogs).
bool PasswordDialogOpen();
void SetPasswordDialogOpen(bool open);

// The credentials of the logged-in user, in clear: SaveUserRecord needs them each time
// the record is saved again.
const std::string& CurrentUserName();
const std::string& CurrentPassword();
void SetCurrentCredentials(std::string_view name, std::string_view password);

// The frame's lead time (days), copied from the record after the login and by the
// settings dialog.
int FrameLeadDays();
void SetFrameLeadDays(int days);

// What timers and commands check: the program must end at once when access is not
// granted and no password dialog is open.
bool MustEndForMissingAccess();

// The shared part of the state, as the frame keeps its own copy of it.
struct LoginSnapshot {
  bool accessGranted = false;
  bool passwordDialogOpen = false;
  std::string currentUserName;
  std::string currentPassword;
  int frameLeadDays = 0;
};
LoginSnapshot CurrentLoginSnapshot();
// Told after every change of the shared state (the frame mirrors it into its own state,
// which its timers and commands check). An empty function removes the listener.
void SetLoginStateListener(std::function<void(const LoginSnapshot&)> listener);

// Forgets everything above: an empty record, access not granted, no dialog open, no
// credentials, the data directory as user-file directory. For start-up and tests. The
// listener stays.
void ResetLoginState();

}  // namespace safety

#pragma once

// The login against a loaded backup: its user file decides who may make it effective,
// with its own name and password. The user file of the data directory stays the one in
// memory whatever the answer (Part of the login state: CurrentUserRecord, AccessGranted).
//
//   CheckBackupLogin(owner)            the dialog's form: an unprotected backup (the
//                                      no-protection or the first-start credentials)
//                                      succeeds at once, else the login dialog runs
//                                      against the staged user file, with its rules (the
//                                      fourth wrong entry ends the program).
//   StagedLoginMatches(name, password) kassiopa-cli's form, without a dialog.
//
// After a successful check CurrentUserName and CurrentPassword are the backup's.

#include <optional>
#include <string>
#include <string_view>

#include "platform/message_layer.h"

namespace safety {

enum class StagedLoginKind { kUnprotected, kProtected, kUnreadable };

// What the staged user file asks for; `ownerName` (when given) gets its OwnerName.
StagedLoginKind StagedLogin(std::string* ownerName = nullptr);

bool CheckBackupLogin(platform::WindowHandle owner);

// True when the staged user file is unprotected, or holds `name` and `password`. Sets
// the current credentials to the backup's on success; touches nothing else.
bool StagedLoginMatches(std::string_view name, std::string_view password);

}  // namespace safety

#pragma once

// Credential settings with cheap digests for tests: the cost of the program's own
// settings would make every password check take a tenth of a second. Use with
// safety::ScopedCredentials.

#include "safety/credential_settings.h"

namespace testsupport {

inline safety::CredentialSettings CheapCredentialSettings() {
  safety::CredentialSettings settings;
  settings.digestOpsLimit = 1;
  settings.digestMemLimit = 8192;  // libsodium's minimum
  return settings;
}

}  // namespace testsupport

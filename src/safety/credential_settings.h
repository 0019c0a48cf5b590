#pragma once

// The credential settings: every fixed name, password and key the login and the user
// file rely on lives here and nowhere else in the code. The program uses the defaults
// below; the installer and the demo-data generator use the same object, so the files
// they write match what the program expects. Tests replace them for a scope.

#include <cstddef>
#include <cstdint>
#include <string>

namespace safety {

struct CredentialSettings {
  // A user file holding these has no password protection; an empty name and password at
  // the login stand for them.
  std::string noProtectionName = "K7rbold";
  std::string noProtectionPassword = "Z4mpel9e";
  // The delivered user file holds these; finding them starts the first-start mode of the
  // login, in which the user chooses his own name and password.
  std::string firstStartName = "Erststart";
  std::string firstStartPassword = "Neuinstallation-1";
  // Key of the legacy stored form of the login name and password (files written before
  // the digests). Only read, never written.
  std::string legacyKey = "Fernbluxem";
  // Fixed scrambler key of the Datex-J block in the user file (ConnectionId).
  std::string datexJKey = "Lumbrafengtoxa";
  // Cost of a new Argon2id digest: libsodium's "interactive" limits (2 passes, 64 MiB).
  // A check uses the cost written in the digest itself, so lowering these affects only
  // digests made afterwards.
  std::uint64_t digestOpsLimit = 2;
  std::size_t digestMemLimit = std::size_t{64} << 20;
};

// The settings in force.
const CredentialSettings& Credentials();
// Replaces the settings in force and answers the previous ones.
CredentialSettings SetCredentials(const CredentialSettings& settings);

// Puts `settings` in force for the lifetime of the scope (tests: cheap digests, other
// pairs).
class ScopedCredentials {
public:
  explicit ScopedCredentials(const CredentialSettings& settings)
      : m_previous(SetCredentials(settings)) {}
  ~ScopedCredentials() { SetCredentials(m_previous); }
  ScopedCredentials(const ScopedCredentials&) = delete;
  ScopedCredentials& operator=(const ScopedCredentials&) = delete;

private:
  CredentialSettings m_previous;
};

}  // namespace safety

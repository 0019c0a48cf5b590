/*
 * Holds the one settings object behind Credentials and swaps it whole, so a caller can put back
 * the returned copy.
 */
#include "safety/credential_settings.h"

#include <utility>

namespace safety {
namespace {
CredentialSettings& Current() {
  static CredentialSettings settings;
  return settings;
}
}  // namespace

const CredentialSettings& Credentials() {
  return Current();
}

CredentialSettings SetCredentials(const CredentialSettings& settings) {
  return std::exchange(Current(), settings);
}

}  // namespace safety

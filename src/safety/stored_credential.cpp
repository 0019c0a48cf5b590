#include "safety/stored_credential.h"

#include <cstdint>

#include "base/cp1252.h"
#include "safety/credential_settings.h"
#include "safety/password_digest.h"

namespace safety {

std::string LegacyForm(std::string_view text, std::string_view key) {
  std::string bytes = base::Utf8ToCp1252(text, kLoginFieldCapacity);
  // The key's first byte takes no part: byte i uses key position (i mod (n - 1)) + 1,
  // which for the ten-letter key is the (i mod 9) + 1 of the old files.
  if (key.size() < 2) return bytes;
  const std::size_t period = key.size() - 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto shift = static_cast<std::uint8_t>(key[(i % period) + 1]);
    bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) + shift);
  }
  return bytes;
}

std::optional<std::string> MakeLoginStoredForm(std::string_view text) {
  return MakeDigest(text, kLoginFieldCapacity);
}

bool LoginStoredFormMatches(std::string_view stored, std::string_view text) {
  if (IsDigest(stored)) return DigestMatches(stored, text);
  return stored == LegacyForm(text, Credentials().legacyKey);
}

std::optional<std::string> MakeAccountPasswordStoredForm(std::string_view password) {
  if (password.empty()) return std::string();
  return MakeDigest(password, kAccountPasswordCapacity);
}

bool AccountPasswordMatches(std::string_view stored, std::string_view password) {
  if (IsDigest(stored)) return DigestMatches(stored, password);
  return stored == password;
}

}  // namespace safety

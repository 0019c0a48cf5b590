#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 of a byte string (FIPS 180-4). Used only to keep table passwords as salted,
// stretched digests instead of clear text.
std::array<std::uint8_t, 32> Sha256(std::string_view data);

// "salt$digest" in hex: a fresh random salt and 20000 rounds of SHA-256 over salt and
// password.
std::string PasswordDigest(std::string_view password);
// Whether `password` gives `digest` (a PasswordDigest result).
bool PasswordMatches(std::string_view password, std::string_view digest);

}  // namespace engine

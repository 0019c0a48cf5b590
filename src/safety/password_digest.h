#pragma once

// One-way digests of login names and passwords: Argon2id through libsodium, in the
// usual textual form "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<tag>" (base64
// without padding). The form carries its own salt and cost, so a check needs nothing
// but the digest and the text.
//
// libsodium's own string has a 32-byte tag and is 97 characters long with the default
// cost; a field of less room (the account password of KONTO.DAT holds 80 characters)
// gets the same form with a 16-byte tag (76 characters), which libsodium checks alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace safety {

// Every digest starts with this; no other stored value does in practice.
inline constexpr std::string_view kDigestPrefix = "$argon2id$";
// Room the short form needs with the default cost (and up to 9,999,999 KiB).
inline constexpr std::size_t kShortDigestMaxLength = 80;

// A fresh digest of `text` (a new random salt each time) with the cost of the credential
// settings, at most `capacity` characters long. Nothing when libsodium cannot work (no
// memory) or the capacity is below what even the short form needs.
std::optional<std::string> MakeDigest(std::string_view text, std::size_t capacity);

// Whether `stored` is in digest form (as opposed to a legacy value).
bool IsDigest(std::string_view stored);

// Whether `digest` is the digest of `text`. A malformed digest, or one whose stated
// cost is beyond reason (more than 1 GiB or 16 passes: a damaged or planted file must
// not exhaust the machine), matches nothing.
bool DigestMatches(std::string_view digest, std::string_view text);

}  // namespace safety

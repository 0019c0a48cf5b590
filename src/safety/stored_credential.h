#pragma once

// The stored forms of the secrets the program checks:
//
//  - the login name and password of the user file: a digest (password_digest.h) in a
//    field of up to 255 bytes. A value that is not a digest is a legacy value: the text
//    in code page 1252 with every byte i (from 0) increased, modulo 256, by the byte at
//    position (i mod 9) + 1 of the legacy key (credential settings). It matches a text
//    transformed the same way and is replaced by a digest at the next save.
//  - the password of a secret account in KONTO.DAT: a digest in a text of 80
//    characters. A value that is not a digest is the password itself, in plain text,
//    replaced by a digest the next time the account file is saved.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace safety {

// Room of the login fields: a length byte caps them at 255 bytes.
inline constexpr std::size_t kLoginFieldCapacity = 255;
// Room of Account.Password in KONTO.DAT (a text of capacity 80).
inline constexpr std::size_t kAccountPasswordCapacity = 80;

// The legacy form of `text` (UTF-8) under `key`: code page 1252 bytes, cut to 255.
std::string LegacyForm(std::string_view text, std::string_view key);

// The stored form of a login name or password: a fresh digest; nothing when libsodium
// fails.
std::optional<std::string> MakeLoginStoredForm(std::string_view text);
// Whether `stored` (the bytes of the field) is the stored form of `text`.
bool LoginStoredFormMatches(std::string_view stored, std::string_view text);

// The stored form of an account password; nothing when libsodium fails. An empty
// password stays empty (the field is empty for every account that is not secret).
std::optional<std::string> MakeAccountPasswordStoredForm(std::string_view password);
// Whether the account's stored `Password` (UTF-8, as the account holds it) is the stored
// form of `password` as typed. A legacy plain value is compared as it is.
bool AccountPasswordMatches(std::string_view stored, std::string_view password);

}  // namespace safety

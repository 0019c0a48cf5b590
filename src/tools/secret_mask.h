#pragma once

// How kassiopa-cli shows a secret of a data file: never in clear.
//
// A stored value in digest form ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<tag>") is one-way
// and is shown as stored. Anything else that may be or hold a secret (a legacy password, a
// scrambled credential, access data) is shown only masked: the field's bytes exactly as
// they lie in the file, each XORed with a fixed non-zero byte of its position, in hex, as
// "<Name>_masked". That keeps secrets off screens and out of logs and lets `write` put back
// the very same bytes; it is no protection against somebody who has the file.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tools {

// The member name of a masked field is the field's name with this behind it.
inline constexpr std::string_view kMaskedSuffix = "_masked";

// The bytes XORed with the mask, from the mask's first byte on. Masking twice gives the
// bytes back. No mask byte is zero, so no byte of a secret shows as it is.
std::vector<std::uint8_t> MaskSecret(std::span<const std::uint8_t> bytes);

// Whether a stored text has the whole shape of an Argon2id digest, so that it may be shown
// as stored: "$argon2id$v=<n>$m=<n>,t=<n>,p=<n>$<salt>$<tag>" with salt and tag in base64
// without padding. A value that merely starts like a digest (a legacy password of that
// kind) is no digest and stays masked.
bool IsDigestText(std::string_view text);

}  // namespace tools

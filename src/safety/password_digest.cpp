#include "safety/password_digest.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "safety/credential_settings.h"

namespace safety {
namespace {

constexpr std::size_t kShortSaltBytes = 16;
constexpr std::size_t kShortTagBytes = 16;                           // crypto_pwhash_BYTES_MIN
constexpr std::size_t kStandardTagBytes = 32;                        // the tag of crypto_pwhash_str
constexpr std::uint64_t kMaxCheckedMemKiB = std::uint64_t{1} << 20;  // 1 GiB
constexpr std::uint64_t kMaxCheckedPasses = 16;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads the unsigned number at `pos` of `text` behind `label`; advances `pos`.
bool ReadParameter(std::string_view text, std::size_t& pos, std::string_view label,
                   std::uint64_t& value) {
  if (text.substr(pos, label.size()) != label) return false;
  pos += label.size();
  const char* begin = text.data() + pos;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr == begin) return false;
  pos += static_cast<std::size_t>(ptr - begin);
  return true;
}

// Whether the digest states a cost this machine may pay for one check.
bool CostIsReasonable(std::string_view digest) {
  std::size_t pos = kDigestPrefix.size();
  std::uint64_t version = 0, memKiB = 0, passes = 0, lanes = 0;
  if (!ReadParameter(digest, pos, "v=", version)) return false;
  if (!ReadParameter(digest, pos, "$m=", memKiB)) return false;
  if (!ReadParameter(digest, pos, ",t=", passes)) return false;
  if (!ReadParameter(digest, pos, ",p=", lanes)) return false;
  return memKiB <= kMaxCheckedMemKiB && passes <= kMaxCheckedPasses && lanes == 1;
}

std::string Base64(const unsigned char* bytes, std::size_t count) {
  std::array<char, 64> out{};
  sodium_bin2base64(out.data(), out.size(), bytes, count,
                    sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  return std::string(out.data());
}

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$" for the given cost.
std::string DigestHead(std::uint64_t ops, std::size_t mem) {
  std::array<char, 64> head{};
  std::snprintf(head.data(), head.size(), "$argon2id$v=19$m=%zu,t=%llu,p=1$", mem / 1024,
                static_cast<unsigned long long>(ops));
  return std::string(head.data());
}

// Characters of base64 without padding for `bytes` bytes.
constexpr std::size_t Base64Length(std::size_t bytes) {
  return (bytes * 4 + 2) / 3;
}

std::optional<std::string> ShortDigest(std::string_view text, std::uint64_t ops, std::size_t mem) {
  std::array<unsigned char, kShortSaltBytes> salt{};
  std::array<unsigned char, kShortTagBytes> tag{};
  randombytes_buf(salt.data(), salt.size());
  if (crypto_pwhash(tag.data(), tag.size(), text.data(), text.size(), salt.data(), ops, mem,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  std::string digest = DigestHead(ops, mem) + Base64(salt.data(), salt.size()) + "$" +
                       Base64(tag.data(), tag.size());
  sodium_memzero(tag.data(), tag.size());
  return digest;
}

}  // namespace

std::optional<std::string> MakeDigest(std::string_view text, std::size_t capacity) {
  if (!SodiumReady()) return std::nullopt;
  const CredentialSettings& settings = Credentials();
  const unsigned long long ops = settings.digestOpsLimit;
  const std::size_t mem = settings.digestMemLimit;
  // The length of each form is known before it is computed, so only one digest is made.
  const std::size_t head = DigestHead(ops, mem).size();
  const std::size_t standard =
      head + Base64Length(crypto_pwhash_SALTBYTES) + 1 + Base64Length(kStandardTagBytes);
  if (standard <= capacity) {
    std::array<char, crypto_pwhash_STRBYTES> full{};
    if (crypto_pwhash_str(full.data(), text.data(), text.size(), ops, mem) != 0) {
      return std::nullopt;
    }
    std::string digest(full.data());
    if (digest.size() > capacity) return std::nullopt;  // never cut a digest to fit
    return digest;
  }
  if (head + Base64Length(kShortSaltBytes) + 1 + Base64Length(kShortTagBytes) > capacity) {
    return std::nullopt;
  }
  return ShortDigest(text, ops, mem);
}

bool IsDigest(std::string_view stored) {
  return stored.starts_with(kDigestPrefix);
}

bool DigestMatches(std::string_view digest, std::string_view text) {
  if (!IsDigest(digest) || digest.size() >= crypto_pwhash_STRBYTES) return false;
  if (!SodiumReady() || !CostIsReasonable(digest)) return false;
  // crypto_pwhash_str_verify wants a zero-terminated string.
  std::array<char, crypto_pwhash_STRBYTES> terminated{};
  digest.copy(terminated.data(), digest.size());
  return crypto_pwhash_str_verify(terminated.data(), text.data(), text.size()) == 0;
}

}  // namespace safety

#include "datexj/tan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/blanks.h"
#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/no_follow_file.h"
#include "base/object_stream.h"
#include "base/scrambler.h"
#include "store/account.h"
#include "store/data_set_transaction.h"

namespace datexj {

namespace {

// A TAN list holds at most a collection's count; anything far larger is no TAN file.
constexpr std::size_t kMaxTanFileSize = 2 + 14 + 11 + 6 + 32767 * 9 + 4096;

// A whole number of at most `digits` digits above 0, as text with leading zeros; "" else.
std::string Digits(double value, int digits) {
  if (base::IsEmpty(value) || !(value >= 1.0) || value >= std::pow(10.0, digits) ||
      value != std::floor(value)) {
    return {};
  }
  char text[32];
  std::snprintf(text, sizeof text, "%0*.0f", digits, value);
  return text;
}

std::string AsText(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Reads the file's bytes without following a link in its place; nullopt when it is no
// regular file or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  const int fd = base::OpenNoFollow(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kMaxTanFileSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (done != bytes.size()) return std::nullopt;
  return bytes;
}

// Takes bytes from the front of a file's content.
class ByteCursor {
public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (count > m_bytes.size() - m_pos) return false;
    out = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return true;
  }
  bool U16(std::uint16_t& value) {
    std::span<const std::uint8_t> two;
    if (!Take(2, two)) return false;
    value = static_cast<std::uint16_t>(two[0] | (two[1] << 8));
    return true;
  }
  std::span<const std::uint8_t> Rest() { return m_bytes.subspan(m_pos); }

private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

// One identity text field: length byte, `capacity` bytes; the counted ones unscrambled.
bool ReadIdentityText(ByteCursor& in, base::TScrambler& scrambler, std::size_t capacity,
                      std::string& text, std::vector<std::uint8_t>& rest) {
  std::span<const std::uint8_t> field;
  if (!in.Take(capacity + 1, field) || field[0] > capacity) return false;
  text = scrambler.Unscramble(AsText(field.subspan(1, field[0])));
  rest.assign(field.begin() + 1 + field[0], field.end());
  if (std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0; })) rest.clear();
  return true;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutIdentityText(std::vector<std::uint8_t>& out, base::TScrambler& scrambler,
                     std::size_t capacity, const std::string& text,
                     const std::vector<std::uint8_t>& rest) {
  const std::string cut = text.substr(0, capacity);
  out.push_back(static_cast<std::uint8_t>(cut.size()));
  const std::string scrambled = scrambler.Scramble(cut);
  out.insert(out.end(), scrambled.begin(), scrambled.end());
  const std::size_t free = capacity - cut.size();
  if (rest.size() == free) {
    out.insert(out.end(), rest.begin(), rest.end());
  } else {
    out.insert(out.end(), free, 0);
  }
}

// The list key: the bank code scrambled once more under the fixed key is the key the
// account text is scrambled under, and that result is the key of the TANs.
void SetListKey(base::TScrambler& scrambler, const std::string& accountText,
                const std::string& bankCodeText) {
  scrambler.SetKey(scrambler.Scramble(bankCodeText));
  scrambler.SetKey(scrambler.Scramble(accountText));
}

std::filesystem::path TanDirectoryPath() {
  return base::ResolveDataFile(kTanDirectory).value_or(base::DataDirectory() / kTanDirectory);
}

std::optional<std::filesystem::path> TanFilePath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s/%s%03d", kTanDirectory, kTanFileStem, number);
  return base::ResolveDataPath(name);
}

bool NameExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The new content beside the file, created 0600 and never through a link, whole on the
// disk before anything refers to it.
bool WriteBeside(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes) {
  ::unlink(temporary.c_str());
  const int fd = base::OpenNoFollow(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

std::string CannotWrite(const std::filesystem::path& path) {
  return "Die Datei " + std::string(kTanDirectory) + "\\" + path.filename().string() +
         " kann nicht geschrieben werden. Die Änderungen wurden nicht gespeichert.";
}

}  // namespace

std::string AccountTextOf(double accountNo) {
  return Digits(accountNo, static_cast<int>(kAccountTextCapacity));
}

std::string BankCodeTextOf(double bankCode) {
  const std::string digits = Digits(bankCode, 8);
  if (digits.empty()) return {};
  return digits.substr(0, 3) + " " + digits.substr(3, 3) + " " + digits.substr(6, 2);
}

std::string AccountText(const store::Account& account) {
  return AccountTextOf(account.AccountNo);
}

std::string BankCodeText(const store::Account& account) {
  return BankCodeTextOf(account.BankCode);
}

bool IsTanText(std::string_view text) {
  return text.size() == kTanLength && std::all_of(text.begin(), text.end(), base::IsDigit);
}

TanDecode DecodeTanFile(std::span<const std::uint8_t> bytes, TanFileContent& content,
                        std::string& error) {
  content = TanFileContent{};
  ByteCursor in(bytes);
  base::TScrambler scrambler;
  scrambler.SetKey(kFixedTanKey);
  std::uint16_t type = 0;
  if (!in.U16(type)) {
    error = "die Datei endet vorzeitig";
    return TanDecode::kNotATanFile;
  }
  if (type != kTanListType) {
    error = "Typnummer " + std::to_string(type) + " statt 2001";
    return TanDecode::kNotATanFile;
  }
  if (!ReadIdentityText(in, scrambler, kAccountTextCapacity, content.accountText,
                        content.accountRest) ||
      !ReadIdentityText(in, scrambler, kBankCodeTextCapacity, content.bankCodeText,
                        content.bankCodeRest)) {
    error = "Kontonummer oder Bankleitzahl nicht lesbar";
    return TanDecode::kNotATanFile;
  }
  SetListKey(scrambler, content.accountText, content.bankCodeText);
  std::uint16_t count = 0;
  std::uint16_t limit = 0;
  std::uint16_t delta = 0;
  if (!in.U16(count) || !in.U16(limit) || !in.U16(delta)) {
    error = "die Datei endet vorzeitig";
    return TanDecode::kListDamaged;
  }
  content.limit = static_cast<std::int16_t>(limit);
  content.delta = static_cast<std::int16_t>(delta);
  const auto signedCount = static_cast<std::int16_t>(count);
  if (signedCount < 0 || signedCount > content.limit) {
    error = "unmögliche Anzahl " + std::to_string(signedCount) + " (Kapazität " +
            std::to_string(content.limit) + ")";
    return TanDecode::kListDamaged;
  }
  for (int i = 0; i < signedCount; ++i) {
    std::uint16_t itemType = 0;
    std::span<const std::uint8_t> field;
    if (!in.U16(itemType) || !in.Take(kTanLength + 1, field)) {
      error = "die Datei endet vorzeitig (Transaktionsnummer " + std::to_string(i + 1) + ")";
      return TanDecode::kListDamaged;
    }
    const std::string tan = scrambler.Unscramble(AsText(field.subspan(1)));
    if (itemType != kTanType || field[0] != kTanLength || !IsTanText(tan)) {
      error = "Transaktionsnummer " + std::to_string(i + 1) + " ist unlesbar";
      return TanDecode::kListDamaged;
    }
    content.tans.push_back(tan);
  }
  const std::span<const std::uint8_t> rest = in.Rest();
  content.trailing.assign(rest.begin(), rest.end());
  error.clear();
  return TanDecode::kOk;
}

std::vector<std::uint8_t> EncodeTanFile(const TanFileContent& content) {
  std::vector<std::uint8_t> out;
  out.reserve(33 + content.tans.size() * 9 + content.trailing.size());
  base::TScrambler scrambler;
  scrambler.SetKey(kFixedTanKey);
  PutU16(out, kTanListType);
  PutIdentityText(out, scrambler, kAccountTextCapacity, content.accountText, content.accountRest);
  PutIdentityText(out, scrambler, kBankCodeTextCapacity, content.bankCodeText,
                  content.bankCodeRest);
  SetListKey(scrambler, content.accountText.substr(0, kAccountTextCapacity),
             content.bankCodeText.substr(0, kBankCodeTextCapacity));
  const int count = static_cast<int>(std::min<std::size_t>(content.tans.size(), 32767));
  int limit = content.limit;
  while (limit < count) limit = content.delta > 0 ? limit + content.delta : count;
  limit = std::min(limit, 32767);
  PutU16(out, static_cast<std::uint16_t>(count));
  PutU16(out, static_cast<std::uint16_t>(limit));
  PutU16(out, static_cast<std::uint16_t>(content.delta));
  for (int i = 0; i < count; ++i) {
    std::string tan = content.tans[static_cast<std::size_t>(i)].substr(0, kTanLength);
    tan.resize(kTanLength, '0');
    PutU16(out, kTanType);
    out.push_back(static_cast<std::uint8_t>(kTanLength));
    const std::string scrambled = scrambler.Scramble(tan);
    out.insert(out.end(), scrambled.begin(), scrambled.end());
  }
  out.insert(out.end(), content.trailing.begin(), content.trailing.end());
  return out;
}

std::string ShownTanFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s\\%s%03d", kTanDirectory, kTanFileStem, number);
  return name;
}

TanFileSearch FindTanFile(std::string_view accountText, std::string_view bankCodeText) {
  TanFileSearch search;
  if (accountText.empty() || bankCodeText.empty()) {
    search.outcome = TanFileSearch::Outcome::kNoIdentity;
    return search;
  }
  for (int number = 0; number <= kLastSearchedTanFile; ++number) {
    const std::optional<std::filesystem::path> path = TanFilePath(number);
    if (!path || !NameExists(*path)) continue;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(*path);
    if (!bytes) continue;
    TanFileContent content;
    std::string error;
    const TanDecode decoded = DecodeTanFile(*bytes, content, error);
    if (decoded == TanDecode::kNotATanFile || content.accountText != accountText ||
        content.bankCodeText != bankCodeText) {
      continue;
    }
    search.path = *path;
    search.shownName = ShownTanFileName(number);
    if (decoded == TanDecode::kListDamaged) {
      search.outcome = TanFileSearch::Outcome::kDamaged;
      search.error = error;
    } else {
      search.outcome = TanFileSearch::Outcome::kFound;
      search.content = std::move(content);
    }
    return search;
  }
  return search;
}

TanFileSearch FindTanFile(const store::Account& account) {
  return FindTanFile(AccountText(account), BankCodeText(account));
}

std::optional<std::filesystem::path> NewTanFilePath() {
  for (int number = 0; number <= kLastTanFileNumber; ++number) {
    const std::optional<std::filesystem::path> path = TanFilePath(number);
    if (path && !NameExists(*path)) return path;
  }
  return std::nullopt;
}

bool EnsureTanDirectory() {
  const std::filesystem::path directory = TanDirectoryPath();
  if (::mkdir(directory.c_str(), 0700) == 0) return true;
  struct stat info {};
  if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
    ::chmod(directory.c_str(), info.st_mode & 0700);
  }
  return true;
}

int DiscardStaleTanFiles() {
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(TanDirectoryPath(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fileEc;
    if (!name.ends_with("~new") || !it->is_regular_file(fileEc) || it->is_symlink(fileEc)) {
      continue;
    }
    if (std::filesystem::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

bool WriteTanFile(const std::filesystem::path& path, const TanFileContent& content,
                  std::string& error) {
  return WriteTanFileBytes(path, EncodeTanFile(content), error);
}

bool WriteTanFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& error) {
  store::TDataSetTransaction step;
  const std::filesystem::path temporary = base::TFileWriter::TemporaryPathFor(path);
  base::TSaveStage* stage = base::CurrentSaveStage();
  if (!EnsureTanDirectory()) {
    if (stage != nullptr) stage->Staged(path, false, base::StreamStatus::kOpenError);
    step.Commit();
    error = CannotWrite(path);
    return false;
  }
  if (stage != nullptr && stage->Takes(path)) {
    // The step syncs the new file, notes it in its commit and renames it afterwards.
    const bool written = WriteBeside(temporary, bytes);
    stage->Staged(path, written,
                  written ? base::StreamStatus::kOk : base::StreamStatus::kWriteError);
  } else {
    // A step of tables only (or a file outside the data directory) takes no files: the
    // file is replaced at once, whole or not at all.
    std::error_code ec;
    const int fd = WriteBeside(temporary, bytes) ? base::OpenNoFollow(temporary, O_RDONLY) : -1;
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (synced) std::filesystem::rename(temporary, path, ec);
    if (!synced || ec) {
      ::unlink(temporary.c_str());
      error = CannotWrite(path);
      return false;
    }
  }
  if (!step.Commit()) {
    error = step.ErrorText();
    return false;
  }
  return true;
}

bool RemoveTanFile(const std::filesystem::path& path, std::string& error) {
  store::TDataSetTransaction step;
  step.Remove(path);
  if (!step.Commit()) {
    error = step.ErrorText();
    return false;
  }
  return true;
}

int TanCount(const store::Account& account) {
  const TanFileSearch search = FindTanFile(account);
  if (search.outcome != TanFileSearch::Outcome::kFound) return -1;
  return static_cast<int>(search.content.tans.size());
}

bool CarryTanList(const store::Account& before, const store::Account& after, std::string* error) {
  const std::string accountText = AccountText(after);
  const std::string bankCodeText = BankCodeText(after);
  if (accountText.empty() || bankCodeText.empty() ||
      (accountText == AccountText(before) && bankCodeText == BankCodeText(before))) {
    return true;
  }
  TanFileSearch old = FindTanFile(before);
  if (old.outcome != TanFileSearch::Outcome::kFound ||
      FindTanFile(accountText, bankCodeText).outcome != TanFileSearch::Outcome::kNotFound) {
    return true;
  }
  old.content.accountText = accountText;
  old.content.bankCodeText = bankCodeText;
  old.content.accountRest.clear();
  old.content.bankCodeRest.clear();
  std::string text;
  if (WriteTanFile(old.path, old.content, text)) return true;
  if (error != nullptr) *error = text;
  return false;
}

bool DeleteTanFile(const store::Account& account, std::string* error) {
  const TanFileSearch search = FindTanFile(account);
  if (search.outcome != TanFileSearch::Outcome::kFound &&
      search.outcome != TanFileSearch::Outcome::kDamaged) {
    return true;
  }
  std::string text;
  if (RemoveTanFile(search.path, text)) return true;
  if (error != nullptr) *error = text;
  return false;
}

}  // namespace datexj

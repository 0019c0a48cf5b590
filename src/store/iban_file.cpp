#include "store/iban_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/data_dir.h"
#include "base/obj_file.h"
#include "store/data_set_transaction.h"

namespace store {

namespace {

// Layout: U16 version (1), U32 count, then count times: U8 owner (1 recipient, 2 account),
// I32 key, var text IBAN (at most 34), var text BIC (at most 11).
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kMaxIban = 34;
constexpr std::size_t kMaxBic = 11;
// Far more than a data set has recipients and accounts; a count beyond it is damage.
constexpr std::uint32_t kMaxEntries = 1000000;

class TIbanFile : public base::TObjFile {
public:
  explicit TIbanFile(TIbanDirectory& directory) : TObjFile(kIbanFileName), m_directory(directory) {}

protected:
  void ReadStep(base::TObjectReader& in) override {
    if (in.ReadU16() != kVersion) return in.SetError(base::StreamStatus::kBadData);
    const std::uint32_t count = in.ReadU32();
    if (!in.Ok()) return;
    if (count > kMaxEntries) return in.SetError(base::StreamStatus::kBadData);
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
      const std::uint8_t owner = in.ReadU8();
      const std::int32_t key = in.ReadI32();
      IbanSideEntry entry;
      entry.iban = in.ReadVarText(kMaxIban);
      entry.bic = in.ReadVarText(kMaxBic);
      if (!in.Ok()) return;
      if ((owner != 1 && owner != 2) || entry.iban.empty())
        return in.SetError(base::StreamStatus::kBadData);
      m_directory.Set(static_cast<IbanOwner>(owner), key, entry);
    }
    if (in.Ok() && in.Remaining() != 0) in.SetError(base::StreamStatus::kBadData);
  }

  void WriteStep(base::TObjectWriter& out) override {
    out.WriteU16(kVersion);
    out.WriteU32(static_cast<std::uint32_t>(m_directory.Size()));
    for (const auto& [key, entry] : m_directory.Entries()) {
      out.WriteU8(static_cast<std::uint8_t>(key.first));
      out.WriteI32(key.second);
      out.WriteVarText(entry.iban, kMaxIban);
      out.WriteVarText(entry.bic, kMaxBic);
    }
  }

private:
  TIbanDirectory& m_directory;
};

// Whether there is a file to read: IBAN.DAT itself, or the "~new" an open step saved.
bool FileThere() {
  const std::optional<std::filesystem::path> path = base::ResolveDataFile(kIbanFileName);
  if (!path) return false;
  std::error_code error;
  if (std::filesystem::exists(*path, error)) return true;
  if (TDataSetTransaction::Current() == nullptr) return false;
  std::filesystem::path staged = *path;
  staged += "~new";
  return std::filesystem::exists(staged, error);
}

}  // namespace

const IbanSideEntry* TIbanDirectory::Find(IbanOwner owner, std::int32_t key) const {
  const auto found = m_entries.find({owner, key});
  return found == m_entries.end() ? nullptr : &found->second;
}

void TIbanDirectory::Set(IbanOwner owner, std::int32_t key, const IbanSideEntry& entry) {
  if (entry.iban.empty()) {
    m_entries.erase({owner, key});
  } else {
    m_entries[{owner, key}] = entry;
  }
}

bool LoadIbanDirectory(TIbanDirectory& directory) {
  directory = TIbanDirectory();
  if (!FileThere()) return true;
  TIbanFile file(directory);
  if (file.Load()) return true;
  directory = TIbanDirectory();
  return false;
}

bool SaveIbanDirectory(const TIbanDirectory& directory) {
  TIbanDirectory copy = directory;
  TIbanFile file(copy);
  return file.Save();
}

bool StoreIbanSideEntry(IbanOwner owner, std::int32_t key, const IbanSideEntry& entry) {
  TIbanDirectory directory;
  if (!LoadIbanDirectory(directory)) return false;
  const IbanSideEntry* old = directory.Find(owner, key);
  if (old == nullptr ? entry.iban.empty() : *old == entry) return true;
  directory.Set(owner, key, entry);
  return SaveIbanDirectory(directory);
}

}  // namespace store

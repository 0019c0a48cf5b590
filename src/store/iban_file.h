#pragma once

// IBAN.DAT: the IBAN and BIC of a recipient or an own account that bank code and account
// number cannot carry (a foreign bank connection), kept beside ADR and KONTO.DAT so that
// their layouts stay as they are (docs/formats/iban_dat.md). A German IBAN is never
// stored here: it follows from bank code and account number. The file is written whole
// through TObjFile, so a save inside a data-set step goes with the step.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace store {

inline constexpr const char* kIbanFileName = "IBAN.DAT";

// Whose bank connection an entry is: ADR's IDX or the account's number.
enum class IbanOwner : std::uint8_t { kRecipient = 1, kAccount = 2 };

struct IbanSideEntry {
  std::string iban;  // compact, capitals
  std::string bic;   // may be empty
  friend bool operator==(const IbanSideEntry&, const IbanSideEntry&) = default;
};

class TIbanDirectory {
public:
  // The entry of the owner, nullptr without one.
  const IbanSideEntry* Find(IbanOwner owner, std::int32_t key) const;
  // Sets the owner's entry; an entry with an empty IBAN removes it.
  void Set(IbanOwner owner, std::int32_t key, const IbanSideEntry& entry);
  void Erase(IbanOwner owner, std::int32_t key) { m_entries.erase({owner, key}); }
  std::size_t Size() const { return m_entries.size(); }

  using Key = std::pair<IbanOwner, std::int32_t>;
  const std::map<Key, IbanSideEntry>& Entries() const { return m_entries; }

private:
  std::map<Key, IbanSideEntry> m_entries;
};

// Reads IBAN.DAT of the data directory. A missing file is an empty directory (true); a
// file that cannot be read leaves `directory` empty and answers false.
bool LoadIbanDirectory(TIbanDirectory& directory);
// Writes IBAN.DAT whole (inside a data-set step: with the step).
bool SaveIbanDirectory(const TIbanDirectory& directory);

// Loads IBAN.DAT, sets (empty IBAN: removes) the owner's entry and saves the file when it
// changed; false when it could not be read or written. Meant to run inside the data-set
// step of the owner's own save.
bool StoreIbanSideEntry(IbanOwner owner, std::int32_t key, const IbanSideEntry& entry);

}  // namespace store

#pragma once

// BICs of German bank codes from the bank code file of the Deutsche Bundesbank, as the
// ktoblzcheck package installs it (/usr/share/ktoblzcheck/blz_<date>.txt): fixed-width
// lines of 168 bytes in ISO-8859-1, bank code in positions 1-8, "1" in position 9 for the
// bank's own entry (its branches carry "2" and no BIC), BIC in positions 140-150. The
// delivered BLZ table has no room for BICs and keeps its layout; this side directory is
// read once when a BIC is first asked for.

#include <filesystem>
#include <string>
#include <unordered_map>

namespace payments {

class TBicDirectory {
public:
  // Reads `path`; false (and an empty directory) when it cannot be read.
  bool Load(const std::filesystem::path& path);
  // The BIC of the bank code, "" when the directory has none.
  std::string BicOf(double bankCode) const;
  std::size_t Size() const { return m_bics.size(); }

private:
  std::unordered_map<std::uint32_t, std::string> m_bics;
};

// The newest blz_*.txt of the installed bank data, or an empty path.
std::filesystem::path InstalledBicSource();
// The program's directory, loaded from InstalledBicSource() at the first call.
const TBicDirectory& InstalledBicDirectory();
// InstalledBicDirectory().BicOf, for SepaBlocksOf.
std::string InstalledBicOf(double bankCode);

}  // namespace payments

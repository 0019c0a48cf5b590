#include "payments/bic_directory.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "payments/dtaus_file.h"
#include "payments/iban.h"

namespace payments {

namespace {
constexpr const char* kInstalledBankData = "/usr/share/ktoblzcheck";
}  // namespace

bool TBicDirectory::Load(const std::filesystem::path& path) {
  m_bics.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 150 || line[8] != '1') continue;
    std::uint32_t code = 0;
    bool digits = true;
    for (int i = 0; i < 8; ++i) {
      digits = digits && line[i] >= '0' && line[i] <= '9';
      code = code * 10 + static_cast<std::uint32_t>(line[i] - '0');
    }
    std::string bic = line.substr(139, 11);
    while (!bic.empty() && bic.back() == ' ') bic.pop_back();
    if (digits && IsValidBic(bic)) m_bics.emplace(code, bic);
  }
  return !in.bad();
}

std::string TBicDirectory::BicOf(double bankCode) const {
  const std::string digits = WholeDigits(bankCode);
  if (digits.empty() || digits.size() > 8) return {};
  const auto it = m_bics.find(static_cast<std::uint32_t>(std::stoul(digits)));
  return it == m_bics.end() ? std::string() : it->second;
}

std::filesystem::path InstalledBicSource() {
  std::error_code error;
  std::filesystem::path newest;
  for (std::filesystem::directory_iterator it(kInstalledBankData, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("blz_") && name.ends_with(".txt") &&
        (newest.empty() || name > newest.filename().string()))
      newest = it->path();
  }
  return newest;
}

const TBicDirectory& InstalledBicDirectory() {
  static const TBicDirectory directory = [] {
    TBicDirectory d;
    if (const std::filesystem::path source = InstalledBicSource(); !source.empty()) d.Load(source);
    return d;
  }();
  return directory;
}

std::string InstalledBicOf(double bankCode) {
  return InstalledBicDirectory().BicOf(bankCode);
}

}  // namespace payments

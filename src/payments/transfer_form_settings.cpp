#include "payments/transfer_form_settings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/data_dir.h"
#include "payments/real48.h"

namespace payments {

std::optional<std::array<std::uint8_t, kTransferFormSettingsSize>> EncodeTransferFormSettings(
    const TransferFormSettings& settings) {
  const double values[8] = {
      settings.SheetX, settings.SheetY,   settings.SheetY2,  settings.StripX,
      settings.StripY, settings.EndlessX, settings.EndlessY, settings.Endless ? 1.0 : 0.0};
  std::array<std::uint8_t, kTransferFormSettingsSize> bytes{};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::optional<Real48> real = ToReal48(values[i]);
    if (!real) return std::nullopt;
    std::copy(real->begin(), real->end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * 6));
  }
  return bytes;
}

std::optional<TransferFormSettings> DecodeTransferFormSettings(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kTransferFormSettingsSize) return std::nullopt;
  double values[8];
  for (std::size_t i = 0; i < 8; ++i) values[i] = FromReal48(bytes.subspan(i * 6).first<6>());
  TransferFormSettings settings;
  settings.SheetX = values[0];
  settings.SheetY = values[1];
  settings.SheetY2 = values[2];
  settings.StripX = values[3];
  settings.StripY = values[4];
  settings.EndlessX = values[5];
  settings.EndlessY = values[6];
  settings.Endless = values[7] != 0.0;
  return settings;
}

TransferFormSettingsLoad LoadTransferFormSettings(bool createMissing) {
  TransferFormSettingsLoad load;
  const std::optional<std::filesystem::path> path =
      base::ResolveDataFile(kTransferFormSettingsFile);
  std::error_code error;
  if (!path || !std::filesystem::exists(*path, error)) {
    load.state = createMissing && SaveTransferFormSettings(load.settings)
                     ? SettingsFileState::kCreated
                     : SettingsFileState::kMissing;
    return load;
  }
  // One byte more than the file holds tells a longer file from a whole one.
  std::ifstream in(*path, std::ios::binary);
  std::vector<std::uint8_t> bytes(kTransferFormSettingsSize + 1);
  if (in) in.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
  bytes.resize(in.bad() ? 0 : static_cast<std::size_t>(in.gcount()));
  const std::optional<TransferFormSettings> read = DecodeTransferFormSettings(bytes);
  if (!read) {
    load.state = SettingsFileState::kDamaged;
    return load;
  }
  load.settings = *read;
  return load;
}

bool SaveTransferFormSettings(const TransferFormSettings& settings) {
  const std::optional<std::array<std::uint8_t, kTransferFormSettingsSize>> bytes =
      EncodeTransferFormSettings(settings);
  const std::optional<std::filesystem::path> path =
      base::ResolveDataFile(kTransferFormSettingsFile);
  if (!bytes || !path) return false;
  std::filesystem::path fresh = *path;
  fresh += "~new";
  std::FILE* file = std::fopen(fresh.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
  written = std::fflush(file) == 0 && written;
  written = ::fsync(::fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(fresh, *path, error);
  if (!written || error) {
    std::filesystem::remove(fresh, error);
    return false;
  }
  return true;
}

TransferFormSettings& CurrentTransferFormSettings() {
  static TransferFormSettings settings;
  return settings;
}

bool& TransferFormSettingsDamaged() {
  static bool damaged = false;
  return damaged;
}

SettingsFileState LoadProgramTransferFormSettings() {
  const TransferFormSettingsLoad load = LoadTransferFormSettings();
  CurrentTransferFormSettings() = load.settings;
  TransferFormSettingsDamaged() = load.state == SettingsFileState::kDamaged;
  return load.state;
}

}  // namespace payments

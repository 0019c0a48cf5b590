#pragma once

// Where the pre-printed transfer forms lie on the paper, and the file "ueb_konf.dat"
// that keeps it (docs/formats/ueb_konf_dat.md gives the bytes). All positions are
// millimetres on the paper from its top left corner. The lower form and the receipt
// strip of a DIN A4 sheet follow from the upper form (Derive); they are stored anyway,
// because the file has always held them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace payments {

inline constexpr const char* kTransferFormSettingsFile = "ueb_konf.dat";
inline constexpr std::size_t kTransferFormSettingsSize = 48;

// The distance of the lower form below the upper one, and of the receipt strip from the
// upper form, on a DIN A4 sheet.
inline constexpr double kLowerFormDistance = 106.1;
inline constexpr double kStripLeftOfForm = 58.0;
inline constexpr double kStripBelowForm = 110.0;

inline constexpr double kDefaultFormX = 64.0;
inline constexpr double kDefaultFormY = 14.0;

struct TransferFormSettings {
  double SheetX = kDefaultFormX;  // upper form on a DIN A4 sheet
  double SheetY = kDefaultFormY;
  double SheetY2 = kDefaultFormY + kLowerFormDistance;  // lower form (vertical)
  double StripX = kDefaultFormX - kStripLeftOfForm;     // receipt strip
  double StripY = kDefaultFormY + kStripBelowForm;
  double EndlessX = kDefaultFormX;  // the form on DIN A6 continuous paper
  double EndlessY = kDefaultFormY;
  bool Endless = false;  // false: DIN A4 single sheets; true: DIN A6 continuous forms

  // SheetY2, StripX and StripY from SheetX and SheetY.
  void Derive() {
    SheetY2 = SheetY + kLowerFormDistance;
    StripX = SheetX - kStripLeftOfForm;
    StripY = SheetY + kStripBelowForm;
  }
  friend bool operator==(const TransferFormSettings&, const TransferFormSettings&) = default;
};

// The 48 bytes of the file: seven positions and the kind of paper (1.0 continuous, 0.0
// single sheets), each a 48-bit real. nullopt when a position lies outside the range of
// the format.
std::optional<std::array<std::uint8_t, kTransferFormSettingsSize>> EncodeTransferFormSettings(
    const TransferFormSettings& settings);
// nullopt unless `bytes` holds exactly 48 bytes. A kind of paper other than 0 means
// continuous forms.
std::optional<TransferFormSettings> DecodeTransferFormSettings(std::span<const std::uint8_t> bytes);

enum class SettingsFileState {
  kRead,     // the file was read
  kCreated,  // there was none: the defaults, and the file was written with them
  kMissing,  // there was none and it could not be written: the defaults, for this run only
  kDamaged,  // the file is not 48 bytes or cannot be read: the defaults; the file is kept
};

struct TransferFormSettingsLoad {
  TransferFormSettings settings;
  SettingsFileState state = SettingsFileState::kRead;
};

// Loading at program start: the file of the data directory, or the defaults (see the
// states). A damaged file is never written over here: only the user's OK in the dialog
// replaces it. Without `createMissing` a missing file is not written (kMissing).
TransferFormSettingsLoad LoadTransferFormSettings(bool createMissing = true);

// Writes the file: first beside it as "ueb_konf.dat~new", then renamed over it, so a
// failure leaves the file as it was. False (and the old file) when it cannot be written.
bool SaveTransferFormSettings(const TransferFormSettings& settings);

// The program's settings, loaded at start (LoadProgramTransferFormSettings) and changed
// by the dialog.
TransferFormSettings& CurrentTransferFormSettings();
// Whether the file of the running program was found damaged at loading (and not
// replaced since): the dialog asks before its OK writes over it.
bool& TransferFormSettingsDamaged();
// LoadTransferFormSettings into the program's settings.
SettingsFileState LoadProgramTransferFormSettings();

}  // namespace payments

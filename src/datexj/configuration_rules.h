#pragma once

// The rules of the Datex-J configuration dialogs, without the dialogs: what a modem
// entry must hold, how the chosen modem goes into the parameter block, the checks of the
// access data in their order, and the print set-up for the page printing. The dialogs
// (datexj/ui) only collect the fields, show the messages these functions name, and
// store what they return.

#include <cstdint>
#include <optional>
#include <string>

#include "datexj/datexj_params.h"
#include "datexj/modem_list.h"

namespace datexj {

// Ids of the string table (base::StringText).
inline constexpr int kMsgBadBaudRate = 401;
inline constexpr int kMsgBadSubscriberNo = 402;
inline constexpr int kMsgBadConnectionId = 403;
inline constexpr int kMsgBadCoUserNo = 404;
inline constexpr int kMsgGuestOnly = 405;
inline constexpr int kMsgNoPhoneNumber = 406;
inline constexpr int kMsgNoAutoDial = 407;
inline constexpr int kMsgNoAutoLogin = 408;
inline constexpr int kMsgMissingInput = 26;

inline constexpr const char* kErrorCaption = "Eingabefehler";
inline constexpr const char* kNoticeCaption = "Hinweis";

// A check that failed: the message and the field (dialog control id) to focus.
struct ConfigMessage {
  int message = 0;
  int field = 0;
  bool notice = false;  // a notice asks OK/Cancel; Cancel keeps the dialog open
  friend bool operator==(const ConfigMessage&, const ConfigMessage&) = default;
};

// Modem_Neu: every field filled (missing input, focus on the first empty one: 121
// name, 122 baud rate, 123 dial, 125 reset, 126 init, 127 hang-up), the baud rate one of
// "2400", "1200", "1200 / 75", "1200/75" (401, focus 122).
std::optional<ConfigMessage> CheckModemEntry(const ModemEntry& entry);

// Modem_Auswahl "beenden": the chosen modem into the block.
void ApplyModem(const ModemEntry& modem, DatexJParams& params);

// The fields of Teilnehmerdaten_Dlg.
struct AccessInput {
  std::string phoneNumber;   // 101
  bool autoDial = false;     // 102
  std::string connectionId;  // 103
  bool mobile = false;       // 107
  std::string subscriberNo;  // 108
  std::string coUserNo;      // 104
  std::string password;      // 105
  bool autoLogin = false;    // 106
};

// The checks of OK in their order. Call with step 0; each call answers the next message
// (and advances `step` behind it) or nothing when all checks are through. An error ends
// the checking; after a notice the caller goes on (OK) or stops (Cancel).
std::optional<ConfigMessage> NextAccessCheck(const AccessInput& input, int& step);
// Stores the access data once every check passed and every notice was confirmed: with
// incomplete data (the guest notice 405) the four access items are emptied.
void ApplyAccessData(const AccessInput& input, DatexJParams& params);

// DxJPrintSetup: 22 bytes, for the running program only.
struct DxJPrintSetup {
  std::int16_t FitMode = 1;  // 1 page width, 2 whole page, 3 scale
  double ScaleWidth = 1.0;
  double ScaleHeight = 1.0;
  std::int16_t MarginLeftRight = 25;  // mm
  std::int16_t MarginTopBottom = 20;  // mm
  char NonAscii = ' ';
  char Graphics = ' ';
  friend bool operator==(const DxJPrintSetup&, const DxJPrintSetup&) = default;
};
inline constexpr std::size_t kDxJPrintSetupSize = 22;
std::array<std::uint8_t, kDxJPrintSetupSize> ToBytes(const DxJPrintSetup& setup);

// The fields of DxJ_Printer_Setup as typed. Nothing when a field does not hold what it
// must (the dialog then stays open; numbers are checked by the number fields first).
struct PrintSetupInput {
  int fitMode = 1;
  std::string width, height;         // 104, 106: numbers with one decimal (mode 3)
  std::string topBottom, leftRight;  // 107, 108: whole numbers
  std::string nonAscii, graphics;    // 109, 110: one character, empty = space
};
std::optional<DxJPrintSetup> ReadPrintSetup(const PrintSetupInput& input,
                                            const DxJPrintSetup& current);

// The program's one print set-up (defaults at start).
DxJPrintSetup& CurrentPrintSetup();

}  // namespace datexj

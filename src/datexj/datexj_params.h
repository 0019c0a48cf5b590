#pragma once

// DatexJParams: the Datex-J parameter block. The terminal library takes it as 462 bytes
// (ToBlock); the program keeps it inside the user record, where three of its texts are
// stored scrambled (safety/datexj_stored_form.h). docs/formats/kassiopa_grp.md describes
// both forms.
//
// Every text of the block is a length byte and up to 40 characters (41 bytes). Texts are
// UTF-8 here and code page 1252 in the block, cut to 40 characters there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace datexj {

inline constexpr std::size_t kDatexJParamsSize = 462;
inline constexpr std::size_t kDatexJTextCapacity = 40;
inline constexpr std::size_t kDatexJTextFieldSize = kDatexJTextCapacity + 1;
// The block's format number; every block in memory has it, whatever form it was read from.
inline constexpr std::uint16_t kDatexJParamsVersion = 102;

// Bits of DisplayFlags.
inline constexpr std::uint16_t kDrawGraphics = 1 << 0;  // "Grafikzeichen malen"
inline constexpr std::uint16_t kUseColours = 1 << 1;    // "Farbattribute berücksichtigen"
inline constexpr std::uint16_t kUseSizes = 1 << 2;      // "Größenattribute berücksichtigen"
inline constexpr std::uint16_t kFastSend = 1 << 3;      // "Schnell senden"
// What blocks without display flags (the older forms) start with: every flag set.
inline constexpr std::uint16_t kAllDisplayFlags = 255;

// Byte offsets of the fields in the block.
namespace offset {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kComPort = 2;
inline constexpr std::size_t kBaudRate = 4;
inline constexpr std::size_t kModemInit = 6;
inline constexpr std::size_t kCommandEnd = 47;
inline constexpr std::size_t kDialCommand = 88;
inline constexpr std::size_t kPhoneNumber = 129;
inline constexpr std::size_t kUnusedText = 170;
inline constexpr std::size_t kHangupCommand = 211;
inline constexpr std::size_t kConnectionId = 252;
inline constexpr std::size_t kSubscriberNo = 293;
inline constexpr std::size_t kCoUserNo = 334;
inline constexpr std::size_t kPassword = 375;
inline constexpr std::size_t kStartPage = 416;
inline constexpr std::size_t kAutoLogin = 457;
inline constexpr std::size_t kAutoDial = 458;
inline constexpr std::size_t kMobile = 459;
inline constexpr std::size_t kDisplayFlags = 460;
}  // namespace offset

using DatexJBlock = std::array<std::uint8_t, kDatexJParamsSize>;

struct DatexJParams {
  std::uint16_t Version = kDatexJParamsVersion;
  std::int16_t ComPort = 1;       // serial interface 1-4 (COM1-COM4)
  std::int16_t BaudRate = 2400;   // 2400 or 1200
  std::string ModemInit;          // reset command, "|~~", initialisation command
  std::string CommandEnd = "\r";  // sent after every modem command
  std::string DialCommand;
  std::string PhoneNumber;
  std::string UnusedText;  // the text at offset 170; the modem choice empties it
  std::string HangupCommand;
  std::string ConnectionId;  // "Anschlußkennung": 12 digits or empty
  std::string SubscriberNo;  // "Teilnehmernummer": 10 digits or empty (mobile only)
  std::string CoUserNo;      // "Mitbenutzernummer": 4 digits or empty
  std::string Password;      // "Persönliches Kennwort"
  std::string StartPage;     // keys sent once connected: byte 19 "ralo" byte 13, or empty
  bool AutoLogin = false;
  bool AutoDial = false;
  bool Mobile = false;  // "Anschluß ist freizügig"
  std::uint16_t DisplayFlags = kDrawGraphics | kUseColours | kUseSizes | kFastSend;

  friend bool operator==(const DatexJParams&, const DatexJParams&) = default;
};

// The 462 bytes of the block as the terminal library takes them: texts cut to 40
// characters, the bytes behind a text zero.
DatexJBlock ToBlock(const DatexJParams& params);
// The block read back. Nothing for a block of another size. A text's length byte above
// 40 is cut to 40 (the field holds no more).
std::optional<DatexJParams> FromBlock(std::span<const std::uint8_t> block);

// One text field of the block (41 bytes) for `text`, and back.
std::array<std::uint8_t, kDatexJTextFieldSize> EncodeDatexJText(const std::string& text);
std::string DecodeDatexJText(std::span<const std::uint8_t> field);

}  // namespace datexj

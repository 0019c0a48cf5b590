#include "datexj/datexj_params.h"

#include <algorithm>
#include <string_view>

#include "base/cp1252.h"

namespace datexj {
namespace {

void PutU16(DatexJBlock& block, std::size_t at, std::uint16_t value) {
  block[at] = static_cast<std::uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetU16(std::span<const std::uint8_t> block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

void PutText(DatexJBlock& block, std::size_t at, const std::string& text) {
  const auto field = EncodeDatexJText(text);
  std::copy(field.begin(), field.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string GetText(std::span<const std::uint8_t> block, std::size_t at) {
  return DecodeDatexJText(block.subspan(at, kDatexJTextFieldSize));
}

}  // namespace

std::array<std::uint8_t, kDatexJTextFieldSize> EncodeDatexJText(const std::string& text) {
  std::array<std::uint8_t, kDatexJTextFieldSize> field{};
  const std::string bytes = base::Utf8ToCp1252(text, kDatexJTextCapacity);
  field[0] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), field.begin() + 1);
  return field;
}

std::string DecodeDatexJText(std::span<const std::uint8_t> field) {
  if (field.empty()) return {};
  const std::size_t length =
      std::min<std::size_t>({field[0], kDatexJTextCapacity, field.size() - 1});
  const std::string_view bytes(reinterpret_cast<const char*>(field.data() + 1), length);
  return base::Cp1252ToUtf8(bytes);
}

DatexJBlock ToBlock(const DatexJParams& p) {
  DatexJBlock block{};
  PutU16(block, offset::kVersion, p.Version);
  PutU16(block, offset::kComPort, static_cast<std::uint16_t>(p.ComPort));
  PutU16(block, offset::kBaudRate, static_cast<std::uint16_t>(p.BaudRate));
  PutText(block, offset::kModemInit, p.ModemInit);
  PutText(block, offset::kCommandEnd, p.CommandEnd);
  PutText(block, offset::kDialCommand, p.DialCommand);
  PutText(block, offset::kPhoneNumber, p.PhoneNumber);
  PutText(block, offset::kUnusedText, p.UnusedText);
  PutText(block, offset::kHangupCommand, p.HangupCommand);
  PutText(block, offset::kConnectionId, p.ConnectionId);
  PutText(block, offset::kSubscriberNo, p.SubscriberNo);
  PutText(block, offset::kCoUserNo, p.CoUserNo);
  PutText(block, offset::kPassword, p.Password);
  PutText(block, offset::kStartPage, p.StartPage);
  block[offset::kAutoLogin] = p.AutoLogin ? 1 : 0;
  block[offset::kAutoDial] = p.AutoDial ? 1 : 0;
  block[offset::kMobile] = p.Mobile ? 1 : 0;
  PutU16(block, offset::kDisplayFlags, p.DisplayFlags);
  return block;
}

std::optional<DatexJParams> FromBlock(std::span<const std::uint8_t> block) {
  if (block.size() != kDatexJParamsSize) return std::nullopt;
  DatexJParams p;
  p.Version = GetU16(block, offset::kVersion);
  p.ComPort = static_cast<std::int16_t>(GetU16(block, offset::kComPort));
  p.BaudRate = static_cast<std::int16_t>(GetU16(block, offset::kBaudRate));
  p.ModemInit = GetText(block, offset::kModemInit);
  p.CommandEnd = GetText(block, offset::kCommandEnd);
  p.DialCommand = GetText(block, offset::kDialCommand);
  p.PhoneNumber = GetText(block, offset::kPhoneNumber);
  p.UnusedText = GetText(block, offset::kUnusedText);
  p.HangupCommand = GetText(block, offset::kHangupCommand);
  p.ConnectionId = GetText(block, offset::kConnectionId);
  p.SubscriberNo = GetText(block, offset::kSubscriberNo);
  p.CoUserNo = GetText(block, offset::kCoUserNo);
  p.Password = GetText(block, offset::kPassword);
  p.StartPage = GetText(block, offset::kStartPage);
  p.AutoLogin = block[offset::kAutoLogin] != 0;
  p.AutoDial = block[offset::kAutoDial] != 0;
  p.Mobile = block[offset::kMobile] != 0;
  p.DisplayFlags = GetU16(block, offset::kDisplayFlags);
  return p;
}

}  // namespace datexj

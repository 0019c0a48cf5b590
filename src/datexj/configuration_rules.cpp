#include "datexj/configuration_rules.h"

#include <cmath>

#include "base/number_parser.h"

namespace datexj {
namespace {

bool AllDigits(const std::string& text, std::size_t count) {
  if (text.size() != count) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A 48-bit real: exponent byte (bias 129, 0 for zero), 39 bits of mantissa behind an
// implicit leading 1, the sign in the top bit of the last byte.
void PutReal48(std::uint8_t* out, double value) {
  for (int i = 0; i < 6; ++i) out[i] = 0;
  if (value == 0.0 || !std::isfinite(value)) return;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  const int biased = exponent + 128;
  if (biased <= 0 || biased > 255) return;
  const auto mantissa =
      static_cast<std::uint64_t>(std::ldexp(fraction * 2.0 - 1.0, 39)) & ((1ull << 39) - 1);
  out[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (value < 0) out[5] |= 0x80;
}

std::optional<char> OneCharacter(const std::string& text) {
  if (text.empty()) return ' ';
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) return text[0];
  return std::nullopt;
}

}  // namespace

std::optional<ConfigMessage> CheckModemEntry(const ModemEntry& e) {
  const std::pair<const std::string*, int> fields[] = {{&e.Name, 121}, {&e.BaudRate, 122},
                                                       {&e.Dial, 123}, {&e.Reset, 125},
                                                       {&e.Init, 126}, {&e.Hangup, 127}};
  for (const auto& [text, id] : fields) {
    if (text->empty()) return ConfigMessage{kMsgMissingInput, id, false};
  }
  if (e.BaudRate != "2400" && e.BaudRate != "1200" && e.BaudRate != "1200 / 75" &&
      e.BaudRate != "1200/75") {
    return ConfigMessage{kMsgBadBaudRate, 122, false};
  }
  return std::nullopt;
}

void ApplyModem(const ModemEntry& modem, DatexJParams& p) {
  p.BaudRate = modem.BaudRate == "2400" ? 2400 : 1200;
  if (modem.BaudRate == "2400" || modem.BaudRate == "1200") {
    p.DisplayFlags |= kFastSend;
  } else {
    p.DisplayFlags &= static_cast<std::uint16_t>(~kFastSend);
  }
  p.StartPage.clear();
  // The block cuts every text to 40 characters (ToBlock).
  p.ModemInit = modem.Reset;
  p.ModemInit.append("|~~").append(modem.Init);
  p.CommandEnd = std::string(1, '\r');
  p.DialCommand = modem.Dial;
  p.UnusedText.clear();
  p.HangupCommand = modem.Hangup;
}

std::optional<ConfigMessage> NextAccessCheck(const AccessInput& in, int& step) {
  while (step < 7) {
    switch (step++) {
      case 0:
        if (in.autoDial && in.phoneNumber.empty()) return ConfigMessage{kMsgMissingInput, 101};
        break;
      case 1:
        if (in.phoneNumber.empty()) return ConfigMessage{kMsgNoPhoneNumber, 101, true};
        if (!in.autoDial) return ConfigMessage{kMsgNoAutoDial, 102, true};
        break;
      case 2:
        if (in.mobile && !AllDigits(in.subscriberNo, 10)) {
          return ConfigMessage{kMsgBadSubscriberNo, 108};
        }
        break;
      case 3:
        if (!in.connectionId.empty() && !AllDigits(in.connectionId, 12)) {
          return ConfigMessage{kMsgBadConnectionId, 103};
        }
        if (!in.coUserNo.empty() && !AllDigits(in.coUserNo, 4)) {
          return ConfigMessage{kMsgBadCoUserNo, 104};
        }
        break;
      case 4:
        if (!in.autoLogin) return ConfigMessage{kMsgNoAutoLogin, 106, true};
        break;
      case 5:
        if (in.connectionId.empty() || in.coUserNo.empty() || in.password.empty()) {
          return ConfigMessage{kMsgGuestOnly, 103, true};
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

void ApplyAccessData(const AccessInput& in, DatexJParams& p) {
  p.PhoneNumber = in.phoneNumber;
  p.AutoDial = in.autoDial;
  p.AutoLogin = in.autoLogin && in.autoDial;
  p.Mobile = in.mobile;
  const bool guest = in.connectionId.empty() || in.coUserNo.empty() || in.password.empty();
  if (guest) {
    p.ConnectionId.clear();
    p.SubscriberNo.clear();
    p.CoUserNo.clear();
    p.Password.clear();
    return;
  }
  p.ConnectionId = in.connectionId;
  p.CoUserNo = in.coUserNo;
  p.Password = in.password;
  p.SubscriberNo = in.mobile ? in.subscriberNo : std::string();
}

std::array<std::uint8_t, kDxJPrintSetupSize> ToBytes(const DxJPrintSetup& s) {
  std::array<std::uint8_t, kDxJPrintSetupSize> b{};
  auto put16 = [&](std::size_t at, std::int16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  put16(0, s.FitMode);
  PutReal48(&b[2], s.ScaleWidth);
  PutReal48(&b[8], s.ScaleHeight);
  put16(14, s.MarginLeftRight);
  put16(16, s.MarginTopBottom);
  b[18] = static_cast<std::uint8_t>(s.NonAscii);
  b[19] = static_cast<std::uint8_t>(s.Graphics);
  return b;
}

std::optional<DxJPrintSetup> ReadPrintSetup(const PrintSetupInput& in,
                                            const DxJPrintSetup& current) {
  if (in.fitMode < 1 || in.fitMode > 3) return std::nullopt;
  DxJPrintSetup s = current;
  s.FitMode = static_cast<std::int16_t>(in.fitMode);
  auto number = [](const std::string& text, int decimals) -> std::optional<double> {
    const base::NumberParse parsed = base::ParseNumber(text, decimals);
    if (parsed.error != base::NumberError::kNone) return std::nullopt;
    if (parsed.value < 0 || parsed.value > 32767) return std::nullopt;
    return parsed.value;
  };
  if (s.FitMode == 3) {
    const auto w = number(in.width, 1);
    const auto h = number(in.height, 1);
    if (!w || !h) return std::nullopt;
    s.ScaleWidth = std::round(*w);
    s.ScaleHeight = std::round(*h);
  }
  const auto tb = number(in.topBottom, 0);
  const auto lr = number(in.leftRight, 0);
  const auto na = OneCharacter(in.nonAscii);
  const auto gr = OneCharacter(in.graphics);
  if (!tb || !lr || !na || !gr) return std::nullopt;
  s.MarginTopBottom = static_cast<std::int16_t>(*tb);
  s.MarginLeftRight = static_cast<std::int16_t>(*lr);
  s.NonAscii = *na;
  s.Graphics = *gr;
  return s;
}

DxJPrintSetup& CurrentPrintSetup() {
  static DxJPrintSetup setup;
  return setup;
}

}  // namespace datexj

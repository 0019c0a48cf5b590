#pragma once

// TerminalSession: one Datex-J connection of the terminal: the line (a TCP connection
// standing in for modem and telephone line, or a serial device), the modem dialogue
// (reset, initialisation, dial, "CONNECT", hang-up) from the parameter block, the
// automatic log-in, the keys going out and the CEPT page coming in.
//
// Nothing blocks for long: Poll reads what the line has (waiting at most the time it is
// given) and watches the time-outs, so the window's timer or a script drives it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "datexj/terminal/cept_decoder.h"
#include "datexj/terminal/terminal_abi.h"

namespace datexj {

// The texts of the parameter block as raw bytes (code page 1252, as they go on the line).
struct LineSettings {
  std::string modemInit;  // reset "|~~" init
  std::string commandEnd = "\r";
  std::string dialCommand;
  std::string phoneNumber;
  std::string hangupCommand;
  std::string connectionId;
  std::string subscriberNo;
  std::string coUserNo;
  std::string password;
  std::string startPage;
  bool autoLogin = false;
  bool autoDial = false;
  bool mobile = false;
  std::uint16_t displayFlags = 0x0F;
};

// Reads the 462-byte block (datexj_params.h gives the offsets); texts with a length
// byte beyond 40 are cut to 40.
LineSettings LineSettingsFromBlock(const std::uint8_t* block);

class TerminalSession {
public:
  using Clock = std::chrono::steady_clock;

  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Configure(const LineSettings& settings) { m_settings = settings; }
  const LineSettings& Settings() const { return m_settings; }
  void SetLine(std::string line) { m_line = std::move(line); }
  const std::string& Line() const { return m_line; }
  void SetTimeouts(int answerMs, int connectMs);

  // Opens the line. With `modem` the modem dialogue runs (reset and init, then the dial
  // when AutoDial is set or Dial is called); without, the line counts as connected at
  // once. False, with the status text saying why, when the line cannot be opened.
  bool Open(bool modem);
  // Dials (keypad "Dial"); opens the line first when needed.
  void Dial();
  // Hangs up and closes the line.
  void Hangup();
  // Reads the line for at most `waitMs` and advances the dialogue.
  void Poll(int waitMs);
  // Sends keys as typed; online only (before that they are dropped with a status text).
  void SendKeys(std::string_view bytes);
  // A typed character: "*" goes out as byte 19, "#" as byte 13.
  void TypeCharacter(std::uint8_t ch);

  KassiopaLineState State() const { return m_state; }
  const std::string& StatusText() const { return m_status; }
  const CeptDecoder& Decoder() const { return m_decoder; }
  CeptDecoder& Decoder() { return m_decoder; }

  // Called with every new status text, at the end of each phase, on every page change.
  std::function<void(const std::string&)> onStatus;
  std::function<void()> onPhaseDone;
  std::function<void()> onPageChanged;

private:
  enum class Step : std::uint8_t { kNone, kReset, kInit, kReady, kDial, kOnline };

  void SetStatus(std::string text);
  void Fail(std::string text);
  void Close();
  void Write(std::string_view bytes);
  void Command(const std::string& command, Step next);
  void ModemLine(const std::string& line);
  void Connected();
  void DataFromLine(std::span<const std::uint8_t> bytes);

  LineSettings m_settings;
  std::string m_line;
  int m_fd = -1;
  bool m_modem = false;
  KassiopaLineState m_state = kLineIdle;
  Step m_step = Step::kNone;
  std::string m_status;
  std::string m_modemBuffer;  // modem answers up to their line end
  Clock::time_point m_deadline{};
  int m_answerMs = 5000;
  int m_connectMs = 60000;
  CeptDecoder m_decoder;
};

}  // namespace datexj

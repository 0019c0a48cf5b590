#include "datexj/terminal/terminal_session.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace datexj {
namespace {

// Offsets of the parameter block (datexj/datexj_params.h holds the same table for the
// program; the library reads the block without the program's libraries).
constexpr std::size_t kModemInit = 6, kCommandEnd = 47, kDialCommand = 88, kPhoneNumber = 129,
                      kHangupCommand = 211, kConnectionId = 252, kSubscriberNo = 293,
                      kCoUserNo = 334, kPassword = 375, kStartPage = 416, kAutoLogin = 457,
                      kAutoDial = 458, kMobile = 459, kDisplayFlags = 460;

std::string BlockText(const std::uint8_t* block, std::size_t at) {
  const std::size_t length = std::min<std::size_t>(block[at], 40);
  return std::string(reinterpret_cast<const char*>(block + at + 1), length);
}

constexpr char kTer = '\x1C';

// Opens "tcp:HOST:PORT" (connecting within `timeoutMs`) or a serial device; -1 with
// `error` set on failure. The descriptor is non-blocking.
int OpenLine(const std::string& line, int timeoutMs, std::string& error) {
  if (line.rfind("tcp:", 0) == 0) {
    const std::string rest = line.substr(4);
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) {
      error = "Die Leitung \"" + line + "\" ist keine Angabe der Form tcp:RECHNER:PORT.";
      return -1;
    }
    const std::string host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
      error = "Der Rechner \"" + host + "\" der Leitung ist nicht zu finden.";
      return -1;
    }
    int fd = -1;
    int lastErrno = 0;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
      fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
      if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int soError = 0;
        socklen_t len = sizeof soError;
        if (::poll(&p, 1, timeoutMs) == 1 &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0) {
          break;
        }
        lastErrno = soError != 0 ? soError : ETIMEDOUT;
      } else {
        lastErrno = errno;
      }
      ::close(fd);
      fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
      error = "Keine Verbindung zu " + host + ":" + port + ": " + std::strerror(lastErrno) + ".";
    }
    return fd;
  }
  const int fd = ::open(line.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error =
        "Die Schnittstelle \"" + line + "\" lässt sich nicht öffnen: " + std::strerror(errno) + ".";
    return -1;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B2400);
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &tio);
  }
  return fd;
}

}  // namespace

LineSettings LineSettingsFromBlock(const std::uint8_t* b) {
  LineSettings s;
  s.modemInit = BlockText(b, kModemInit);
  s.commandEnd = BlockText(b, kCommandEnd);
  s.dialCommand = BlockText(b, kDialCommand);
  s.phoneNumber = BlockText(b, kPhoneNumber);
  s.hangupCommand = BlockText(b, kHangupCommand);
  s.connectionId = BlockText(b, kConnectionId);
  s.subscriberNo = BlockText(b, kSubscriberNo);
  s.coUserNo = BlockText(b, kCoUserNo);
  s.password = BlockText(b, kPassword);
  s.startPage = BlockText(b, kStartPage);
  s.autoLogin = b[kAutoLogin] != 0;
  s.autoDial = b[kAutoDial] != 0;
  s.mobile = b[kMobile] != 0;
  s.displayFlags = static_cast<std::uint16_t>(b[kDisplayFlags] | (b[kDisplayFlags + 1] << 8));
  return s;
}

TerminalSession::TerminalSession() = default;

TerminalSession::~TerminalSession() {
  Close();
}

void TerminalSession::SetTimeouts(int answerMs, int connectMs) {
  m_answerMs = std::clamp(answerMs, 1, 600000);
  m_connectMs = std::clamp(connectMs, 1, 600000);
}

void TerminalSession::SetStatus(std::string text) {
  m_status = std::move(text);
  if (onStatus) onStatus(m_status);
}

void TerminalSession::Fail(std::string text) {
  Close();
  m_state = kLineClosed;
  SetStatus(std::move(text));
  if (onPhaseDone) onPhaseDone();
}

void TerminalSession::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_step = Step::kNone;
}

bool TerminalSession::Open(bool modem) {
  Close();
  m_modem = modem;
  m_modemBuffer.clear();
  std::string error;
  if (m_line.empty()) {
    Fail("Für die Schnittstelle ist keine Leitung eingestellt.");
    return false;
  }
  SetStatus("Verbindung zur Leitung wird aufgebaut...");
  m_fd = OpenLine(m_line, m_answerMs, error);
  if (m_fd < 0) {
    Fail(error);
    return false;
  }
  if (!modem) {
    Connected();
    return true;
  }
  m_state = kLineModem;
  const std::string& init = m_settings.modemInit;
  const std::size_t split = init.find("|~~");
  const std::string reset = split == std::string::npos ? init : init.substr(0, split);
  if (!reset.empty()) {
    SetStatus("Modem wird zurückgesetzt...");
    Command(reset, Step::kReset);
  } else if (split != std::string::npos && split + 3 < init.size()) {
    SetStatus("Modem wird initialisiert...");
    Command(init.substr(split + 3), Step::kInit);
  } else {
    m_step = Step::kReady;
    if (m_settings.autoDial) Dial();
  }
  return true;
}

void TerminalSession::Dial() {
  if (m_fd < 0 && !Open(true)) return;
  if (m_state == kLineOnline || m_step == Step::kDial) return;
  if (m_step != Step::kReady) {
    m_settings.autoDial = true;  // dials once the modem is ready
    return;
  }
  if (m_settings.phoneNumber.empty()) {
    SetStatus("Es ist keine Telefonnummer eingestellt; bitte manuell anwählen.");
    return;
  }
  SetStatus("Wähle " + m_settings.phoneNumber + "...");
  const std::string dial =
      (m_settings.dialCommand.empty() ? "ATDT" : m_settings.dialCommand) + m_settings.phoneNumber;
  Command(dial, Step::kDial);
  m_deadline = Clock::now() + std::chrono::milliseconds(m_connectMs);
}

void TerminalSession::Command(const std::string& command, Step next) {
  m_step = next;
  m_deadline = Clock::now() + std::chrono::milliseconds(m_answerMs);
  Write(command + (m_settings.commandEnd.empty() ? std::string("\r") : m_settings.commandEnd));
}

void TerminalSession::Hangup() {
  if (m_fd >= 0 && m_modem && m_state == kLineOnline) {
    // Back to command mode, then the modem's hang-up command.
    Write("+++");
    Write((m_settings.hangupCommand.empty() ? std::string("ATH") : m_settings.hangupCommand) +
          (m_settings.commandEnd.empty() ? std::string("\r") : m_settings.commandEnd));
  }
  const bool wasOpen = m_fd >= 0;
  Close();
  m_state = kLineClosed;
  if (wasOpen) {
    SetStatus("Verbindung beendet.");
    if (onPhaseDone) onPhaseDone();
  }
}

void TerminalSession::Write(std::string_view bytes) {
  std::size_t done = 0;
  int stalls = 0;
  while (m_fd >= 0 && done < bytes.size()) {
    const ssize_t put = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && (errno == ENOTSOCK)) {
      const ssize_t w = ::write(m_fd, bytes.data() + done, bytes.size() - done);
      if (w > 0) {
        done += static_cast<std::size_t>(w);
        continue;
      }
    }
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ++stalls < 50) {
      pollfd p{m_fd, POLLOUT, 0};
      ::poll(&p, 1, 20);
      continue;
    }
    Fail("Die Leitung nimmt keine Daten mehr an; die Verbindung ist beendet.");
    return;
  }
}

void TerminalSession::SendKeys(std::string_view bytes) {
  if (m_state != kLineOnline) {
    SetStatus("Keine Verbindung: die Eingabe wurde nicht gesendet.");
    return;
  }
  Write(bytes);
}

void TerminalSession::TypeCharacter(std::uint8_t ch) {
  char out = static_cast<char>(ch);
  if (ch == '*') out = '\x13';
  if (ch == '#') out = '\r';
  SendKeys(std::string_view(&out, 1));
}

void TerminalSession::Connected() {
  m_state = kLineOnline;
  m_step = Step::kOnline;
  SetStatus("Verbindung hergestellt.");
  std::string out;
  const LineSettings& s = m_settings;
  if (s.autoLogin) {
    // The access's identification, then the password, each ended like a typed "#".
    out += s.connectionId;
    if (s.mobile) out += s.subscriberNo;
    out += s.coUserNo;
    out += kTer;
    out += s.password;
    out += kTer;
    SetStatus("Verbindung hergestellt; Anmeldung gesendet.");
  }
  out += s.startPage;
  if (!out.empty()) Write(out);
  if (onPhaseDone) onPhaseDone();
}

void TerminalSession::ModemLine(const std::string& line) {
  if (line.empty()) return;
  // The modem's echo of our own command is no answer.
  if (line.rfind("AT", 0) == 0 || line.rfind("at", 0) == 0) return;
  const bool ok = line == "OK";
  if (line.rfind("CONNECT", 0) == 0 && m_step == Step::kDial) {
    Connected();
    return;
  }
  if (line == "NO CARRIER" || line == "BUSY" || line == "NO DIALTONE" || line == "NO ANSWER" ||
      line == "ERROR") {
    const char* why = line == "BUSY"          ? "Die Gegenstelle ist besetzt (BUSY)."
                      : line == "NO DIALTONE" ? "Das Modem hört kein Freizeichen (NO DIALTONE)."
                      : line == "ERROR"       ? "Das Modem hat den Befehl abgelehnt (ERROR)."
                                              : "Keine Verbindung zustande gekommen (";
    std::string text = why;
    if (line == "NO CARRIER" || line == "NO ANSWER") text += line + ").";
    Fail(text);
    return;
  }
  if (!ok) return;
  if (m_step == Step::kReset) {
    const std::string& init = m_settings.modemInit;
    const std::size_t split = init.find("|~~");
    if (split != std::string::npos && split + 3 < init.size()) {
      SetStatus("Modem wird initialisiert...");
      Command(init.substr(split + 3), Step::kInit);
      return;
    }
  }
  if (m_step == Step::kReset || m_step == Step::kInit) {
    m_step = Step::kReady;
    SetStatus("Modem bereit.");
    if (m_settings.autoDial) Dial();
  }
}

void TerminalSession::DataFromLine(std::span<const std::uint8_t> bytes) {
  if (m_state == kLineOnline) {
    m_decoder.Feed(bytes);
    if (onPageChanged) onPageChanged();
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      const std::string line = m_modemBuffer;
      m_modemBuffer.clear();
      ModemLine(line);
      if (m_state == kLineOnline) {
        // What follows CONNECT is the first page.
        if (i + 1 < bytes.size()) DataFromLine(bytes.subspan(i + 1));
        return;
      }
      if (m_fd < 0) return;
    } else if (m_modemBuffer.size() < 256) {
      m_modemBuffer += c;
    }
  }
}

void TerminalSession::Poll(int waitMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
  for (;;) {
    if (m_fd < 0) return;
    if (m_state == kLineModem && Clock::now() >= m_deadline) {
      Fail(m_step == Step::kDial ? "Die Gegenstelle antwortet nicht; keine Verbindung."
                                 : "Das Modem antwortet nicht.");
      return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    int timeout = static_cast<int>(std::max<long long>(left, 0));
    if (m_state == kLineModem) {
      const auto toDeadline =
          std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
      timeout = std::min(timeout, static_cast<int>(std::max<long long>(toDeadline, 0)));
    }
    pollfd p{m_fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout);
    if (ready > 0) {
      std::uint8_t buffer[4096];
      const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
      if (got > 0) {
        DataFromLine(std::span(buffer, static_cast<std::size_t>(got)));
        continue;  // more may be waiting
      }
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        const bool online = m_state == kLineOnline;
        Fail(online ? (m_decoder.Idle() ? "Die Gegenstelle hat die Verbindung beendet."
                                        : "Die Gegenstelle hat die Verbindung mitten in der "
                                          "Seite beendet.")
                    : "Die Leitung wurde während der Anwahl getrennt.");
        return;
      }
    }
    if (Clock::now() >= until) return;
  }
}

}  // namespace datexj

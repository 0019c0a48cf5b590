// The terminal library VavIda.DLL bound by ordinal as the program binds it, on a line to
// the running datexj-service (ephemeral loopback port) or to a small peer of the test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datexj/configuration_rules.h"
#include "datexj/datexj_libraries.h"
#include "datexj/datexj_params.h"
#include "datexj/datexj_service_process.h"
#include "datexj/modem_list.h"
#include "datexj/ordinal_library.h"
#include "datexj/terminal/terminal_abi.h"
#include "terminal_cli.h"

namespace datexj {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("datexj_line_" + std::to_string(::getpid()) + "_" + name);
}

// datexj-service on an ephemeral port.
class Service : public testsupport::DatexJServiceProcess {
public:
  explicit Service(std::vector<std::string> extra = {})
      : DatexJServiceProcess(KASSIOPA_DATEXJ_SERVICE, std::move(extra)) {}
};

// A peer of the test: accepts one terminal, sends `bytes`, keeps the line `holdMs`
// without a word, closes.
class OneShotPeer {
public:
  explicit OneShotPeer(std::string bytes, int holdMs = 0) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listener, 1);
    socklen_t length = sizeof a;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this, holdMs, bytes = std::move(bytes)] {
      const int fd = ::accept(m_listener, nullptr, nullptr);
      if (fd < 0) return;
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
      }
      if (holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      ::close(fd);
    });
  }
  ~OneShotPeer() {
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
  }
  std::string Line() const { return "tcp:127.0.0.1:" + std::to_string(m_port); }

private:
  int m_listener = -1;
  int m_port = 0;
  std::thread m_thread;
};

struct Host {
  std::vector<std::string> status;
  int phases = 0;
  int invalidated = 0;
};

// The terminal library through its entries, as the connection window drives it.
class Terminal {
public:
  Terminal() : m_library(kTerminalLibraryFileName, kTerminalOrdinals) {
    m_bound = m_library.Bind(KASSIOPA_TERMINAL_LIBRARY);
  }
  ~Terminal() {
    if (m_bound) m_library.As<void (*)()>(3)();
  }
  bool Bound() const { return m_bound; }
  void Start(const DatexJParams& params, const std::string& line, int timeoutMs = 0) {
    const DatexJBlock block = ToBlock(params);
    m_library.As<void (*)(void*, const std::uint8_t*)>(1)(nullptr, block.data());
    m_library.As<void (*)(const char*)>(22)(line.c_str());
    if (timeoutMs > 0) m_library.As<void (*)(int, int)>(24)(timeoutMs, timeoutMs);
    m_library.As<void (*)(KassiopaTerminalHost*)>(4)(&m_hostEntry);
  }
  // Drives the line (the 500 ms timer's entry) until `done` or `ms` passed.
  template <class F>
  bool PumpUntil(F done, int ms = 5000) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      m_library.As<void (*)()>(26)();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  std::string Row(int row) {
    std::uint8_t buffer[kTextBufferSize];
    m_library.As<void (*)(std::uint8_t*, int, int, int)>(20)(buffer, 1, row, 40);
    std::string text(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  void Send(const std::string& keys) {
    std::vector<std::uint8_t> field(keys.size() + 1);
    field[0] = static_cast<std::uint8_t>(keys.size());
    std::copy(keys.begin(), keys.end(), field.begin() + 1);
    m_library.As<void (*)(const std::uint8_t*)>(13)(field.data());
  }
  int State() { return m_library.As<int (*)()>(14)(); }
  int Faults() { return m_library.As<int (*)()>(15)(); }
  std::string Status() {
    std::uint8_t buffer[kTextBufferSize];
    m_library.As<void (*)(std::uint8_t*)>(16)(buffer);
    return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
  }
  Host host;

private:
  static void Send(void* context, std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
    auto* h = static_cast<Host*>(context);
    if (message == kWmStatusText) h->status.emplace_back(reinterpret_cast<const char*>(lParam));
    if (message == kWmPhaseDone) ++h->phases;
  }
  static void Invalidate(void* context) { ++static_cast<Host*>(context)->invalidated; }

  OrdinalLibrary m_library;
  bool m_bound = false;
  KassiopaTerminalHost m_hostEntry{&host, &Terminal::Send, &Terminal::Invalidate};
};

DatexJParams AccessParams() {
  DatexJParams p;
  ApplyModem(DeliveredModemList().entries.front(), p);
  p.PhoneNumber = "01910";
  p.AutoDial = true;
  p.AutoLogin = true;
  p.ConnectionId = "000012345678";
  p.CoUserNo = "0001";
  p.Password = "geheim";
  p.StartPage = "\x13ralo\r";
  return p;
}

TEST(TerminalLine, ModemDialogueAutomaticLogInAndStartPage) {
  Service service;
  ASSERT_GT(service.Port(), 0);
  Terminal t;
  ASSERT_TRUE(t.Bound());
  t.Start(AccessParams(), service.Line());
  ASSERT_TRUE(t.PumpUntil([&] { return t.Row(1) == "    RALO Bankzugang"; })) << t.Status();
  EXPECT_EQ(t.State(), kLineOnline);
  EXPECT_GE(t.host.phases, 1);
  EXPECT_GT(t.host.invalidated, 0);
  EXPECT_NE(std::find(t.host.status.begin(), t.host.status.end(), "Wähle 01910..."),
            t.host.status.end());
  // Typed keys: "1" and "#" (byte 13) choose the bank.
  t.Send("1\r");
  ASSERT_TRUE(t.PumpUntil([&] { return t.Row(1) == "    Demo-Bank  Bankzugang"; }));
  const std::string record = service.Record();
  EXPECT_NE(record.find("AT ATZ"), std::string::npos);
  EXPECT_NE(record.find("AT AT&F E0 V1 Q0 X4"), std::string::npos);
  EXPECT_NE(record.find("DIAL 01910"), std::string::npos);
  EXPECT_NE(record.find("LOGIN ok id=0000123456780001"), std::string::npos);
  EXPECT_NE(record.find("PAGE *ralo#"), std::string::npos);
  EXPECT_EQ(record.find("geheim"), std::string::npos);
}

TEST(TerminalLine, UnansweredDialTimesOut) {
  Service service({"--no-answer"});
  Terminal t;
  ASSERT_TRUE(t.Bound());
  t.Start(AccessParams(), service.Line(), 300);
  ASSERT_TRUE(t.PumpUntil([&] { return t.State() == kLineClosed; }, 5000));
  EXPECT_EQ(t.Status(), "Die Gegenstelle antwortet nicht; keine Verbindung.");
  EXPECT_EQ(t.host.phases, 1);
  t.Send("1\r");  // nothing goes out on a closed line
  EXPECT_EQ(t.Status(), "Keine Verbindung: die Eingabe wurde nicht gesendet.");
}

TEST(TerminalLine, ModemThatNeverAnswersTimesOut) {
  OneShotPeer silent("", 1000);
  Terminal t;
  t.Start(AccessParams(), silent.Line(), 200);
  ASSERT_TRUE(t.PumpUntil([&] { return t.State() == kLineClosed; }, 2000));
  EXPECT_EQ(t.Status(), "Das Modem antwortet nicht.");
}

TEST(TerminalLine, NoServiceOnThePort) {
  int port = 0;
  {
    OneShotPeer peer("");  // the port is free again once the peer is gone
    port = std::stoi(peer.Line().substr(peer.Line().rfind(':') + 1));
  }
  Terminal t;
  t.Start(AccessParams(), "tcp:127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(t.State(), kLineClosed);
  EXPECT_EQ(t.Status().rfind("Keine Verbindung zu 127.0.0.1:", 0), 0u) << t.Status();
  Terminal bad;
  bad.Start(AccessParams(), "tcp:nur-ein-name");
  EXPECT_EQ(bad.Status(),
            "Die Leitung \"tcp:nur-ein-name\" ist keine Angabe der Form tcp:RECHNER:PORT.");
}

TEST(TerminalLine, PeerClosingInTheMiddleOfAPage) {
  OneShotPeer peer(
      "\x0C\x1F\x41\x41"
      "Hallo\x1F\x42");
  Terminal t;
  DatexJParams direct;
  t.Start(direct, "direct:" + peer.Line());
  ASSERT_TRUE(t.PumpUntil([&] { return t.State() == kLineClosed; }));
  EXPECT_EQ(t.Row(1), "Hallo");
  EXPECT_EQ(t.Status(), "Die Gegenstelle hat die Verbindung mitten in der Seite beendet.");
}

TEST(TerminalLine, GarbageFromTheLineIsSurvived) {
  std::mt19937 random(7);
  std::string garbage(256 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  OneShotPeer peer(garbage +
                   "\x0C\x1F\x41\x41"
                   "Danach");
  Terminal t;
  t.Start(DatexJParams{}, "direct:" + peer.Line());
  ASSERT_TRUE(t.PumpUntil([&] { return t.State() == kLineClosed; }));
  EXPECT_EQ(t.Row(1), "Danach");
  EXPECT_GT(t.Faults(), 0);
}

TEST(TerminalBinding, MissingAndIncompleteLibraries) {
  EXPECT_EQ(TerminalLoadFailureText(2),
            "Achtung es gab einen Fehler beim Laden der BTX-DLL  Dll - Handle = 2");
  EXPECT_EQ(LearningLoadFailureText(11),
            "Achtung es gab einen Fehler beim Laden der Lrn - DLL         Dll - Handle = 11");
  OrdinalLibrary missing(kTerminalLibraryFileName, kTerminalOrdinals);
  EXPECT_FALSE(missing.Bind(TempFile("absent.DLL").string()));
  EXPECT_EQ(missing.LoadResult(), kLoadFileNotFound);
  const auto notALibrary = TempFile("text.DLL");
  std::ofstream(notALibrary) << "kein Programm";
  EXPECT_FALSE(missing.Bind(notALibrary.string()));
  EXPECT_EQ(missing.LoadResult(), kLoadBadFormat);
  std::filesystem::remove(notALibrary);
  OrdinalLibrary incomplete(kTerminalLibraryFileName, kTerminalOrdinals);
  for (int attempt = 0; attempt < 2; ++attempt) {  // a failure is not remembered
    EXPECT_FALSE(incomplete.Bind(KASSIOPA_INCOMPLETE_TERMINAL_LIBRARY));
    EXPECT_EQ(incomplete.LoadResult(), kLoadedHandle);
    EXPECT_EQ(incomplete.MissingOrdinal(), 17);
    EXPECT_FALSE(incomplete.Bound());
  }
  // The real library has all 26; a learning library of 9 entries finds them in it too.
  OrdinalLibrary complete(kTerminalLibraryFileName, kTerminalOrdinals);
  EXPECT_TRUE(complete.Bind(KASSIOPA_TERMINAL_LIBRARY));
  EXPECT_NE(complete.Entry(26), nullptr);
  EXPECT_EQ(complete.Entry(27), nullptr);
}

TEST(TerminalCli, TextAndPicture) {
  Service service;
  const TerminalCliResult run = RunTerminalCli(
      {"--connect", service.Line(), "--modem", "--wait", "200", "--send", "0000123456780001#",
       "--send", "geheim#", "--send", "*ralo#", "--send", "1#", "--text"});
  const std::string& text = run.output;
  EXPECT_EQ(run.exitCode, 0) << text;
  EXPECT_EQ(text.rfind("    Demo-Bank  Bankzugang", 0), 0u) << text;
  EXPECT_NE(text.find("Kontonummer, dann #:"), std::string::npos);
  const auto png = TempFile("page.png");
  EXPECT_EQ(RunTerminalCli({"--connect", service.Line(), "--wait", "800", "--png", png.string()})
                .exitCode,
            0);
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(png);
}

TEST(TerminalCli, FailuresSayWhy) {
  Service service({"--no-answer"});
  TerminalCliResult run =
      RunTerminalCli({"--connect", service.Line(), "--modem", "--timeout", "200", "--text"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Status: Die Gegenstelle antwortet nicht; keine Verbindung."),
            std::string::npos)
      << run.output;
  run = RunTerminalCli({"--connect", service.Line(), "--library", "/nicht/da.DLL", "--text"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("Dll - Handle = 2"), std::string::npos) << run.output;
  EXPECT_EQ(RunTerminalCli({"--connect", service.Line()}).exitCode, 2);
}

}  // namespace
}  // namespace datexj

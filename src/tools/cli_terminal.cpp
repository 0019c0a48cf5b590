#include "tools/cli_terminal.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "datexj/configuration_rules.h"
#include "datexj/datexj_libraries.h"
#include "datexj/datexj_params.h"
#include "datexj/modem_list.h"
#include "datexj/printing/page_printing.h"
#include "datexj/terminal/terminal_abi.h"
#include "tools/cli_drawing.h"
#include "tools/cli_gui_application.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

struct Host {
  std::vector<std::string> status;
  int phasesDone = 0;
};

void HostSend(void* context, std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
  auto* host = static_cast<Host*>(context);
  if (message == datexj::kWmStatusText && lParam != 0) {
    host->status.emplace_back(reinterpret_cast<const char*>(lParam));
  } else if (message == datexj::kWmPhaseDone) {
    ++host->phasesDone;
  }
}

void HostInvalidate(void*) {}

// Keys as written on the keypad: "*" byte 19, "#" byte 13, "DCT" byte 26.
std::string Keys(std::string_view written) {
  std::string out;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written.substr(i, 3) == "DCT") {
      out += '\x1A';
      i += 2;
    } else if (written[i] == '*') {
      out += '\x13';
    } else if (written[i] == '#') {
      out += '\r';
    } else {
      out += written[i];
    }
  }
  return out;
}

int Usage() {
  CliError() << "Aufruf: kassiopa-cli terminal --connect tcp:RECHNER:PORT [--modem] "
                "[--send TASTEN]... [--wait MS] [--timeout MS] [--library DATEI] "
                "--text|--png DATEI|--print-text DATEI\n";
  return kExitBadInput;
}

int Run(const CliArgs& args) {
  std::string line, png, library, printText;
  bool modem = false, text = false;
  int waitMs = 1000, timeoutMs = 0;
  std::vector<std::string> sends;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    auto number = [&](int& out) {
      const std::string value(args[++i]);
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != 0 || n < 0 || n > 600000) return false;
      out = static_cast<int>(n);
      return true;
    };
    if (arg == "--connect" && hasValue) {
      line = args[++i];
    } else if (arg == "--modem") {
      modem = true;
    } else if (arg == "--send" && hasValue) {
      sends.emplace_back(args[++i]);
    } else if (arg == "--wait" && hasValue) {
      if (!number(waitMs)) return Usage();
    } else if (arg == "--timeout" && hasValue) {
      if (!number(timeoutMs)) return Usage();
    } else if (arg == "--library" && hasValue) {
      library = args[++i];
    } else if (arg == "--text") {
      text = true;
    } else if (arg == "--png" && hasValue) {
      png = args[++i];
    } else if (arg == "--print-text" && hasValue) {
      printText = args[++i];
    } else {
      return Usage();
    }
  }
  if (line.empty() || static_cast<int>(text) + !png.empty() + !printText.empty() != 1) {
    return Usage();
  }

  datexj::OrdinalLibrary& terminal = datexj::TerminalLibrary();
  if (!terminal.Bind(library)) {
    CliError() << datexj::TerminalLoadFailureText(terminal.LoadResult());
    if (terminal.MissingOrdinal() != 0)
      std::cerr << " (Eintrag " << terminal.MissingOrdinal() << " fehlt)";
    std::cerr << "\n";
    return kExitBadInput;
  }
  std::optional<CliGuiApplication> application;
  if (!png.empty()) application.emplace();

  // The parameter block: the delivered standard modem, the number of the Datex-J access,
  // automatic dialling; the log-in is typed with --send.
  datexj::DatexJParams params;
  datexj::ApplyModem(datexj::DeliveredModemList().entries.front(), params);
  params.PhoneNumber = "01910";
  params.AutoDial = true;
  const datexj::DatexJBlock block = datexj::ToBlock(params);

  using Take = void (*)(void*, const std::uint8_t*);
  using Start = void (*)(KassiopaTerminalHost*);
  using Void = void (*)();
  using SetLine = void (*)(const char*);
  using Timeouts = void (*)(int, int);
  using Send = void (*)(const std::uint8_t*);
  using State = int (*)();
  using ReadRow = void (*)(std::uint8_t*, int, int, int);
  using Paint = void (*)(void*, const int*);
  using Status = void (*)(std::uint8_t*);
  using Notify = void (*)(KassiopaTerminalMessage*);

  Host host;
  KassiopaTerminalHost hostEntry{&host, &HostSend, &HostInvalidate};
  terminal.As<Take>(1)(nullptr, block.data());
  terminal.As<SetLine>(22)(((modem ? "" : "direct:") + line).c_str());
  if (timeoutMs > 0) terminal.As<Timeouts>(24)(timeoutMs, timeoutMs);
  terminal.As<Start>(4)(&hostEntry);

  KassiopaTerminalMessage notify{nullptr, datexj::kWmTerminalRead, 0, 0, 0};
  auto pump = [&](int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    do {
      terminal.As<Notify>(7)(&notify);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < until);
  };
  // Connecting: until online or closed, at most the dial time-out.
  const auto connectUntil =
      Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? 2 * timeoutMs + 1000 : 65000);
  while (terminal.As<State>(14)() == datexj::kLineModem && Clock::now() < connectUntil) pump(20);
  pump(waitMs);
  const bool online = terminal.As<State>(14)() == datexj::kLineOnline;
  for (const std::string& keys : sends) {
    if (terminal.As<State>(14)() != datexj::kLineOnline) break;
    const std::string bytes = Keys(keys).substr(0, 255);
    std::vector<std::uint8_t> field(bytes.size() + 1);
    field[0] = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), field.begin() + 1);
    terminal.As<Send>(13)(field.data());
    pump(waitMs);
  }
  std::uint8_t buffer[datexj::kTextBufferSize];
  terminal.As<Status>(16)(buffer);
  const std::string status(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
  int result = kExitDone;
  if (text) {
    for (int row = 1; row <= 24; ++row) {
      terminal.As<ReadRow>(20)(buffer, 1, row, 40);
      std::cout << std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]) << "\n";
    }
    result = FinishOutput(false);
  } else if (!printText.empty()) {
    // Command 203: the rows replaced for printing as the print set-up says.
    using ReadRowForPrint = void (*)(std::uint8_t*, int, int, int, int, int);
    const datexj::DxJPrintSetup& setup = datexj::CurrentPrintSetup();
    const std::vector<std::string> rows = datexj::PageRowsForPrint([&](int row) {
      terminal.As<ReadRowForPrint>(21)(buffer, 1, row, datexj::kPageColumns,
                                       static_cast<unsigned char>(setup.NonAscii),
                                       static_cast<unsigned char>(setup.Graphics));
      return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
    });
    if (!datexj::SavePageAsText(printText, rows)) {
      CliError() << "die Textdatei " << printText
                 << " kann nicht geschrieben werden; eine vorhandene bleibt unverändert\n";
      result = kExitOutputFailed;
    }
  } else {
    const int rect[4] = {0, 0, 480, 240};
    const bool written = CliDrawing().WritePaintedPng(
        480, 240, [&](void* painter) { terminal.As<Paint>(2)(painter, rect); }, png);
    if (!written) {
      CliError() << "das Bild " << png << " kann nicht geschrieben werden\n";
      result = kExitOutputFailed;
    }
  }
  if (!status.empty()) std::cerr << "Status: " << status << "\n";
  terminal.As<Void>(3)();
  if (!online && result == kExitDone) result = kExitCheckFailed;
  return result;
}

}  // namespace

const CliCommand kTerminalCommand{
    "terminal",
    "terminal --connect tcp:RECHNER:PORT [--modem] [--send TASTEN]... [--wait MS] --text|--png "
    "DATEI|--print-text DATEI",
    "Führt eine Datex-J Sitzung über die Terminal-Bibliothek VavIda.DLL des Datenverzeichnisses\n"
    "(oder --library DATEI): verbindet mit der Leitung, mit --modem über die Modemanwahl des\n"
    "Standardmodems, sendet die Tasten jeder --send-Angabe (\"*\", \"#\" und \"DCT\" wie auf der\n"
    "Tastatur des Fensters), wartet nach dem Verbinden und nach jedem Senden --wait\n"
    "Millisekunden (1000) und gibt die 24 Zeilen der Seite als Text aus (--text) oder\n"
    "schreibt ihr Bild (--png DATEI) oder ihre 24 Zeilen in eine Textdatei (--print-text DATEI,\n"
    "wie \"Drucken in Text&datei...\": Zeilenende CR LF, nicht druckbare Zeichen ersetzt).\n"
    "--timeout MS begrenzt jede Antwort des Modems.\n"
    "Rückgabe 1, wenn keine Verbindung zustande kam (der Grund steht unter \"Status:\").\n",
    &Run,
};

}  // namespace tools

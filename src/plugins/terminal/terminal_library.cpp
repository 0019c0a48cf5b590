// VavIda.DLL: the Datex-J terminal library. The program loads it at run time and calls
// its entries by ordinal (kassiopa_ordinal_<n>); datexj/terminal/terminal_abi.h gives
// every entry's arguments. One terminal per process: the program opens one connection
// window at a time.

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "datexj/terminal/terminal_abi.h"
#include "datexj/terminal/terminal_session.h"
#include "plugins/terminal/page_painter.h"

#define KASSIOPA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Terminal {
  datexj::TerminalSession session;
  KassiopaTerminalHost host{};
  bool hasHost = false;
  bool modem = true;
  int width = 498;
  int height = 277;
  int ticks = 0;
  std::array<std::uint8_t, 462> params{};
};

std::unique_ptr<Terminal> g_terminal;

Terminal& Get() {
  if (!g_terminal) g_terminal = std::make_unique<Terminal>();
  return *g_terminal;
}

void Notify(Terminal& t, std::uint32_t message, const std::string* text) {
  if (!t.hasHost || t.host.send == nullptr) return;
  t.host.send(t.host.context, message, 0,
              text != nullptr ? reinterpret_cast<std::intptr_t>(text->c_str()) : 0);
}

void Hook(Terminal& t) {
  t.session.onStatus = [&t](const std::string& text) { Notify(t, datexj::kWmStatusText, &text); };
  t.session.onPhaseDone = [&t] { Notify(t, datexj::kWmPhaseDone, nullptr); };
  t.session.onPageChanged = [&t] {
    if (t.hasHost && t.host.invalidate != nullptr) t.host.invalidate(t.host.context);
  };
}

void PutText(std::uint8_t* out, const std::string& text) {
  if (out == nullptr) return;
  const std::size_t n = std::min<std::size_t>(text.size(), datexj::kTextBufferSize - 1);
  out[0] = static_cast<std::uint8_t>(n);
  std::memcpy(out + 1, text.data(), n);
}

}  // namespace

// 1: takes the parameter block.
KASSIOPA_EXPORT void kassiopa_ordinal_1(void* /*parent*/, const std::uint8_t* params) {
  Terminal& t = Get();
  if (params != nullptr) {
    std::memcpy(t.params.data(), params, t.params.size());
    t.session.Configure(datexj::LineSettingsFromBlock(params));
  }
  Hook(t);
}

// 2: draws the page.
KASSIOPA_EXPORT void kassiopa_ordinal_2(void* painter, const int* rect) {
  if (painter == nullptr || rect == nullptr || !g_terminal) return;
  Terminal& t = *g_terminal;
  terminal::PaintPage(*static_cast<QPainter*>(painter), QRect(rect[0], rect[1], rect[2], rect[3]),
                      t.session.Decoder().Page(), t.session.Settings().displayFlags,
                      (t.ticks & 1) != 0);
}

// 3: ends the connection and releases the terminal.
KASSIOPA_EXPORT void kassiopa_ordinal_3() {
  if (!g_terminal) return;
  g_terminal->session.onStatus = nullptr;
  g_terminal->session.onPhaseDone = nullptr;
  g_terminal->session.onPageChanged = nullptr;
  g_terminal->session.Hangup();
  g_terminal.reset();
}

// 4: the window exists: remember it and start (dial when AutoDial is set).
KASSIOPA_EXPORT void kassiopa_ordinal_4(KassiopaTerminalHost* host) {
  Terminal& t = Get();
  if (host != nullptr) {
    t.host = *host;
    t.hasHost = true;
  }
  Hook(t);
  if (t.session.Settings().autoDial || !t.modem) {
    t.session.Open(t.modem);
  }
}

// 5: a typed character.
KASSIOPA_EXPORT void kassiopa_ordinal_5(KassiopaTerminalMessage* m) {
  if (m == nullptr || !g_terminal) return;
  g_terminal->session.TypeCharacter(static_cast<std::uint8_t>(m->wParam & 0xFF));
}

// 6: a key pressed: Backspace goes out as the cursor's step back (byte 8).
KASSIOPA_EXPORT void kassiopa_ordinal_6(KassiopaTerminalMessage* m) {
  if (m == nullptr || !g_terminal) return;
  if (m->wParam == 0x08) g_terminal->session.SendKeys("\x08");
}

// 7 and 9: the line has data.
KASSIOPA_EXPORT void kassiopa_ordinal_7(KassiopaTerminalMessage* /*m*/) {
  if (g_terminal) g_terminal->session.Poll(0);
}
KASSIOPA_EXPORT void kassiopa_ordinal_9(KassiopaTerminalMessage* /*m*/) {
  if (g_terminal) g_terminal->session.Poll(0);
}

// 8: mouse move: nothing to follow.
KASSIOPA_EXPORT void kassiopa_ordinal_8(KassiopaTerminalMessage* /*m*/) {}

// 10: the cursor stays the window's.
KASSIOPA_EXPORT int kassiopa_ordinal_10(KassiopaTerminalMessage* /*m*/) {
  return 0;
}

// 11: left button: a click on a number of the page calls that page (*number#).
KASSIOPA_EXPORT void kassiopa_ordinal_11(KassiopaTerminalMessage* m, int up) {
  if (m == nullptr || !g_terminal || up == 0) return;
  Terminal& t = *g_terminal;
  const int x = static_cast<int>(m->lParam & 0xFFFF);
  const int y = static_cast<int>((m->lParam >> 16) & 0xFFFF);
  const terminal::PageLayout layout = terminal::LayoutPage(QRect(0, 0, t.width, t.height));
  if (!layout.page.contains(x, y)) return;
  const int column = (x - layout.page.x()) * datexj::kCeptColumns / layout.page.width() + 1;
  const int row = (y - layout.page.y()) * datexj::kCeptRows / layout.page.height() + 1;
  const std::string text = t.session.Decoder().Page().RowTextForPrint(row, 1, 40, ' ', ' ');
  auto digit = [&](int c) { return c >= 1 && c <= 40 && text[c - 1] >= '0' && text[c - 1] <= '9'; };
  if (!digit(column)) return;
  int first = column, last = column;
  while (digit(first - 1)) --first;
  while (digit(last + 1)) ++last;
  t.session.SendKeys("\x13" + text.substr(first - 1, last - first + 1) + "\x1C");
}

// 12: hangs up.
KASSIOPA_EXPORT void kassiopa_ordinal_12() {
  if (g_terminal) g_terminal->session.Hangup();
}

// 13: sends keys.
KASSIOPA_EXPORT void kassiopa_ordinal_13(const std::uint8_t* text) {
  if (text == nullptr || !g_terminal) return;
  g_terminal->session.SendKeys(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

// 14: line state.
KASSIOPA_EXPORT int kassiopa_ordinal_14() {
  return g_terminal ? g_terminal->session.State() : datexj::kLineIdle;
}

// 15: CEPT sequences dropped.
KASSIOPA_EXPORT int kassiopa_ordinal_15() {
  return g_terminal ? g_terminal->session.Decoder().Faults() : 0;
}

// 16: the last status text.
KASSIOPA_EXPORT void kassiopa_ordinal_16(std::uint8_t* out) {
  PutText(out, g_terminal ? g_terminal->session.StatusText() : std::string());
}

// 17: dials.
KASSIOPA_EXPORT void kassiopa_ordinal_17() {
  Terminal& t = Get();
  Hook(t);
  if (t.modem) {
    t.session.Dial();
  } else if (t.session.State() != datexj::kLineOnline) {
    t.session.Open(false);
  }
}

// 18: the window was resized: keep at least the starting size.
KASSIOPA_EXPORT void kassiopa_ordinal_18(int* width, int* height) {
  if (width == nullptr || height == nullptr) return;
  Terminal& t = Get();
  *width = std::max(*width, 40);
  *height = std::max(*height, 24);
  t.width = *width;
  t.height = *height;
}

// 19: clears the page.
KASSIOPA_EXPORT void kassiopa_ordinal_19() {
  if (g_terminal) g_terminal->session.Decoder().Reset();
}

// 20: a row's characters.
KASSIOPA_EXPORT void kassiopa_ordinal_20(std::uint8_t* out, int firstColumn, int row, int count) {
  PutText(out, g_terminal ? g_terminal->session.Decoder().Page().RowText(row, firstColumn, count)
                          : std::string());
}

// 21: a row's characters for printing.
KASSIOPA_EXPORT void kassiopa_ordinal_21(std::uint8_t* out, int firstColumn, int row, int count,
                                         int nonAscii, int graphics) {
  PutText(out, g_terminal ? g_terminal->session.Decoder().Page().RowTextForPrint(
                                row, firstColumn, count, static_cast<char>(nonAscii),
                                static_cast<char>(graphics))
                          : std::string());
}

// 22: the line; "direct:" before it connects without the modem dialogue.
KASSIOPA_EXPORT void kassiopa_ordinal_22(const char* line) {
  if (line == nullptr) return;
  Terminal& t = Get();
  std::string text = line;
  t.modem = text.rfind("direct:", 0) != 0;
  if (!t.modem) text = text.substr(7);
  t.session.SetLine(text);
}

// 23: version of the calling convention.
KASSIOPA_EXPORT int kassiopa_ordinal_23() {
  return datexj::kTerminalAbiVersion;
}

// 24: time-outs of the modem dialogue.
KASSIOPA_EXPORT void kassiopa_ordinal_24(int answerMs, int connectMs) {
  Get().session.SetTimeouts(answerMs, connectMs);
}

// 25: the page's border inside the client area.
KASSIOPA_EXPORT void kassiopa_ordinal_25(int* horizontal, int* vertical) {
  Terminal& t = Get();
  const terminal::PageLayout layout = terminal::LayoutPage(QRect(0, 0, t.width, t.height));
  if (horizontal != nullptr) *horizontal = layout.page.x();
  if (vertical != nullptr) *vertical = layout.page.y();
}

// 26: the 500 ms timer.
KASSIOPA_EXPORT void kassiopa_ordinal_26() {
  if (!g_terminal) return;
  ++g_terminal->ticks;
  g_terminal->session.Poll(0);
}

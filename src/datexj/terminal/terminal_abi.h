#pragma once

// The calling convention between the program and the terminal library "VavIda.DLL"
// (a shared object; entry n is the exported C function kassiopa_ordinal_<n>). Shared by
// both sides; plain C types only, so a library built apart still fits.
//
//   1  void (void* parent, const std::uint8_t* params)   takes the 462-byte parameter block
//   2  void (void* painter, const int* rect)              draws the page: painter is a
//                                                         QPainter*, rect x, y, w, h
//   3  void ()                                            ends the connection, releases
//   4  void (KassiopaTerminalHost* host)                  starts in the window `host`
//   5  void (KassiopaTerminalMessage*)                    WM_CHAR: wParam the character
//   6  void (KassiopaTerminalMessage*)                    WM_KEYDOWN: wParam the key code
//   7  void (KassiopaTerminalMessage*)                    line notification: reads the line
//   8  void (KassiopaTerminalMessage*)                    mouse move: lParam x | y << 16
//   9  void (KassiopaTerminalMessage*)                    WM_USER+105: reads the line
//  10  int  (KassiopaTerminalMessage*)                    cursor request: 1 when it set one
//  11  void (KassiopaTerminalMessage*, int up)            left button: lParam x | y << 16
//  12  void ()                                            hangs up, window stays
//  13  void (const std::uint8_t* text)                    sends keys (length-prefixed)
//  14  int  ()                                            line state (KassiopaLineState)
//  15  int  ()                                            CEPT sequences dropped so far
//  16  void (std::uint8_t* out)                           last status text (256 bytes,
//                                                         length-prefixed, UTF-8 cut to 255)
//  17  void ()                                            dials
//  18  void (int* width, int* height)                     window resized (client pixels)
//  19  void ()                                            clears the page
//  20  void (std::uint8_t* out, int firstColumn, int row, int count)
//                                                         the row's characters as UTF-8,
//                                                         length-prefixed (256 bytes)
//  21  void (std::uint8_t* out, int firstColumn, int row, int count, int nonAscii,
//            int graphics)                              the same, replaced for printing
//  22  void (const char* line)                            sets the line ("tcp:HOST:PORT"
//                                                         or a device) before 4 or 17
//  23  int  ()                                            version of this convention (1)
//  24  void (int answerMs, int connectMs)                 time-outs of the modem dialogue
//  25  void (int* horizontal, int* vertical)              the page's border in pixels
//  26  void ()                                            every 500 ms: reads the line,
//                                                         watches the time-outs
//
// Messages the library sends to the window through host->send: WM_STATUSTEXT
// (WM_USER+100, lParam a NUL-terminated UTF-8 text valid during the call), WM_USER+110
// at the end of a phase (connection made and log-in sent, connection failed or ended),
// and host->invalidate when the page changed.

#include <cstdint>

extern "C" {

struct KassiopaTerminalMessage {
  void* window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  std::intptr_t result;
};

struct KassiopaTerminalHost {
  void* context;
  void (*send)(void* context, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void (*invalidate)(void* context);
};

}  // extern "C"

namespace datexj {

inline constexpr std::uint32_t kWmUser = 0x0400;
inline constexpr std::uint32_t kWmStatusText = kWmUser + 100;
inline constexpr std::uint32_t kWmTerminalRead = kWmUser + 105;
inline constexpr std::uint32_t kWmDatexJClosed = kWmUser + 108;
inline constexpr std::uint32_t kWmPhaseDone = kWmUser + 110;
inline constexpr std::uint32_t kWmKeypad = kWmUser + 116;
inline constexpr int kTerminalOrdinals = 26;
inline constexpr int kLearningOrdinals = 9;
inline constexpr int kTerminalAbiVersion = 1;
inline constexpr int kTextBufferSize = 256;

enum KassiopaLineState : int {
  kLineIdle = 0,
  kLineModem = 1,   // modem dialogue under way (reset, init, dial)
  kLineOnline = 2,  // connected
  kLineClosed = 3,  // ended by either side or failed
};

}  // namespace datexj

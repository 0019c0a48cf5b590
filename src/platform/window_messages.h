#pragma once

// The numbers of the window messages the windows of the program exchange. Tests and
// the command table use the numbers, so they stay as they are.

#include <cstdint>

namespace platform {

using MessageId = std::uint32_t;

// Messages of the windowing system that the message layer carries as well.
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_COMMAND = 0x0111;  // wParam = command id
inline constexpr MessageId WM_TIMER = 0x0113;    // wParam = timer id

// List-box queries answered by the handle a window hands out for its list box
// (WM_LEDGERGETLIST).
inline constexpr MessageId LB_GETCURSEL = 0x0188;
inline constexpr MessageId LB_GETCOUNT = 0x018B;
inline constexpr MessageId LB_GETSELCOUNT = 0x0190;

inline constexpr MessageId WM_USER = 0x0400;

// Toolbar button n (1 ... 10) arrives at the frame as WM_TOOLBUTTON + n.
inline constexpr MessageId WM_TOOLBUTTON = WM_USER;
inline constexpr MessageId WM_HELPREQUEST = WM_USER + 99;  // wParam = help context
inline constexpr MessageId WM_STATUSTEXT = WM_USER + 100;  // lParam = const char* (UTF-8)
// lParam = the dragged or chosen item (CategoryChoice*); sent or posted to its receiver.
inline constexpr MessageId WM_CATEGORYCHOSEN = WM_USER + 101;
inline constexpr MessageId WM_CATWINDOWCLOSED = WM_USER + 106;
inline constexpr MessageId WM_LEDGERRELOAD = WM_USER + 107;
inline constexpr MessageId WM_DATEXJCLOSED = WM_USER + 108;
inline constexpr MessageId WM_LEDGERSELECT = WM_USER + 109;  // wParam = 1-based account
inline constexpr MessageId WM_SIMSTARTED = WM_USER + 111;
inline constexpr MessageId WM_SIMENDED = WM_USER + 112;
inline constexpr MessageId WM_FORECASTPROGRESS = WM_USER + 113;
inline constexpr MessageId WM_SELECTIONENDED = WM_USER + 115;
inline constexpr MessageId WM_LEDGERDELETE = WM_USER + 117;
inline constexpr MessageId WM_LEDGERGETMODE = WM_USER + 118;  // answers 1 for a selection
inline constexpr MessageId WM_LEDGERGETLIST = WM_USER + 119;  // answers a WindowHandle
inline constexpr MessageId WM_CHARTDRILLDOWN = 0x04C8;        // lParam = drill record
inline constexpr MessageId WM_CHARTDRILLUP = 0x04C9;          // lParam = drill record

// The command ids of the standard buttons, also the results of a dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace platform

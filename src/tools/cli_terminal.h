#pragma once

#include "tools/cli_command.h"

namespace tools {

// terminal: a scripted Datex-J session through the terminal library "VavIda.DLL" of
// the data directory (the same shared object and entries the connection window uses):
// connects to the line, with --modem through the modem dialogue of the delivered
// standard modem, sends the keys of each --send (written as on the keypad: "*" byte 19,
// "#" byte 13, "DCT" byte 26), waits --wait milliseconds after connecting and after each
// send, then prints the page's 24 rows (--text) or writes its picture (--png).
extern const CliCommand kTerminalCommand;

}  // namespace tools

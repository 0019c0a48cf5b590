#pragma once

// Makes sure the file-sharing program is loaded at boot. The platform hook tells
// whether it is (here it always is, so nothing is touched); when the hook says it is
// not, the start-up file AUTOEXEC.BAT of drive C: (a folder mapped in win.ini [Drives])
// is backed up to AUTOEXEC.KS0 and gets three lines that load SHARE.EXE:
//
//   REM ****** RALO - Kassiopa ******
//   <SHARE line>          "SHARE.EXE" after the first PATH line, else its full path
//   REM ***
//
// Every message goes through the platform responder with caption "RALO - Kassiopa".

#include <optional>
#include <string>
#include <vector>

namespace setup {

// Answers true when SHARE is loaded or was built in; false after the failure message.
bool EnsureShare();

// The pieces, for tests.
// The 1-based number of the first line that names the word PATH (not inside another
// word such as CLASSPATH), or nullopt.
std::optional<std::size_t> FindPathLine(const std::vector<std::string>& lines);
// `lines` with the three lines inserted before line `insertAt` (1-based; past the last
// line: appended).
std::vector<std::string> WithShareLines(const std::vector<std::string>& lines, std::size_t insertAt,
                                        const std::string& shareLine);
// The DOS path of the first SHARE.EXE in C:\, C:\DOS\, C:\BIN\, D:\, D:\DOS, D:\BIN\.
std::optional<std::string> FindShareProgram();

}  // namespace setup

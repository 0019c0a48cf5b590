#pragma once

// Runs a helper program (fc-cache, mscompress) with an argument list, never through a
// shell, and waits for it.

#include <string>
#include <vector>

namespace setup {

// The exit code, or -1 when the program could not be started or did not end normally.
// Its standard output and error go to /dev/null unless `quiet` is false.
// `workingFolder` empty: the current folder.
int RunTool(const std::vector<std::string>& arguments, bool quiet = true,
            const std::string& workingFolder = {});

}  // namespace setup

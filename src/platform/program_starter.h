#pragma once

// Starting other programs (the calculator, import.bat): always a program and an
// argument list, never a command line for a shell, so no argument can smuggle in a
// second command.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A started program; 0 when it could not be started.
using ProgramId = long long;

struct StartRequest {
  std::filesystem::path program;  // a path, or a bare name looked up on PATH
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory;  // empty: the current directory
};

class ProgramStarter {
public:
  virtual ~ProgramStarter() = default;
  // Starts the program detached (it may outlive this one); answers its id or 0.
  virtual ProgramId Start(const StartRequest& request) = 0;
  // The started program has not ended yet.
  virtual bool IsRunning(ProgramId id) const = 0;
};

ProgramStarter& CurrentProgramStarter();
ProgramStarter* SetProgramStarter(ProgramStarter* starter);  // nullptr: one that refuses

inline ProgramId StartProgram(const StartRequest& request) {
  return CurrentProgramStarter().Start(request);
}

// The executable `name` in the folders of `pathVariable` (the PATH environment variable
// when empty); a name with a "/" is taken as a path. nullopt when none is found.
std::optional<std::filesystem::path> FindProgram(const std::string& name,
                                                 const std::string& pathVariable = {});

// A plain file name from outside (a medium, a package): no path separator, no "..",
// not empty. Anything else must be refused before it reaches a path or a program.
bool IsPlainFileName(std::string_view name);

}  // namespace platform

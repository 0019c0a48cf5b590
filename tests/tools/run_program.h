#pragma once

// Runs a program of the build as a child process, in a given folder, with a text on its
// standard input, and collects its exit code, standard output and standard error. The
// arguments go to execv as a list; no shell is involved.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ProgramResult RunProgram(const std::filesystem::path& program,
                                const std::vector<std::string>& args,
                                const std::filesystem::path& workDir, const std::string& input = "",
                                const std::filesystem::path& stdoutTo = {}) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("kassiopa-run-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(&args)));
  std::filesystem::create_directories(scratch);
  const auto inPath = scratch / "in";
  const auto outPath = scratch / "out";
  const auto errPath = scratch / "err";
  std::ofstream(inPath, std::ios::binary) << input;

  ProgramResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    // `stdoutTo` (e.g. /dev/full) takes standard output in place of the captured file.
    const int out = stdoutTo.empty() ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                     : ::open(stdoutTo.c_str(), O_WRONLY);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0) {
      ::_exit(127);
    }
    std::vector<char*> argv;
    std::string programText = program.string();
    argv.push_back(programText.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(programText.c_str(), argv.data());
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      result.exitCode = WEXITSTATUS(status);
    }
  }
  result.out = ReadWhole(outPath);
  result.err = ReadWhole(errPath);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return result;
}

}  // namespace testsupport

#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ProgramExiter* g_exiter = nullptr;
}

ProgramExiter* SetProgramExiter(ProgramExiter* exiter) {
  ProgramExiter* previous = g_exiter;
  g_exiter = exiter;
  return previous;
}

void EndProgram(int code) {
  if (g_exiter != nullptr) g_exiter->Exit(code);
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace platform

#pragma once

// Ending the program from deep inside (the fatal-error box, a run-time error, a refused
// login). The program's exiter flushes and calls std::exit; tests install one that
// records the code and throws ProgramEnded, so the test can catch it.

#include <stdexcept>
#include <string>

namespace platform {

class ProgramExiter {
public:
  virtual ~ProgramExiter() = default;
  // Must not return.
  [[noreturn]] virtual void Exit(int code) = 0;
};

ProgramExiter* SetProgramExiter(ProgramExiter* exiter);  // nullptr: std::exit

// Ends the program with `code` through the installed exiter.
[[noreturn]] void EndProgram(int code);

// Thrown by ThrowingExiter in place of ending the process.
class ProgramEnded : public std::runtime_error {
public:
  explicit ProgramEnded(int code)
      : std::runtime_error("program ended with code " + std::to_string(code)), m_code(code) {}
  int Code() const { return m_code; }

private:
  int m_code;
};

class ThrowingExiter : public ProgramExiter {
public:
  [[noreturn]] void Exit(int code) override { throw ProgramEnded(code); }
};

// Installs a ThrowingExiter for the scope.
class ScopedThrowingExiter {
public:
  ScopedThrowingExiter() : m_previous(SetProgramExiter(&m_exiter)) {}
  ~ScopedThrowingExiter() { SetProgramExiter(m_previous); }
  ScopedThrowingExiter(const ScopedThrowingExiter&) = delete;
  ScopedThrowingExiter& operator=(const ScopedThrowingExiter&) = delete;

private:
  ThrowingExiter m_exiter;
  ProgramExiter* m_previous;
};

}  // namespace platform

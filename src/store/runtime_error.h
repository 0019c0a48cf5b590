#pragma once

// The run-time error: how headless code ends the program on a data error it cannot
// answer (a table or index that cannot be opened, a balance walk that cannot read or
// store its bookings).
//
//   if (!table.ReadByKey(index, booking))
//     store::RuntimeError(store::kRuntimeBookingUnreadable, "BUCH: Buchung 17 nicht lesbar");
//
// RuntimeError first undoes every open write bracket that registered itself (innermost
// first), so the tables are left as before the operation that failed, and then calls the
// installed handler. The program's handler writes the cause to KASSIOPA.LOG, shows the
// box "Laufzeitfehler <code>" and exits with the code. Without a handler the cause goes
// to standard error and the program ends through platform::EndProgram.
//
// Tests install a handler that throws (ScopedRuntimeErrorTrap): the stack unwinds
// through the callers' guards, so a test can assert the code, the cause and the state
// of the tables afterwards.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace store {

// The codes of the data store. They stay below 256 so that the process exit code
// carries them unchanged.
inline constexpr int kRuntimeTableUnusable = 210;      // a cursor or index cannot be opened or made
inline constexpr int kRuntimeBookingUnreadable = 211;  // a booking a walk needs cannot be read
inline constexpr int kRuntimeBookingUnwritable = 212;  // a booking cannot be stored or deleted
inline constexpr int kRuntimeTransactionFailed = 213;  // the write bracket cannot begin or commit

// Called with the code and the cause; it must not return (it exits or throws). A
// handler that returns anyway is followed by platform::EndProgram(code).
using RuntimeErrorHandler = std::function<void(int code, const std::string& cause)>;

// Installs `handler` (an empty one restores the standard-error handler) and answers the
// one it replaces.
RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler);

// Rolls back the registered brackets and hands code and cause to the handler.
[[noreturn]] void RuntimeError(int code, std::string_view cause);

// Registers an undo step for the time of a write bracket: while the object lives, a
// run-time error calls `rollback` before the handler runs (each step at most once;
// inner brackets first). The bracket itself commits or rolls back as usual and lets the
// registration end with its scope.
class ScopedRuntimeRollback {
public:
  explicit ScopedRuntimeRollback(std::function<void()> rollback);
  ~ScopedRuntimeRollback();
  ScopedRuntimeRollback(const ScopedRuntimeRollback&) = delete;
  ScopedRuntimeRollback& operator=(const ScopedRuntimeRollback&) = delete;

  // True once a run-time error has called the rollback: the bracket must not commit.
  bool RolledBack() const { return m_rolledBack; }

private:
  friend void RuntimeError(int code, std::string_view cause);
  std::function<void()> m_rollback;
  ScopedRuntimeRollback* m_outer;
  bool m_rolledBack = false;
};

// What ScopedRuntimeErrorTrap throws in place of ending the program.
class RuntimeErrorRaised : public std::runtime_error {
public:
  RuntimeErrorRaised(int code, const std::string& cause)
      : std::runtime_error("Laufzeitfehler " + std::to_string(code) + ": " + cause),
        m_code(code),
        m_cause(cause) {}
  int Code() const { return m_code; }
  const std::string& Cause() const { return m_cause; }

private:
  int m_code;
  std::string m_cause;
};

// For tests: while it lives, a run-time error throws RuntimeErrorRaised.
class ScopedRuntimeErrorTrap {
public:
  ScopedRuntimeErrorTrap();
  ~ScopedRuntimeErrorTrap();
  ScopedRuntimeErrorTrap(const ScopedRuntimeErrorTrap&) = delete;
  ScopedRuntimeErrorTrap& operator=(const ScopedRuntimeErrorTrap&) = delete;

private:
  RuntimeErrorHandler m_previous;
};

}  // namespace store

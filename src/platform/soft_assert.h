#pragma once

// A soft assert names the place of a programming error and lets the caller recover:
//
//   KASSIOPA_ASSERT(index < count, return false);
//
// When the condition fails, a line "SOFT ASSERT: "index < count" in file:line" goes to
// the installed handler (standard error by default) and the action runs. The program
// goes on; a test installs a counting handler to notice the failure.
//
// Header-only and std-only, so every level may use it.

#include <cstdio>

namespace platform {

using SoftAssertHandler = void (*)(const char* condition, const char* file, int line);

namespace soft_assert_detail {
inline void PrintToStderr(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "SOFT ASSERT: \"%s\" in %s:%d\n", condition, file, line);
}
inline SoftAssertHandler g_handler = &PrintToStderr;
}  // namespace soft_assert_detail

// Installs `handler` (nullptr restores the standard-error handler) and answers the one
// it replaces.
inline SoftAssertHandler SetSoftAssertHandler(SoftAssertHandler handler) {
  SoftAssertHandler previous = soft_assert_detail::g_handler;
  soft_assert_detail::g_handler = handler != nullptr ? handler : &soft_assert_detail::PrintToStderr;
  return previous;
}

inline void SoftAssertFailed(const char* condition, const char* file, int line) {
  soft_assert_detail::g_handler(condition, file, line);
}

}  // namespace platform

#define KASSIOPA_ASSERT(cond, action)                        \
  if (cond) {                                                \
  } else {                                                   \
    ::platform::SoftAssertFailed(#cond, __FILE__, __LINE__); \
    action;                                                  \
  }                                                          \
  do {                                                       \
  } while (false)

// Reports without an action of its own; for places that go on as if nothing happened.
#define KASSIOPA_CHECK(cond) KASSIOPA_ASSERT(cond, (void)0)

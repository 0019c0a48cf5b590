// Pins the environment of every test executable before main runs, so a test behaves the
// same under ctest and when started by hand: UTC, the C.UTF-8 locale and, for the
// window tests, Qt's offscreen platform with a private runtime folder.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
#ifdef KASSIOPA_QT_TESTS
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string runtime = std::string(KASSIOPA_BINARY_DIR) + "/xdg-runtime";
    mkdir(runtime.c_str(), 0700);
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
#endif
  }
};

const TestEnvironment g_environment;

}  // namespace

#include "tools/cli_drawing.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "store/runtime_error.h"

namespace tools {

namespace {

constexpr const char* kLibraryName = "libkassiopa-cli-drawing.so";

// The library beside the program: the build and the installation keep the two in one
// folder, so no search path is involved and no other file of that name is taken.
std::filesystem::path LibraryPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kLibraryName;
  return program.parent_path() / kLibraryName;
}

TCliDrawing* Load() {
  const std::filesystem::path path = LibraryPath();
  // RTLD_NOW: a symbol missing from the program shows here, not in the middle of a job.
  void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* failure = nullptr;
  if (handle == nullptr) {
    failure = ::dlerror();
  } else if (void* const entry = ::dlsym(handle, "KassiopaCliDrawing")) {
    // The library stays loaded for the rest of the process: Qt's application and its
    // plug-ins live in it until the exit.
    return reinterpret_cast<TCliDrawing* (*)()>(entry)();
  } else {
    failure = ::dlerror();
  }
  store::RuntimeError(kRuntimeDrawingUnavailable,
                      "Die Zeichenbibliothek " + path.string() + " kann nicht geladen werden (" +
                          std::string(failure != nullptr ? failure : "unbekannter Fehler") + ").");
}

}  // namespace

TCliDrawing& CliDrawing() {
  static TCliDrawing* const drawing = Load();
  return *drawing;
}

}  // namespace tools

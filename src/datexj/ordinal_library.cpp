#include "datexj/ordinal_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>

#include "base/data_dir.h"

namespace datexj {

OrdinalLibrary::OrdinalLibrary(std::string fileName, int ordinals)
    : m_fileName(std::move(fileName)), m_ordinals(ordinals) {}

OrdinalLibrary::~OrdinalLibrary() {
  Free();
}

bool OrdinalLibrary::Bind(const std::string& path) {
  if (m_handle != nullptr) return true;
  m_missing = 0;
  m_error.clear();
  std::filesystem::path file;
  if (!path.empty()) {
    file = path;
  } else {
    // Only the file of the data directory is loaded, never one along a search path.
    const std::optional<std::filesystem::path> resolved = base::ResolveDataFile(m_fileName);
    if (resolved) file = *resolved;
  }
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    m_loadResult = kLoadFileNotFound;
    return false;
  }
  // RTLD_NODELETE: a library once loaded stays mapped for the rest of the run (what it
  // allocated stays reachable, and a second load finds the same one).
  m_handle =
      ::dlopen(std::filesystem::absolute(file, ec).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (m_handle == nullptr) {
    m_loadResult = kLoadBadFormat;
    const char* why = ::dlerror();
    m_error = why != nullptr ? why : "";
    return false;
  }
  m_loadResult = kLoadedHandle;
  m_entries.assign(static_cast<std::size_t>(m_ordinals), nullptr);
  for (int n = 1; n <= m_ordinals; ++n) {
    const std::string symbol = "kassiopa_ordinal_" + std::to_string(n);
    void* entry = ::dlsym(m_handle, symbol.c_str());
    if (entry == nullptr) {
      m_missing = n;
      Free();
      return false;
    }
    m_entries[static_cast<std::size_t>(n - 1)] = entry;
  }
  return true;
}

void* OrdinalLibrary::Entry(int ordinal) const {
  if (m_handle == nullptr || ordinal < 1 || ordinal > m_ordinals) return nullptr;
  return m_entries[static_cast<std::size_t>(ordinal - 1)];
}

void OrdinalLibrary::Free() {
  if (m_handle != nullptr) ::dlclose(m_handle);
  m_handle = nullptr;
  m_entries.clear();
}

}  // namespace datexj

/*
 * Loads a shared library from the data directory on demand and calls its two entry functions. The
 * first successful load resolves both entries, and later calls to Run reuse them until Free drops
 * the handle, after which Run loads anew. The busy flag ties the two together: it turns a nested
 * Run into a call of the second entry and makes Free do nothing.
 */
#include "calculators/giro_conditions_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>

#include "base/data_dir.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"

namespace calculators {

namespace {

// The entries are plain functions without arguments or result.
constexpr const char* kShowEntry = "kassiopa_ordinal_1";
constexpr const char* kFrontEntry = "kassiopa_ordinal_2";

}  // namespace

TGiroConditionsLibrary::TGiroConditionsLibrary(std::string fileName)
    : m_fileName(std::move(fileName)) {}

TGiroConditionsLibrary::~TGiroConditionsLibrary() {
  Free();
}

TGiroConditionsLibrary::Outcome TGiroConditionsLibrary::Run() {
  if (m_busy) {
    if (m_front != nullptr) m_front();
    return Outcome::kBroughtToFront;
  }
  if (m_handle == nullptr) {
    // The library lies in the data directory under its plain name; only that file is
    // loaded, never one found along a search path.
    const std::optional<std::filesystem::path> path = base::ResolveDataFile(m_fileName);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) {
      // An absolute path keeps dlopen from searching; RTLD_NOW makes unresolved symbols fail here
      // instead of during a call.
      m_handle = ::dlopen(std::filesystem::absolute(*path, ec).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (m_handle == nullptr) {
      platform::ShowMessageBox(kGiroMissingText, kGiroMissingCaption,
                               platform::BoxIcon::Exclamation);
      return Outcome::kMissing;
    }
    m_show = reinterpret_cast<Entry>(::dlsym(m_handle, kShowEntry));
    m_front = reinterpret_cast<Entry>(::dlsym(m_handle, kFrontEntry));
  }
  // An incomplete library stays loaded, so further calls arrive here again without another dlopen.
  if (m_show == nullptr || m_front == nullptr) {
    platform::ShowMessageBox(kGiroBrokenText, platform::kProgramTitle,
                             platform::BoxIcon::Exclamation);
    return Outcome::kIncomplete;
  }
  m_busy = true;
  m_show();
  m_busy = false;
  return Outcome::kShown;
}

void TGiroConditionsLibrary::Free() {
  // Unloading during m_show would remove the code it still has to return to.
  if (m_handle == nullptr || m_busy) return;
  ::dlclose(m_handle);
  m_handle = nullptr;
  m_show = nullptr;
  m_front = nullptr;
}

TGiroConditionsLibrary& GiroConditionsLibrary() {
  static TGiroConditionsLibrary library;
  return library;
}

}  // namespace calculators

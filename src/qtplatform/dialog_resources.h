#pragma once

// Dialog resources: one Qt Designer file per resource in resources/dialogs, named after
// it (resources/dialogs/LargeMB.ui), whose top-level object name is the resource name.
// A control's id is its object name "id<number>" (id101).
//
// A library that brings dialogs lists them in its CMakeLists.txt:
//
//   include(${PROJECT_SOURCE_DIR}/src/qtplatform/kassiopa_dialogs.cmake)
//   kassiopa_dialog_resources(kassiopa_ledger_ui Neue_Buchung Gummi_Buchung)
//
// which compiles each .ui with uic and registers it under its name through
// KASSIOPA_DIALOG_RESOURCE, in object files that every program linking the library
// keeps. Code then asks for a resource by name; a missing one is an error.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QDialog;

namespace qtplatform {

// Builds the resource's widgets into `dialog` (uic's setupUi).
using DialogSetup = void (*)(QDialog* dialog);

namespace dialog_resources_detail {
// Inline, so the generated registration files need nothing but this header and Qt: they
// are linked after the libraries, where no archive could resolve their symbols any more.
inline std::map<std::string, DialogSetup, std::less<>>& Registry() {
  static std::map<std::string, DialogSetup, std::less<>> registry;
  return registry;
}
}  // namespace dialog_resources_detail

// Answers true. A second registration of a name keeps the first (the build refuses two
// resources of one name, so a repeat can only be the same object file linked twice).
inline bool RegisterDialogResource(const char* name, DialogSetup setup) {
  dialog_resources_detail::Registry().emplace(name, setup);
  return true;
}

// The setup of resource `name`; nullptr when there is no such resource.
inline DialogSetup FindDialogResource(std::string_view name) {
  auto& registry = dialog_resources_detail::Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

inline std::vector<std::string> DialogResourceNames() {
  std::vector<std::string> names;
  for (const auto& [name, setup] : dialog_resources_detail::Registry()) names.push_back(name);
  return names;
}

}  // namespace qtplatform

// Registers the uic class Ui::Name under "Name"; used by the generated registration
// files (kassiopa_dialog_resources), one line per resource.
#define KASSIOPA_DIALOG_RESOURCE(Name)                                  \
  namespace {                                                           \
  [[maybe_unused]] const bool kassiopa_dialog_resource_##Name =         \
      ::qtplatform::RegisterDialogResource(#Name, [](QDialog* dialog) { \
        Ui::Name ui;                                                    \
        ui.setupUi(dialog);                                             \
      });                                                               \
  }

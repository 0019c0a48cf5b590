#include "install/setup/engine_settings.h"

#include <string>

namespace setup {
namespace {

constexpr const char* kSection = "Paradox Engine";

struct TextMinimum {
  const char* key;
  const char* value;
};
struct NumberMinimum {
  const char* key;
  long value;
};

constexpr TextMinimum kTexts[] = {
    {"UserName", "PxEngine"}, {"NetNamePath", "C:\\"}, {"ShareLocal", "No"}, {"PX35Locking", "No"}};
constexpr NumberMinimum kNumbers[] = {{"NetType", 2},   {"MaxTables", 32}, {"RecBufs", 64},
                                      {"MaxLocks", 32}, {"MaxFiles", 10},  {"SwapSize", 128}};

}  // namespace

void ApplyEngineMinimums(platform::Profile& profile) {
  for (const TextMinimum& text : kTexts) {
    if (profile.GetString(kSection, text.key).empty()) {
      profile.SetString(kSection, text.key, text.value);
    }
  }
  for (const NumberMinimum& number : kNumbers) {
    if (profile.GetInt(kSection, number.key, 0) < number.value) {
      profile.SetString(kSection, number.key, std::to_string(number.value));
    }
  }
}

void WriteFontEntry(platform::Profile& profile) {
  profile.SetString("fonts", kFontKey, kFontFile);
}

}  // namespace setup

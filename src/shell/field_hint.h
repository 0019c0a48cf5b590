#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// A passing hint in status field 3: the menu hints (key = command id) and the toolbar
// hints (key = button number). The first hint saves the field's own text (at most 50
// characters); later hints replace each other; leaving puts the saved text back.
class TFieldHint {
public:
  static constexpr int kSavedLimit = 50;

  // The hint of `key` is wanted while the field shows `currentText`. Answers false when
  // that hint is shown already (nothing to do).
  bool Enter(int key, std::string_view currentText);
  // Ends the hint: the saved text to put back, or nullopt when no hint was shown.
  std::optional<std::string> Leave();

  bool Showing() const { return m_showing; }
  int Key() const { return m_key; }

private:
  bool m_showing = false;
  int m_key = 0;
  std::string m_saved;
};

// The ids whose menu items have hints: below 1000, or 24001 ... 24399 (the window
// commands).
constexpr bool HasMenuHint(int id) {
  return (id >= 0 && id < 1000) || (id >= 24001 && id <= 24399);
}

// A menu hint as it is shown: at most 71 characters.
inline constexpr int kMenuHintLimit = 71;

}  // namespace shell

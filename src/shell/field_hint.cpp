#include "shell/field_hint.h"

#include "shell/text_cut.h"

namespace shell {

bool TFieldHint::Enter(int key, std::string_view currentText) {
  if (m_showing && m_key == key) return false;
  if (!m_showing) m_saved = CutCharacters(currentText, kSavedLimit);
  m_showing = true;
  m_key = key;
  return true;
}

std::optional<std::string> TFieldHint::Leave() {
  if (!m_showing) return std::nullopt;
  m_showing = false;
  m_key = 0;
  return std::move(m_saved);
}

}  // namespace shell

#include "categories/category_codes.h"

#include <algorithm>

namespace categories {

bool IsProtectedCategory(std::int32_t index) {
  return std::find(std::begin(kProtectedCategories), std::end(kProtectedCategories), index) !=
         std::end(kProtectedCategories);
}

int LetterValue(char letter) {
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

std::optional<std::string> NextSonCode(std::string_view fatherCode, int fatherSons) {
  if (fatherCode.empty() || fatherCode.size() >= kMaxCodeLength) return std::nullopt;
  if (fatherSons < 0 || fatherSons >= kMaxSonLetters) return std::nullopt;
  std::string code(fatherCode);
  code += static_cast<char>('A' + fatherSons);
  return code;
}

std::string NoSonText(std::string_view name, std::string_view fatherCode, int fatherSons) {
  if (NextSonCode(fatherCode, fatherSons)) return {};
  const std::string quoted = "'" + std::string(name) + "'";
  if (fatherCode.size() >= kMaxCodeLength) {
    return "Unter der Kategorie " + quoted +
           " kann keine Unterkategorie angelegt werden: Kategorien sind höchstens " +
           std::to_string(kMaxCodeLength) + " Ebenen tief.";
  }
  return "Unter der Kategorie " + quoted +
         " kann keine Unterkategorie mehr angelegt werden: die Kennbuchstaben A bis Z der "
         "Unterkategorien sind vergeben.";
}

}  // namespace categories

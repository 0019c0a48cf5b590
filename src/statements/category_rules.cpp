#include "statements/category_rules.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "base/no_follow_file.h"
#include "base/utf8.h"
#include "statements/category_lookup.h"

namespace statements {
namespace {

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

}  // namespace

std::string Folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // Ä Ö Ü (C3 84, C3 96, C3 9C) to ä ö ü (C3 A4, C3 B6, C3 BC).
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next == 0x84 || next == 0x96 || next == 0x9C)
        next = static_cast<unsigned char>(next + 0x20);
      out += static_cast<char>(c);
      out += static_cast<char>(next);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // The usual greedy match with one back-tracking point: linear for patterns with few stars.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      if (pattern[p] == '?') {
        // ? stands for one character, of however many bytes.
        const base::Utf8Sequence s = base::DecodeUtf8At(text, t);
        t += s.length == 0 ? 1 : s.length;
      } else {
        ++t;
      }
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool TCategoryRules::Load(const std::filesystem::path& file, const TCategoryLookup& kat,
                          std::string& error) {
  m_rules.clear();
  std::FILE* f = base::FopenNoFollow(file, "rb");
  if (f == nullptr) {
    if (errno == ENOENT) return true;
    error = file.filename().string() + " kann nicht gelesen werden" +
            (errno == ELOOP ? " (an seiner Stelle steht ein symbolischer Link)" : "");
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
  std::string text;
  char buffer[8192];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  if (std::ferror(f)) {
    error = file.filename().string() + " kann nicht gelesen werden";
    return false;
  }
  return Parse(text, kat, error);
}

bool TCategoryRules::Parse(std::string_view text, const TCategoryLookup& kat, std::string& error) {
  m_rules.clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++number;
    const std::string where =
        std::string(kCategoryRulesFile) + ", Zeile " + std::to_string(number) + ": ";
    if (!base::IsValidUtf8(line) || line.find('\0') != std::string::npos) {
      error = where + "die Zeile ist nicht in UTF-8 geschrieben";
      return false;
    }
    if (line.empty() || line.front() == '#') continue;
    const std::size_t first = line.find(';');
    const std::size_t last = line.rfind(';');
    if (first == std::string::npos || first == last) {
      error = where + "eine Regel hat die Form FELD;MUSTER;KATEGORIE";
      return false;
    }
    CategoryRule rule;
    const std::string field = Trim(std::string_view(line).substr(0, first));
    if (field == "EMPFAENGER") {
      rule.OnRecipient = true;
    } else if (field != "TEXT") {
      error = where + "\"" + field + "\" ist kein Feld (TEXT oder EMPFAENGER)";
      return false;
    }
    rule.Pattern = Folded(Trim(std::string_view(line).substr(first + 1, last - first - 1)));
    if (rule.Pattern.empty()) {
      error = where + "das Muster fehlt";
      return false;
    }
    const std::string category = Trim(std::string_view(line).substr(last + 1));
    const std::optional<ledger::CategoryRef> found = kat.Find(category);
    if (!found) {
      error = where + "die Kategorie \"" + category + "\" gibt es nicht";
      return false;
    }
    rule.Category = *found;
    rule.Line = number;
    m_rules.push_back(std::move(rule));
  }
  return true;
}

const ledger::CategoryRef* TCategoryRules::Match(std::string_view recipient,
                                                 std::string_view text) const {
  if (m_rules.empty()) return nullptr;
  const std::string name = Folded(recipient);
  const std::string purpose = Folded(text);
  for (const CategoryRule& rule : m_rules) {
    if (WildcardMatch(rule.Pattern, rule.OnRecipient ? name : purpose)) return &rule.Category;
  }
  return nullptr;
}

}  // namespace statements

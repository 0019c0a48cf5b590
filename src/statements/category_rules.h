#pragma once

// The category rules of a data set: KATREGEL.TXT in the data directory, one rule a line,
// "FELD;MUSTER;KATEGORIE" (docs/formats/katregel_txt.md). FELD is TEXT (the purpose of
// a statement line) or EMPFAENGER (the other party); MUSTER is matched against the whole
// field, * standing for any characters and ? for one, capitals and small letters alike;
// KATEGORIE is the key (ALPHAINDEX) or the name of a category of KAT. The first rule that
// matches gives the category. Blank lines and lines beginning with '#' are comments.
//
// A missing file is a data set without rules. A rule that cannot be read (a field other
// than TEXT or EMPFAENGER, a category KAT does not hold, a file not in UTF-8) is refused
// with its line, so that no import runs on half a rule file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/bookings/entry.h"

namespace statements {

class TCategoryLookup;

inline constexpr const char* kCategoryRulesFile = "KATREGEL.TXT";

struct CategoryRule {
  bool OnRecipient = false;  // EMPFAENGER; else TEXT
  std::string Pattern;       // folded to small letters
  ledger::CategoryRef Category;
  int Line = 0;
};

class TCategoryRules {
public:
  // Reads `file` (not following a symbolic link in its place); true when it is read or
  // there is none. On false `error` names the line ("KATREGEL.TXT, Zeile 3: ...").
  bool Load(const std::filesystem::path& file, const TCategoryLookup& kat, std::string& error);
  bool Parse(std::string_view text, const TCategoryLookup& kat, std::string& error);

  // The category of the first rule that matches, or nullptr.
  const ledger::CategoryRef* Match(std::string_view recipient, std::string_view text) const;

  const std::vector<CategoryRule>& Rules() const { return m_rules; }

private:
  std::vector<CategoryRule> m_rules;
};

// Small letters of ASCII and of the German umlauts (UTF-8), for matching.
std::string Folded(std::string_view text);
// Whether `text` (folded) matches the folded `pattern` with * and ?.
bool WildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace statements

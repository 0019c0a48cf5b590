#include "statements/category_lookup.h"

#include <cctype>

#include "store/db_cursor.h"
#include "store/db_table.h"
#include "store/kat_record.h"

namespace statements {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Case folded as the dialog's lookup compares names: ASCII letters only.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool TCategoryLookup::Load(store::TDbTable& kat) {
  store::TDbCursor cursor;
  if (cursor.Open(kat.Session(), kat.Name()) != store::kDbOk) return false;
  store::TKatRecord row;
  store::TDbStatus status = cursor.Next();
  while (status == store::kDbOk) {
    if (cursor.Read(row) != store::kDbOk) break;
    const ledger::CategoryRef ref{row.INDEX, row.NAME, row.ALPHAINDEX, row.STEUERRELEVANT};
    m_byKey.emplace(row.ALPHAINDEX, ref);
    m_byName.emplace(AsciiLower(row.NAME), ref);
    m_byIndex.emplace(row.INDEX, ref);
    status = cursor.Next();
  }
  cursor.Close();
  return status == store::kDbEndOfTable;
}

std::optional<ledger::CategoryRef> TCategoryLookup::Find(std::string_view typed) const {
  typed = Trimmed(typed);
  if (typed.empty()) return std::nullopt;
  if (const auto it = m_byKey.find(std::string(typed)); it != m_byKey.end()) return it->second;
  if (const auto it = m_byName.find(AsciiLower(typed)); it != m_byName.end()) return it->second;
  return std::nullopt;
}

std::optional<ledger::CategoryRef> TCategoryLookup::ByIndex(std::int32_t index) const {
  const auto it = m_byIndex.find(index);
  if (it == m_byIndex.end()) return std::nullopt;
  return it->second;
}

}  // namespace statements

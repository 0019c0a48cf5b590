#include "datexj/tan_list.h"

#include <algorithm>
#include <set>

#include "base/blanks.h"
#include "store/account.h"

namespace datexj {

namespace {

constexpr int kMaxTans = 32767;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

TTanList::OpenResult TTanList::Open(const store::Account& account) {
  *this = TTanList();
  m_content.accountText = datexj::AccountText(account);
  m_content.bankCodeText = datexj::BankCodeText(account);
  TanFileSearch search = FindTanFile(m_content.accountText, m_content.bankCodeText);
  switch (search.outcome) {
    case TanFileSearch::Outcome::kNoIdentity:
      return OpenResult::kNoIdentity;
    case TanFileSearch::Outcome::kNotFound:
      m_open = true;
      return OpenResult::kOpened;
    case TanFileSearch::Outcome::kFound:
      m_content = std::move(search.content);
      m_path = search.path;
      m_shownName = search.shownName;
      m_open = true;
      return OpenResult::kOpened;
    case TanFileSearch::Outcome::kDamaged:
      m_path = search.path;
      m_shownName = search.shownName;
      m_damage = search.error;
      m_damaged = true;
      return OpenResult::kDamaged;
  }
  return OpenResult::kNoIdentity;
}

void TTanList::ReplaceDamaged() {
  if (!m_damaged) return;
  m_damaged = false;
  m_open = true;
  // The empty list replaces the damaged one even when nothing is entered.
  m_changed = true;
}

TTanList::AddResult TTanList::Add(std::string_view text, int& index) {
  const std::string_view tan = Trimmed(text);
  if (tan.empty()) return AddResult::kMissing;
  if (!IsTanText(tan)) return AddResult::kNotSixDigits;
  const auto found = std::find(m_content.tans.begin(), m_content.tans.end(), tan);
  if (found != m_content.tans.end()) {
    index = static_cast<int>(found - m_content.tans.begin());
    return AddResult::kDuplicate;
  }
  if (Count() >= kMaxTans) return AddResult::kFull;
  m_content.tans.emplace_back(tan);
  index = Count() - 1;
  m_changed = true;
  return AddResult::kAdded;
}

int TTanList::Remove(const std::vector<int>& selected) {
  std::set<int> gone;
  for (const int i : selected) {
    if (i >= 0 && i < Count()) gone.insert(i);
  }
  if (gone.empty()) return -1;
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    m_content.tans.erase(m_content.tans.begin() + *it);
  }
  m_changed = true;
  if (m_content.tans.empty()) return -1;
  return std::min(*gone.begin(), Count() - 1);
}

void TTanList::Move(int from, int to) {
  if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
  std::string tan = m_content.tans[static_cast<std::size_t>(from)];
  m_content.tans.erase(m_content.tans.begin() + from);
  m_content.tans.insert(m_content.tans.begin() + to, std::move(tan));
  m_changed = true;
}

bool TTanList::RemoveTan(std::string_view tan) {
  std::vector<int> selected;
  for (int i = 0; i < Count(); ++i) {
    if (m_content.tans[static_cast<std::size_t>(i)] == tan) selected.push_back(i);
  }
  if (selected.empty()) return false;
  Remove(selected);
  return true;
}

bool TTanList::Save(std::string& error) {
  if (!m_changed) return true;
  if (!m_open) {
    error = m_damaged ? "Die Transaktionsnummernliste " + m_shownName +
                            " ist beschädigt und wird nicht überschrieben."
                      : std::string(kTanNoIdentityText);
    return false;
  }
  if (m_content.tans.empty()) {
    if (m_path.empty()) {
      m_changed = false;
      return true;
    }
    if (!RemoveTanFile(m_path, error)) return false;
    m_path.clear();
    m_shownName.clear();
    m_changed = false;
    return true;
  }
  std::filesystem::path path = m_path;
  if (path.empty()) {
    const std::optional<std::filesystem::path> free = NewTanFilePath();
    if (!free) {
      error = "Im Verzeichnis " + std::string(kTanDirectory) +
              " ist kein Dateiname für eine weitere Transaktionsnummernliste frei.";
      return false;
    }
    path = *free;
  }
  if (!WriteTanFile(path, m_content, error)) return false;
  if (m_path.empty()) m_shownName = std::string(kTanDirectory) + "\\" + path.filename().string();
  m_path = path;
  m_changed = false;
  return true;
}

std::string DamagedQuestion(const TTanList& list) {
  return "Die Transaktionsnummernliste dieses Kontos (" + list.FileName() +
         ") ist beschädigt: " + list.DamageText() +
         ".\r\nSoll sie durch eine neue, leere Liste ersetzt werden?";
}

}  // namespace datexj

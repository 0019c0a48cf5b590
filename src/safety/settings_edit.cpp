#include "safety/settings_edit.h"

#include <algorithm>
#include <utility>

#include "safety/account_colours.h"

namespace safety {

TSettingsEdit::TSettingsEdit(const UserRecord& record)
    : m_accounts(record.UsedAccounts().begin(), record.UsedAccounts().end()),
      m_selected(m_accounts.empty() ? -1 : 0),
      m_leadDays(record.LeadDays),
      m_keepTree(record.KeepCategoryTree) {}

void TSettingsEdit::Select(int line) {
  if (line >= 0 && line < static_cast<int>(m_accounts.size())) m_selected = line;
}

int TSettingsEdit::SelectedColour() const {
  if (m_selected < 0) return 0;
  return m_accounts[static_cast<std::size_t>(m_selected)].Colour;
}

void TSettingsEdit::SetSelectedColour(int colourIndex) {
  if (m_selected < 0 || colourIndex < kFirstColourIndex || colourIndex > kLastColourIndex) return;
  m_accounts[static_cast<std::size_t>(m_selected)].Colour = static_cast<std::uint8_t>(colourIndex);
}

bool TSettingsEdit::MoveUp() {
  if (m_selected <= 0) return false;
  std::swap(m_accounts[static_cast<std::size_t>(m_selected)],
            m_accounts[static_cast<std::size_t>(m_selected - 1)]);
  --m_selected;
  return true;
}

bool TSettingsEdit::MoveDown() {
  if (m_selected < 0 || m_selected + 1 >= static_cast<int>(m_accounts.size())) return false;
  std::swap(m_accounts[static_cast<std::size_t>(m_selected)],
            m_accounts[static_cast<std::size_t>(m_selected + 1)]);
  ++m_selected;
  return true;
}

bool TSettingsEdit::IncreaseLeadDays() {
  if (m_leadDays >= kMaxLeadDays) return false;
  ++m_leadDays;
  return true;
}

bool TSettingsEdit::DecreaseLeadDays() {
  if (m_leadDays <= kMinLeadDays) return false;
  --m_leadDays;
  return true;
}

void TSettingsEdit::ApplyTo(UserRecord& record) const {
  const std::size_t count = std::min(m_accounts.size(), record.AccountList.size());
  std::copy_n(m_accounts.begin(), count, record.AccountList.begin());
  record.AccountCount = static_cast<std::uint8_t>(count);
  record.LeadDays = m_leadDays;
  record.KeepCategoryTree = m_keepTree;
}

}  // namespace safety

#pragma once

// The working copy behind the settings dialog "Einstellungen": the account list with
// its order and colours, the lead time and the option "Kategorienverzeichnis
// festhalten". The dialog changes only this copy; OK puts it into the user record.

#include <cstdint>
#include <vector>

#include "safety/user_record.h"

namespace safety {

// The lead time the buttons allow.
inline constexpr int kMinLeadDays = 1;
inline constexpr int kMaxLeadDays = 14;

class TSettingsEdit {
public:
  explicit TSettingsEdit(const UserRecord& record);

  const std::vector<AccountListEntry>& Accounts() const { return m_accounts; }
  // The selected line, -1 for none (an empty list). The first line is selected at start.
  int Selected() const { return m_selected; }
  void Select(int line);

  // The colour index of the selected account (0 when nothing is selected), and setting
  // it from the colour list's position (1-15; others are ignored).
  int SelectedColour() const;
  void SetSelectedColour(int colourIndex);

  // The selected account changes places with the one above (below) it and stays
  // selected. False, and nothing changes, for the first (last) line or no selection.
  bool MoveUp();
  bool MoveDown();

  int LeadDays() const { return m_leadDays; }
  // +1 while below 14, -1 while above 1; false when the value stays. A stored value
  // outside 1-14 can only be moved towards that range.
  bool IncreaseLeadDays();
  bool DecreaseLeadDays();

  bool KeepCategoryTree() const { return m_keepTree; }
  void SetKeepCategoryTree(bool keep) { m_keepTree = keep; }

  // Puts the account list, the lead time and the option into `record` (entries after
  // the used ones stay as they are).
  void ApplyTo(UserRecord& record) const;

private:
  std::vector<AccountListEntry> m_accounts;
  int m_selected = -1;
  int m_leadDays = 0;
  bool m_keepTree = false;
};

}  // namespace safety

#include "analysis/selection_checks.h"

#include <algorithm>
#include <cctype>

#include "analysis/chart_params.h"

namespace analysis {
namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// The order of a sorted list box: case does not count.
bool Before(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
  });
}

}  // namespace

std::optional<SelectionError> CheckShareCategory(std::uint16_t sons) {
  if (sons == 0) return SelectionError{kNoSonsText, kWrongChoiceCaption, 0};
  return std::nullopt;
}

std::optional<SelectionError> CheckShare(bool chosen, base::TDate from, base::TDate to,
                                         int toField) {
  if (!chosen) return SelectionError{kNoCategoryText, kWrongInputCaption, 0};
  if (to < from) return SelectionError{kEndBeforeStartText, kWrongInputCaption, toField};
  return std::nullopt;
}

std::optional<SelectionError> CheckComparison(std::size_t count, base::TDate from, base::TDate to,
                                              int fromField) {
  if (count == 0) return SelectionError{kNoComparisonCategoryText, kWrongInputCaption, 0};
  if (to < from) return SelectionError{kEndBeforeStartText, kWrongInputCaption, fromField};
  return std::nullopt;
}

std::optional<SelectionError> CheckCourse(std::size_t count, base::TDate from, base::TDate to,
                                          int toField) {
  if (count == 0) return SelectionError{kNoCourseCodeText, kWrongInputCaption, 0};
  if (to < from) return SelectionError{kEndBeforeStartText, kWrongInputCaption, toField};
  if (static_cast<int>(to.year) - static_cast<int>(from.year) >= kMaxCourseYears) {
    return SelectionError{kTooManyPointsText, kUglyInputCaption, toField};
  }
  return std::nullopt;
}

int TChoiceList::Find(std::string_view prefix) const {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (StartsWithIgnoringCase(m_names[i], prefix)) return static_cast<int>(i);
  }
  return -1;
}

TChoiceList::Added TChoiceList::Add(std::string_view name, std::int32_t code) {
  if (Full() || Find(name) >= 0) return {};
  const auto at = std::upper_bound(
      m_names.begin(), m_names.end(), name,
      [](std::string_view value, const std::string& element) { return Before(value, element); });
  const auto position = at - m_names.begin();
  m_names.insert(at, std::string(name));
  m_codes.insert(m_codes.begin() + position, code);
  return {true, static_cast<int>(position)};
}

std::string AccountEntryName(std::string_view accountName) {
  return std::string(accountName) + std::string(kAccountMark);
}

std::optional<CourseEntry> CourseAccountEntry(const safety::UserRecord& user, int position) {
  const auto accounts = user.UsedAccounts();
  if (position < 1 || position > static_cast<int>(accounts.size())) return std::nullopt;
  const safety::AccountListEntry& entry = accounts[static_cast<std::size_t>(position - 1)];
  return CourseEntry{AccountEntryName(entry.Name), kAccountCodeBase + entry.Number};
}

}  // namespace analysis

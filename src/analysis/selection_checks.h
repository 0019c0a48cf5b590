#pragma once

// The rules of the three selection dialogs, without the dialogs: what a chosen category
// does to a dialog's choice, where it goes in a dialog's sorted list, and what OK
// refuses. The dialogs (analysis/ui) and kassiopa-cli chart share them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "safety/user_record.h"

namespace analysis {

inline constexpr const char* kWrongChoiceCaption = "Falsche Auswahl";
inline constexpr const char* kWrongInputCaption = "Falsche Eingabe";
inline constexpr const char* kUglyInputCaption = "Unschöne Eingabe";
inline constexpr const char* kNoSonsText =
    "Die Auswahl einer Kategorie ohne Nachkommen ist hier nicht sinnvoll!";
inline constexpr const char* kNoCategoryText = "Sie müssen eine Kategorie angeben!";
inline constexpr const char* kEndBeforeStartText =
    "Das Ende des Zeitraums muß größer gleich seinem Anfang sein!";
inline constexpr const char* kNoComparisonCategoryText =
    "Sie müssen hier mindestens eine Kategorie auswählen!";
inline constexpr const char* kNoCourseCodeText =
    "Sie müssen mindestens eine Kategorie bzw. ein Konto auswählen!";
inline constexpr const char* kTooManyPointsText =
    "Dieser Zeitraum ergibt zu viele Zeitpunkte zur Darstellung!";
// What follows an account's name in the course dialog's list.
inline constexpr std::string_view kAccountMark = "     [Konto]";
// A course over this many calendar years or more is refused.
inline constexpr int kMaxCourseYears = 21;

// An input the dialog refuses: the box (with a beep before it) and the field that gets
// the focus (0: the focus stays).
struct SelectionError {
  const char* text;
  const char* caption;
  int focusField = 0;
};

// Share: only a category with sons can be shared out.
std::optional<SelectionError> CheckShareCategory(std::uint16_t sons);
// Share OK: `chosen` is whether a category was taken; the to field is `toField`.
std::optional<SelectionError> CheckShare(bool chosen, base::TDate from, base::TDate to,
                                         int toField);
// Comparison OK: at least one category; the end-before-start error focuses `fromField`.
std::optional<SelectionError> CheckComparison(std::size_t count, base::TDate from, base::TDate to,
                                              int fromField);
// Course OK: at least one code, to not before from, fewer than 21 calendar years; both
// date errors focus `toField`.
std::optional<SelectionError> CheckCourse(std::size_t count, base::TDate from, base::TDate to,
                                          int toField);

// The sorted list of a comparison (10 entries) or a course (5 entries): names in the
// list's order with the code behind each.
class TChoiceList {
public:
  explicit TChoiceList(std::size_t capacity) : m_capacity(capacity) {}

  struct Added {
    bool added = false;
    int position = -1;  // where the name went in the list (0-based)
  };
  // Nothing happens when an entry begins with `name` (the list box's prefix search,
  // case-insensitive) or the list is full; otherwise the name goes to its sorted place
  // and the code with it.
  Added Add(std::string_view name, std::int32_t code);
  bool Full() const { return m_names.size() >= m_capacity; }
  std::size_t Count() const { return m_names.size(); }
  const std::vector<std::string>& Names() const { return m_names; }
  const std::vector<std::int32_t>& Codes() const { return m_codes; }
  // The first entry that begins with `prefix` regardless of case, or -1.
  int Find(std::string_view prefix) const;

private:
  std::size_t m_capacity;
  std::vector<std::string> m_names;
  std::vector<std::int32_t> m_codes;
};

// The name an account stands under in the course dialog's list.
std::string AccountEntryName(std::string_view accountName);

// The entry for the account at the 1-based `position` of the account list, as the
// account chooser answers it: its list name and its code (kAccountCodeBase + the
// account's number); nullopt for 0 (nothing chosen) or a position beyond the list.
struct CourseEntry {
  std::string name;
  std::int32_t code = 0;
};
std::optional<CourseEntry> CourseAccountEntry(const safety::UserRecord& user, int position);

}  // namespace analysis

#pragma once

// A new category and the change of a category's name and properties: the rules of the
// dialog "KAT" without a window, shared by the manager window and kassiopa-cli.
//
// A new category is a son of the category chosen as father: its code is the father's
// code followed by chr(65 + the father's NUMSONS) (category_codes.h), it takes PRIVAT,
// STEUERRELEVANT, BUDGETART and STEUERSATZ from the father, BUDGET empty and
// ZAHLUNGSEITRA 0.0, and the father's NUMSONS grows by one. The new record and the
// father's update are one data-set step: both are stored or neither.
//
// Refused with a German text, nothing changed: an empty name or one longer than 64
// characters, a tax rate outside 0 ... 100, a negative budget, a change between private
// and business below the top level, a father whose code space is full (the letter Z in
// use, or the deepest level), the root (which is never changed), and a KAT whose tree is
// damaged on the way from the category to the root (category_tree_check.h).

#include <cstdint>
#include <string>

#include "store/kat_record.h"

namespace store {
class TKatTable;
}

namespace categories {

// BUDGETART.
inline constexpr std::uint8_t kNoBudget = 0;     // "kein Budget erstellen"
inline constexpr std::uint8_t kAutoBudget = 1;   // "Budget automatisch erstellen"
inline constexpr std::uint8_t kFixedBudget = 2;  // "festes Monatsbudget"

inline constexpr const char* kPercentText = "Prozentangabe unzulässig";
inline constexpr const char* kNegativeText = "Negative Zahlangabe unzulässig";
inline constexpr const char* kRootUnchangeableText =
    "Die Wurzel des Kategorienbaums kann weder geändert noch gelöscht werden.";

// What the dialog edits of a category.
struct CategoryProperties {
  std::string name;
  std::uint8_t privat = 1;  // 1 private, 0 business
  std::uint8_t steuerrelevant = 0;
  std::uint8_t budgetart = kNoBudget;
  double steuersatz = 0.0;  // percent; EmptyDouble while "anderer" has no value
  double budget = 0.0;      // DM a month for kFixedBudget; EmptyDouble otherwise

  friend bool operator==(const CategoryProperties&, const CategoryProperties&) = default;
};

CategoryProperties PropertiesOf(const store::TKatRecord& record);
void ApplyProperties(const CategoryProperties& properties, store::TKatRecord& record);

// The name as stored: blanks at both ends dropped.
std::string TrimmedName(std::string_view name);
// The German text of the first value that cannot be stored ("" when all can); the name
// is checked as TrimmedName gives it.
std::string PropertiesFault(const CategoryProperties& properties);

// The new son of `father` before the dialog: code, father, the inherited fields.
store::TKatRecord NewSonRecord(const store::TKatRecord& father, const std::string& code);

struct CategoryStepResult {
  bool stored = false;
  std::int32_t index = 0;  // INDEX of the new or changed category
  std::string code;        // its ALPHAINDEX
  std::string name;        // its NAME as stored
  std::string error;       // German, when not stored
};

// Adds a son below `father` with `properties` (PRIVAT of a son below the top level is
// the father's whatever `properties` says). Joins an open data-set step or makes its own.
CategoryStepResult AddCategory(store::TKatTable& kat, std::int32_t father,
                               const CategoryProperties& properties);
// The son AddCategory would make, for the dialog to edit: false with `error` set when no
// son can be made below `father`.
bool PrepareNewCategory(store::TKatTable& kat, std::int32_t father, store::TKatRecord& son,
                        std::string& error);

// Stores `properties` over category `index`.
CategoryStepResult ChangeCategory(store::TKatTable& kat, std::int32_t index,
                                  const CategoryProperties& properties);

}  // namespace categories

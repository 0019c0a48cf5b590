#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "install/dataset/source_error.h"

namespace dataset {

// One row of the delivered category table KAT, as resources/dataset/kat.csv gives it.
// Fields in the table's order; `Line` is the row's line in the source file.
struct CategoryRow {
  std::int32_t Index = 0;
  std::int32_t FatherIndex = 0;  // 0 for the root
  int NumSons = 0;
  std::string AlphaIndex;
  std::string Name;  // UTF-8
  int Privat = 1;
  int SteuerRelevant = 0;
  int BudgetArt = 0;
  double SteuerSatz = 0.0;     // EmptyDouble when the source leaves it empty
  double ZahlungsEitra = 0.0;  // EmptyDouble when the source leaves it empty
  double Budget = 0.0;         // EmptyDouble when the source leaves it empty
  int Line = 0;
};

// The column names of the source's header line: the field names of KAT in their order.
inline constexpr std::string_view kCategoryColumns =
    "INDEX;FATHERINDEX;NUMSONS;ALPHAINDEX;NAME;PRIVAT;STEUERRELEVANT;BUDGETART;STEUERSATZ;"
    "ZAHLUNGSEITRA;BUDGET";

inline constexpr std::size_t kCategoryCodeCapacity = 16;  // ALPHAINDEX A16
inline constexpr std::size_t kCategoryNameCapacity = 64;  // NAME A64

// Reads the category source: '#' lines and empty lines are comments, the first other
// line is the header (exactly kCategoryColumns), every further line one row of eleven
// ';'-separated fields. Checks each field on its own (number forms and ranges, code
// letters, name length and first character, UTF-8); the rules between rows are
// CheckCategoryTree's. Answers false with every faulty line in `errors`.
bool ParseCategorySource(std::string_view text, std::vector<CategoryRow>* rows,
                         std::vector<SourceError>* errors);

}  // namespace dataset

#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "install/dataset/bank_directory.h"
#include "install/dataset/category_source.h"

namespace dataset {

// The five tables of a data directory, in the order the program opens them.
inline constexpr std::array<std::string_view, 5> kDeliveredTables = {"BUCH", "KAT", "ADR", "BLZ",
                                                                     "FRIST"};

// Makes the five tables in `directory`, which must hold none of them: BUCH, ADR and
// FRIST empty, KAT with `categories`, BLZ with `banks` (in code order, one per code).
// Each table gets its primary key on field 1 and the maintained secondary indexes the
// program opens: BUCH on KATEGORIE, KAT on FATHERINDEX and ALPHAINDEX, BLZ on BLZ1 and
// NAME2. BLZ record i holds the i-th bank in code order (BLZ1, NAME1) and the i-th in
// the table's name order (BLZ2, NAME2), so both lists of the lookup read the records
// 1, 2, 3 ... and a search on either index lands on the line it shows.
// Answers false with the cause in `error`; what was made is left for the caller to
// remove.
bool WriteDeliveredTables(const std::filesystem::path& directory,
                          const std::vector<CategoryRow>& categories,
                          const std::vector<BankEntry>& banks, std::string* error);

}  // namespace dataset

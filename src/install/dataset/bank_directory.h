#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "install/dataset/bank_source.h"

namespace dataset {

// One bank of the delivered directory: its code and the name the lookup lists and hands
// to the account or recipient (at most kBankNameCapacity characters).
struct BankEntry {
  std::string Code;
  std::string Name;
};

inline constexpr std::size_t kBankCodeCapacity = 8;   // BLZ1, BLZ2: A8
inline constexpr std::size_t kBankNameCapacity = 27;  // NAME1, NAME2: A27

// The name a bank is listed under: many banks share a name ("Commerzbank" stands for
// some 180 codes), so the town follows the name when the name does not already hold it
// and both fit into the field; otherwise the name alone, cut to the field's characters.
std::string BankListName(std::string_view name, std::string_view town);

// The directory in bank-code order with one entry per code. The ktoblzcheck data holds
// the main entry of each bank only; should a code come twice anyway, its first entry is
// kept and the others count in `duplicates`.
std::vector<BankEntry> MakeBankDirectory(const std::vector<BankSourceEntry>& source,
                                         std::size_t* duplicates);

}  // namespace dataset

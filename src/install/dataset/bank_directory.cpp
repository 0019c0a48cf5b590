/*
 * Turns the entries of a bank source into the sorted list that the lookup shows. MakeBankDirectory
 * sorts pointers, so the source itself stays untouched, and gives each entry it keeps to
 * BankListName for the listed name. The result owns its strings and does not depend on the source
 * afterwards.
 */
#include "install/dataset/bank_directory.h"

#include <algorithm>

#include "base/blanks.h"
#include "base/utf8.h"
#include "install/dataset/utf8_text.h"

namespace dataset {

namespace {

char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  const auto hit = std::search(text.begin(), text.end(), part.begin(), part.end(),
                               [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
  return hit != text.end();
}

}  // namespace

std::string BankListName(std::string_view name, std::string_view town) {
  // With a capacity of 27, a name of 20 characters takes a town of 6 (20 + 1 + 6 = 27); a town of
  // 7 makes 28 and is dropped whole.
  if (!town.empty() && !ContainsIgnoringAsciiCase(name, town)) {
    std::string withTown = std::string(name) + " " + std::string(town);
    if (base::Utf8Length(withTown) <= kBankNameCapacity) return withTown;
  }
  return std::string(base::TrimBlanks(CutToCharacters(name, kBankNameCapacity)));
}

std::vector<BankEntry> MakeBankDirectory(const std::vector<BankSourceEntry>& source,
                                         std::size_t* duplicates) {
  std::vector<const BankSourceEntry*> order;
  order.reserve(source.size());
  for (const BankSourceEntry& entry : source) order.push_back(&entry);
  // Stability keeps equal codes in source order, which makes the first one the survivor below.
  std::stable_sort(
      order.begin(), order.end(),
      [](const BankSourceEntry* a, const BankSourceEntry* b) { return a->Code < b->Code; });
  std::vector<BankEntry> directory;
  directory.reserve(order.size());
  *duplicates = 0;
  for (const BankSourceEntry* entry : order) {
    if (!directory.empty() && directory.back().Code == entry->Code) {
      ++*duplicates;
      continue;
    }
    directory.push_back({entry->Code, BankListName(entry->Name, entry->Town)});
  }
  return directory;
}

}  // namespace dataset

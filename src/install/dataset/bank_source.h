#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "install/dataset/source_error.h"

namespace dataset {

// One bank of the bank data, as the source gives it (texts UTF-8, without surrounding
// blanks). `Line` is the entry's line in a text source, else its position from 1.
struct BankSourceEntry {
  std::string Code;  // 8 digits
  std::string Name;
  std::string Town;
  int Line = 0;
};

// Reads the bank data of the ktoblzcheck package, in either of its forms:
// - text (bankdata_<date>.txt): one bank per line, tab-separated: bank code, check
//   method, name, town; ISO-8859-15 (or UTF-8, which a later version may write);
// - SQLite (bankdata.de.db): table `institutions` with the columns bankcode, name and
//   location, UTF-8; rows whose `valid_upto` is set are codes that are being withdrawn
//   and are left out.
// The form is told by the file's first bytes. A line or row that is not of that form
// (a code that is not 8 digits, an empty name) is an error; so is a source without banks.
bool ReadBankSource(const std::filesystem::path& path, std::vector<BankSourceEntry>* entries,
                    std::vector<SourceError>* errors);

// The text form, for a source already in memory.
bool ParseBankText(std::string_view text, std::vector<BankSourceEntry>* entries,
                   std::vector<SourceError>* errors);

}  // namespace dataset

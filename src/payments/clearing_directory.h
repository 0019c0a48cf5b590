#pragma once

// The directory "clearing" of the data directory and its files: CL‹DDMMYY›.‹nnn›, a
// finished DTAUS file, and BG‹DDMMYY›.‹nnn›, its cover-sheet text. The suffix
// ‹DDMMYY›.‹nnn› is a file's identity in the file list. New files are stored by the
// clearing run's data-set step (disk_clearing.h); this file only finds, reads and deletes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"

namespace payments {

inline constexpr const char* kClearingDirName = "clearing";
// The name of the copy on the diskette.
inline constexpr const char* kDisketteFileName = "dtaus1";

std::filesystem::path ClearingDirectory();
// Creates the directory when it is missing (the program start); an error is ignored.
void MakeClearingDirectory();

// "DDMMYY" of a date.
std::string ClearingDate(const base::TDate& date);
std::string ClearingFileName(std::string_view suffix);    // "CL" + suffix
std::string CoverSheetFileName(std::string_view suffix);  // "BG" + suffix
// The first suffix ‹date›.000 ... ‹date›.999 with neither a CL nor a BG file, or nothing
// when all thousand are taken.
std::optional<std::string> NextClearingSuffix(std::string_view date);

// The names matching "cl*.*" in the directory, sorted; nothing when the directory cannot
// be read (message 427).
std::optional<std::vector<std::string>> ListClearingFiles();
// Characters 3-12 of a listed name.
std::string SuffixOfName(std::string_view name);
// A suffix as the list and the command line take it: "DDMMYY.nnn" (or a CL/BG file name).
bool IsClearingSuffix(std::string_view suffix);

// The bytes of CL‹suffix› / BG‹suffix›; nothing when the file cannot be read.
std::optional<std::string> ReadClearingFile(std::string_view suffix);
std::optional<std::string> ReadCoverSheetFile(std::string_view suffix);

// Deletes CL‹suffix› and BG‹suffix› (each where it exists); false when one that exists
// could not be deleted.
bool DeleteClearingFiles(std::string_view suffix);

}  // namespace payments

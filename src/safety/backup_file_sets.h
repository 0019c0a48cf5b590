#pragma once

// The files of a backup. The data files are always saved and must all be read before a
// backup counts as loaded; the optional files travel when they exist; the TAN files of
// the TAN folder always; the program files are never saved, only checked at start-up.
// Names are as the program writes them; case does not matter (data_dir.h resolves them).
//
// Only the table files (.DB) are saved: a table is one file here, with its indexes
// inside, so nothing else belongs to it.
//
// Several data files (FSA.DAT, KRE.DAT, SACH.dat, Btx_Konf.DAT, Trans.Dat) are made at
// their first use, so a young data set lacks them. A backup still writes all eleven, so
// that a restore knows when it has read the whole backup: a data file that does not
// exist goes to the medium as an empty file, and restoring an empty data file removes
// that file from the data directory (no data file of the program is empty when it
// exists). The start-up check asks only for what the start cannot do without.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace safety {

inline constexpr std::array<std::string_view, 11> kBackupDataFiles = {
    "ADR.DB",    "BUCH.DB", "FRIST.db",  "KAT.DB",   "Btx_Konf.DAT", "FSA.DAT",
    "KONTO.DAT", "KRE.DAT", "Trans.Dat", "SACH.dat", "KASSIOPA.GRP"};
inline constexpr std::array<std::string_view, 3> kBackupOptionalFiles = {"bb.dat", "tree.dat",
                                                                         "RaloDxJ.kzw"};
inline constexpr std::array<std::string_view, 7> kProgramFiles = {
    "BLZ.DB",       "helplist.dat", "KSKKDATA.DAT", "KSGKDATA.DAT",
    "KSAKDATA.DAT", "VAVIDA.DLL",   "lernen.dll"};
// What the start needs of the data files and the program files (the installation
// delivers them). The conditions databases and the Datex-J and giro libraries are looked
// for when they are used, and say so there.
inline constexpr std::array<std::string_view, 6> kStartDataFiles = {
    "ADR.DB", "BUCH.DB", "FRIST.db", "KAT.DB", "KONTO.DAT", "KASSIOPA.GRP"};
inline constexpr std::array<std::string_view, 2> kStartProgramFiles = {"BLZ.DB", "helplist.dat"};
// The tables among the data files (the ones a restore replaces as a whole set).
inline constexpr std::array<std::string_view, 4> kBackupTables = {"ADR.DB", "BUCH.DB", "FRIST.db",
                                                                  "KAT.DB"};

// The folder of the TAN lists below the data directory.
inline constexpr std::string_view kTanDirectory = "KTO_TAN";
// The staging folder of a restore below the data directory.
inline constexpr std::string_view kStagingDirectory = "import.$$$";

// A TAN file is known by "kontotan." in its name (any case).
bool IsTanFileName(std::string_view name);
// One of the eleven data files (any case); its index in kBackupDataFiles or -1.
int DataFileIndex(std::string_view name);

// One entry of the list of files still to save.
struct BackupEntry {
  std::string name;            // the plain name written on the medium
  std::filesystem::path path;  // where it lies now; empty: a data file that does not exist
  std::int64_t sizeKB = -1;    // base::FileSizeKB: bytes rounded up to 1024; -1 unreadable
};

// The list of a backup in the order it is written: the TAN files (lower case, as the
// folder lists them), the optional files that exist, then the data files largest first
// (FileSizeKB; a later file of equal size stands before the earlier one). `headCount`
// gets the number of entries before the data files.
std::vector<BackupEntry> BuildBackupList(std::size_t* headCount = nullptr);

// The file sets the start-up check finds missing in the data directory.
struct MissingFiles {
  std::vector<std::string> dataFiles;
  std::vector<std::string> programFiles;
  bool Complete() const { return dataFiles.empty() && programFiles.empty(); }
};
MissingFiles FindMissingFiles();

}  // namespace safety

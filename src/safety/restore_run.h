#pragma once

// Loading a backup from one or more media into the staging folder "import.$$$", and
// checking it before it may replace anything.
//
// Every ordinary file of each medium's folder is copied whatever its name, until all
// eleven data files were read; then NextMedia asks for the next medium while some are
// missing. Only plain names are taken (no separators, no "..", no control characters),
// and links and sub-folders on a medium are passed over, so nothing outside the folder
// is read. The data files and optional files are staged under the program's spelling,
// the TAN files in lower case.
//
// Check (CheckStaged): the four tables open with their schemas, the user file,
// KONTO.DAT and TRANS.DAT load, as the start loads them. A damaged backup is refused
// here, while the data set is still the old one.
//
// The staging folder never outlives a failed load; the caller removes it after the
// switch or a declined question (RemoveStagingFolder), and the start removes a stale one.

#include <optional>
#include <string>
#include <vector>

#include "platform/message_layer.h"
#include "safety/backup_media.h"

namespace safety {

class TRestoreLoad {
public:
  TRestoreLoad(TBackupMedia& media, TMediaQuestions& questions,
               platform::WindowHandle owner = platform::kNoWindow);

  // Steps 1-2: true when every data file is staged and the staged set passed the
  // check. On false the box has said why and the staging folder is gone.
  bool Run();

  // The data files still missing (the dialog's list 102).
  const std::vector<std::string>& Missing() const { return m_missing; }
  // The names staged, in the order they were read.
  const std::vector<std::string>& Staged() const { return m_staged; }

private:
  bool LoadAll();
  bool LoadMedium();

  TBackupMedia& m_media;
  TMediaQuestions& m_questions;
  platform::WindowHandle m_owner;
  std::vector<std::string> m_missing;
  std::vector<std::string> m_staged;
};

// The check of the staged set. nullopt when it opens; else a German text naming the
// file and the fault.
std::optional<std::string> CheckStaged();

// The staging name of a file read from a medium: the program's spelling of a data or
// optional file, lower case for a TAN file, the name itself otherwise; nullopt for a
// name that is not a plain file name.
std::optional<std::string> StagingName(std::string_view name);

}  // namespace safety

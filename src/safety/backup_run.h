#pragma once

// Writing a backup onto one or more media. The list (BuildBackupList) is worked off in
// order; for each medium the first entry that fits its free space is copied next, so
// the smaller files fill the space the larger ones leave. A file lies whole on one
// medium; when none of the remaining files fits, the next medium is asked for. The
// data set must be closed while the run lasts (nothing may write the files).
//
// Messages (German, through the platform's responder): the write error of a copy, and
// at the end "Sicherungskopie wurde erstellt. ..." or "... konnte nicht erstellt
// werden.". A target that is the data directory is refused before anything is written.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_layer.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_media.h"

namespace safety {

struct BackupPlacement {
  std::string name;
  std::filesystem::path target;  // the file on its medium
  std::size_t medium = 0;        // 0 for the first medium
};

class TBackupRun {
public:
  TBackupRun(std::vector<BackupEntry> list, TBackupMedia& media, TMediaQuestions& questions,
             platform::WindowHandle owner = platform::kNoWindow);

  // Runs to the end; true when every file was written. Shows the closing message.
  bool Run();

  // The entries still to save (the dialog's list 102).
  const std::vector<BackupEntry>& Remaining() const { return m_list; }
  const std::vector<BackupPlacement>& Placements() const { return m_placed; }

private:
  enum class Step { kCopied, kFailed };
  Step CopyNext();

  std::vector<BackupEntry> m_list;
  TBackupMedia& m_media;
  TMediaQuestions& m_questions;
  platform::WindowHandle m_owner;
  std::vector<BackupPlacement> m_placed;
  std::size_t m_medium = 0;
};

}  // namespace safety

#pragma once

// "NoMedia" (caption "Fehler") and "NextMedia" (caption "Hinweis"): the request for a
// medium while a backup is written (mode 4) or read (mode 5), with the drive in static
// 100. OK (1) means the medium is in place, Cancel (2) ends the run.

#include <string>

#include "qtplatform/dialog.h"
#include "safety/backup_media.h"

namespace safetyui {

enum class MediaBoxKind { kNoMedia, kNextMedia };

// The two lines of the box by kind and mode.
std::pair<std::string, std::string> MediaBoxLines(MediaBoxKind kind, safety::MediaMode mode);

class TMediaBox : public qtplatform::TDialog {
  Q_OBJECT

public:
  TMediaBox(QWidget* parent, MediaBoxKind kind, safety::MediaMode mode, std::string drive);

protected:
  void SetupDialog() override;

private:
  MediaBoxKind m_kind;
  safety::MediaMode m_mode;
  std::string m_drive;
};

// Runs the box; true for OK.
bool AskForMedium(QWidget* parent, MediaBoxKind kind, safety::MediaMode mode,
                  const std::string& drive);

}  // namespace safetyui

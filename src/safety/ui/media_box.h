#pragma once

// "NoMedia" (caption "Fehler") and "NextMedia" (caption "Hinweis"): the request for a
// medium while a backup is written (mode 4) or read (mode 5), with the drive in static
// 100. OK (1) means the medium is in place, Cancel (2) ends the run.

#include <string>

#include "platform/responder.h"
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

// What the box of a request shows (platform::RunDialog of "NoMedia" / "NextMedia").
class MediaBoxData : public platform::DialogData {
public:
  MediaBoxData(MediaBoxKind k, safety::MediaMode m, std::string d)
      : kind(k), mode(m), drive(std::move(d)) {}
  MediaBoxKind kind;
  safety::MediaMode mode;
  std::string drive;
};

// Runs the box through the platform's dialogs; true for OK.
bool AskForMedium(platform::WindowHandle owner, MediaBoxKind kind, safety::MediaMode mode,
                  const std::string& drive);

}  // namespace safetyui

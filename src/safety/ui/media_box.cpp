#include "safety/ui/media_box.h"

#include "platform/window_messages.h"
#include "safety/backup_messages.h"

namespace safetyui {

std::pair<std::string, std::string> MediaBoxLines(MediaBoxKind kind, safety::MediaMode mode) {
  const bool writing = mode == safety::MediaMode::kWrite;
  if (kind == MediaBoxKind::kNoMedia) {
    return writing
               ? std::make_pair(
                     std::string("Sie haben kein (oder eine nicht formatiertes) Medium eingelegt."),
                     std::string("Bitte legen Sie eine formatiertes Medium"))
               : std::make_pair(std::string("Keine Medium eingelegt (oder Lesefehler)."),
                                std::string("Bitte legen Sie ein Medium Ihrer Sicherung"));
  }
  return writing
             ? std::make_pair(std::string("Das Sicherungsmedium  wurde vollständig beschrieben."),
                              std::string("Bitte legen Sie eine weiteres Medium"))
             : std::make_pair(std::string("Das Sicherungsmedium  wurde vollständig eingelesen."),
                              std::string("Bitte legen Sie eine weiteres Medium Ihrer Sicherung"));
}

TMediaBox::TMediaBox(QWidget* parent, MediaBoxKind kind, safety::MediaMode mode, std::string drive)
    : TDialog(parent, kind == MediaBoxKind::kNoMedia ? "NoMedia" : "NextMedia"),
      m_kind(kind),
      m_mode(mode),
      m_drive(std::move(drive)) {}

void TMediaBox::SetupDialog() {
  SetHelpContext(m_kind == MediaBoxKind::kNoMedia ? safety::kHelpNoMedia : safety::kHelpNextMedia);
  const auto [first, second] = MediaBoxLines(m_kind, m_mode);
  SetText(101, first);
  SetText(102, second);
  SetText(103, safety::kMediaBoxDriveLead);
  SetText(100, m_drive);
  SetText(104, safety::kMediaBoxTail);
}

bool AskForMedium(platform::WindowHandle owner, MediaBoxKind kind, safety::MediaMode mode,
                  const std::string& drive) {
  MediaBoxData data(kind, mode, drive);
  platform::DialogRequest request;
  request.resource = kind == MediaBoxKind::kNoMedia ? "NoMedia" : "NextMedia";
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request) == platform::IDOK;
}

}  // namespace safetyui

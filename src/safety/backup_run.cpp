#include "safety/backup_run.h"

#include <cstdio>

#include "platform/responder.h"
#include "safety/backup_copy.h"
#include "safety/backup_messages.h"

namespace safety {

std::string TargetWriteErrorText(int error) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", error % 1000);
  return std::string("Schreibfehler auf dem Zielmedium (") + number +
         "). Es ist möglicherweise schreibgeschützt.";
}

TBackupRun::TBackupRun(std::vector<BackupEntry> list, TBackupMedia& media,
                       TMediaQuestions& questions, platform::WindowHandle owner)
    : m_list(std::move(list)), m_media(media), m_questions(questions), m_owner(owner) {}

bool TBackupRun::Run() {
  bool ok = true;
  if (const auto folder = m_media.Folder(); folder && IsDataDirectory(*folder)) ok = false;
  while (ok && !m_list.empty()) ok = CopyNext() == Step::kCopied;
  if (ok) {
    platform::MessageBoxRequest request{kHintCaption,
                                        kBackupDoneText,
                                        platform::BoxIcon::Exclamation,
                                        platform::BoxButtons::Ok,
                                        m_owner,
                                        true};
    platform::ShowMessageBox(request);
  } else {
    platform::ShowMessageBox(kBackupFailedText, kHintCaption, platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, m_owner);
  }
  return ok;
}

TBackupRun::Step TBackupRun::CopyNext() {
  for (;;) {
    // A usable medium: its size readable and some space free.
    const std::optional<MediumSpace> space = m_media.Space();
    if (!space) {
      if (!m_questions.NoMedia(MediaMode::kWrite, m_media.DriveText())) return Step::kFailed;
      continue;
    }
    const std::optional<std::filesystem::path> folder = m_media.Folder();
    if (!folder) {
      if (!m_questions.NoMedia(MediaMode::kWrite, m_media.DriveText())) return Step::kFailed;
      continue;
    }
    if (IsDataDirectory(*folder)) return Step::kFailed;
    std::size_t chosen = m_list.size();
    if (space->free > 0) {
      for (std::size_t i = 0; i < m_list.size(); ++i) {
        // An unreadable file counts as fitting: its copy then fails and says so.
        if (m_list[i].sizeKB < 0 || static_cast<std::uint64_t>(m_list[i].sizeKB) <= space->free) {
          chosen = i;
          break;
        }
      }
    }
    if (chosen == m_list.size()) {
      // Nothing fits (or the medium is full): the next medium. A list of folders that
      // has none left ends the run here, so it never waits without end.
      if (!m_questions.NextMedia(MediaMode::kWrite, m_media.DriveText())) return Step::kFailed;
      if (!m_media.Advance()) return Step::kFailed;
      ++m_medium;
      continue;
    }
    const BackupEntry& entry = m_list[chosen];
    const std::filesystem::path target = *folder / entry.name;
    m_questions.Copying(entry.name);
    const CopyResult result = CopyWholeFile(entry.path, target, m_questions);
    if (!result) {
      if (result.failure != CopyFailure::kCancelled) {
        platform::MessageBoxRequest request{kHintCaption,
                                            TargetWriteErrorText(result.error),
                                            platform::BoxIcon::Exclamation,
                                            platform::BoxButtons::Ok,
                                            m_owner,
                                            true};
        platform::ShowMessageBox(request);
      }
      return Step::kFailed;
    }
    m_placed.push_back(BackupPlacement{entry.name, target, m_medium});
    m_questions.Copied(entry.name, target);
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(chosen));
    return Step::kCopied;
  }
}

}  // namespace safety

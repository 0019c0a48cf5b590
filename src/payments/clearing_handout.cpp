#include "payments/clearing_handout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/beep.h"
#include "payments/clearing_cover_sheet.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_messages.h"
#include "payments/printer_context.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/window_messages.h"

namespace payments {

ClearingRunState& ClearingState() {
  static ClearingRunState state;
  return state;
}

char PreselectedDrive(bool existsA, bool existsB, char lastDrive) {
  if (existsA && (lastDrive == 'A' || !existsB)) return 'A';
  if (existsB && (lastDrive == 'B' || !existsA)) return 'B';
  if (existsA && existsB) return 'A';
  return 0;
}

std::optional<char> ChooseDrive(platform::WindowHandle parent) {
  ClearingRunState& state = ClearingState();
  DriveChoiceData data;
  data.existsA = platform::DriveExists('A');
  data.existsB = platform::DriveExists('B');
  data.selected = PreselectedDrive(data.existsA, data.existsB, state.lastDrive);
  if (data.selected == 0) {
    ShowClearingMessage(kMsgNoDrive, parent);
    return std::nullopt;
  }
  platform::DialogRequest request;
  request.resource = kDriveDialogResource;
  request.caption = state.caption;
  request.owner = parent;
  request.data = &data;
  if (platform::RunDialog(request) != platform::IDOK) return std::nullopt;
  if (!((data.selected == 'A' && data.existsA) || (data.selected == 'B' && data.existsB)))
    return std::nullopt;
  state.lastDrive = data.selected;
  return data.selected;
}

int TestDiskette(char drive) {
  const std::optional<platform::DriveSpace> space = platform::DriveSpaceOf(drive);
  if (!space || space->total == 0) return kMsgNoDiskette;
  if (space->free != space->total) return kMsgDisketteNotEmpty;
  return 0;
}

bool CopyToDiskette(char drive, std::string_view bytes) {
  const std::optional<std::filesystem::path> folder = platform::DriveFolder(drive);
  if (!folder) return false;
  const std::filesystem::path target = *folder / kDisketteFileName;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // The user takes the diskette out once we say it is written: it must be on the medium.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    std::error_code error;
    std::filesystem::remove(target, error);
  }
  return ok;
}

bool HandOutClearing(platform::WindowHandle parent, std::string_view suffix, std::string_view dtaus,
                     const std::vector<std::string>& coverSheet, TPrinterContext& printer) {
  ClearingRunState& state = ClearingState();
  state.caption = std::string(kDriveCaptionPrefix) + std::string(suffix);
  for (;;) {
    state.cancelled = false;
    const std::optional<char> drive = ChooseDrive(parent);
    if (!drive) {
      state.cancelled = true;
      return false;
    }
    if (const int problem = TestDiskette(*drive); problem != 0) {
      ShowClearingMessage(static_cast<ClearingMessage>(problem), parent);
      continue;
    }
    if (!CopyToDiskette(*drive, dtaus)) {
      ShowClearingMessage(kMsgDisketteUnwritable, parent);
      continue;
    }
    break;
  }
  if (!PrintCoverSheet(printer, parent, coverSheet, platform::Today())) {
    if (printer.LastFailure() != PrintFailure::kAborted &&
        printer.LastFailure() != PrintFailure::kNotStarted)
      ShowClearingMessage(kMsgNoPrinter, parent);
    return false;
  }
  return true;
}

bool HandOutClearingFile(platform::WindowHandle parent, std::string_view suffix,
                         TPrinterContext& printer) {
  const std::optional<std::string> dtaus = ReadClearingFile(suffix);
  if (!dtaus) {
    ShowClearingMessage(kMsgDisketteUnwritable, parent);
    return false;
  }
  const std::optional<std::string> cover = ReadCoverSheetFile(suffix);
  if (!cover) {
    ShowClearingMessage(kMsgNoCoverSheet, parent);
    return false;
  }
  return HandOutClearing(parent, suffix, *dtaus, CoverSheetLinesOf(*cover), printer);
}

}  // namespace payments

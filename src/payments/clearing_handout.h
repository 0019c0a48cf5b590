#pragma once

// Handing a DTAUS file out: the drive dialog "LaufwerkWählen", the test that the diskette
// is empty, the copy as "dtaus1" and the printed cover sheet. A drive is a folder mapped
// in win.ini [Drives] (platform/drives.h); the diskette is empty when the folder is.
//
// Answers of the steps (messages 421-425, 420) are shown here; the drive dialog comes
// again after 422, 423 and 424 until the copy works or the user cancels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_layer.h"
#include "platform/responder.h"

namespace payments {

class TPrinterContext;

inline constexpr const char* kDriveDialogResource = "LaufwerkWählen";
inline constexpr const char* kDriveCaptionPrefix = "Clearing - Datei: CL";

// What the drive dialog shows and answers: which of A: and B: exist (a missing one has
// its button greyed) and the drive chosen ('A' or 'B'; 0 none).
class DriveChoiceData : public platform::DialogData {
public:
  bool existsA = false;
  bool existsB = false;
  char selected = 0;
};

// Kept between runs while the program runs: the drive last chosen, the dialog's caption
// and whether the last drive dialog was cancelled.
struct ClearingRunState {
  char lastDrive = 'A';
  std::string caption;
  bool cancelled = false;
};
ClearingRunState& ClearingState();

// The preselection of the dialog for the drives that exist and the last choice.
char PreselectedDrive(bool existsA, bool existsB, char lastDrive);
// Runs the drive dialog; nothing on Cancel (or when no drive exists: message 421).
std::optional<char> ChooseDrive(platform::WindowHandle parent);

// 0 when the diskette in `drive` is empty, else the message: 422 (no diskette), 423.
int TestDiskette(char drive);
// Writes `bytes` as "dtaus1" on the diskette; false when that failed (nothing left of it).
bool CopyToDiskette(char drive, std::string_view bytes);

// The hand-out of the file with `suffix`: drive dialog (caption "Clearing - Datei: CL" +
// suffix), test and copy until both succeed, then the cover sheet. True when the
// diskette was written and the cover sheet printed; a Cancel sets ClearingState().cancelled.
bool HandOutClearing(platform::WindowHandle parent, std::string_view suffix, std::string_view dtaus,
                     const std::vector<std::string>& coverSheet, TPrinterContext& printer);
// The same for a finished file of the clearing directory (the file list's "schreiben"):
// a missing CL file gives 424, a missing BG file 425, before a drive is asked for.
bool HandOutClearingFile(platform::WindowHandle parent, std::string_view suffix,
                         TPrinterContext& printer);

}  // namespace payments

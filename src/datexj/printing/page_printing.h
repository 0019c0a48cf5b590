#pragma once

// Printing the Datex-J page on screen: its 24 rows of 40 characters as text on the
// printer (command 202) or into a text file (203), and the placement of the page's
// picture on the printer page (201). The rows come from the terminal with the characters
// it cannot print replaced by the print set-up's two replacement characters.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datexj/configuration_rules.h"
#include "platform/message_layer.h"

namespace payments {
class TPrinterContext;
}  // namespace payments

namespace datexj {

inline constexpr int kPageRows = 24;
inline constexpr int kPageColumns = 40;
inline constexpr const char* kPrintFailureText =
    "Sie haben keinen Drucker ausgewählt, oder der Zugriff auf den Drucker ist fehlgeschlagen.";
inline constexpr const char* kPrintFailureCaption = "DruckFehler !";
inline constexpr const char* kPageFileCaption = "Aktuelle Datex-J Seite drucken in Textdatei";
inline constexpr const char* kOverwriteQuestion = "Die gewählte Datei wird überschrieben";

// Row `row` (1-24) from column 1, 40 characters, replaced for printing.
using PrintRowReader = std::function<std::string(int row)>;

std::vector<std::string> PageRowsForPrint(const PrintRowReader& read);

// Prints row r at character cell column 20, line r + 5, in the normal font. False when
// the job could not begin: then the message (task-modal) and nothing printed.
bool PrintPageAsText(payments::TPrinterContext& printer, platform::WindowHandle parent,
                     const std::vector<std::string>& rows);

// The rows as lines ending in CR LF. The file is replaced whole (written beside it,
// renamed over it), so a failure leaves the old file or none; false then.
bool SavePageAsText(const std::filesystem::path& file, const std::vector<std::string>& rows);

// Command 203: asks for the file (`choose`, nothing for Cancel) until the user takes a new
// file or confirms "Die gewählte Datei wird überschrieben" (caption "Hinweis", OK and
// Cancel; Cancel asks for the file again), then saves the rows. A file that cannot be
// written: a message saying the old file is unchanged. False when nothing was saved.
using PageFileChooser = std::function<std::optional<std::filesystem::path>()>;
bool SavePageToChosenFile(platform::WindowHandle parent, const PageFileChooser& choose,
                          const std::vector<std::string>& rows);

// What the printer offers for the picture.
struct PrinterArea {
  int width = 0, height = 0;  // device units
  int dpiX = 0, dpiY = 0;
  double pxPerMmX = 0, pxPerMmY = 0;
  double offsetMmX = 0, offsetMmY = 0;  // the unprintable offset of the driver
};

// The picture's source size and where it goes on the printer page.
struct PagePlacement {
  int sourceWidth = 0, sourceHeight = 0;  // cut at the right or bottom when too large
  int left = 0, top = 0;                  // device units, never negative
  int width = 0, height = 0;              // the stretched size
};

// `pictureWidth` x `pictureHeight`: the page inside the terminal's borders (pixels).
// FitMode 1 fits the page width (both scales alike), 2 the whole page (each its own),
// 3 the set-up's scales, any other 1:1; a picture that does not fit is cut, never
// distorted beyond its mode.
PagePlacement PlacePagePicture(const DxJPrintSetup& setup, int pictureWidth, int pictureHeight,
                               const PrinterArea& area);

}  // namespace datexj

#pragma once

// The printout "Kategorienverzeichnis drucken": every line of the tree list in list order,
// as expanded on the screen, inside a print job of the printer context (the printers and
// the built-in PDF printer alike). Measures in millimetres of the printable area:
//
//   left start 5, indentation 5 a level; line height 4; the first line 12 below the top
//   of every page; a new page when a line would start less than 24 above the bottom
//   each page  bold font, the page header (owner's name and address), normal font
//   each line  the connector lines as on the screen (columns 5 mm apart), the icon
//              "KatCPrtMaps_<column>" on a colour printer, else "KatPrtMaps_<column>"
//              (columns as in "KatMaps", category_line_painter.h), 4 x 4 mm, the name
//              after it

#include <string>

#include "categories/category_node_list.h"
#include "platform/message_layer.h"

namespace payments {
class TPrinterContext;
}

namespace categories {

inline constexpr const char* kDirectoryPrintout = "Das Kategorienverzeichnis";

// The name of the printed icon of `node`.
std::string PrintedIconName(const CategoryNode& node, bool colour);

// Prints the lines into the open job of `printer`; false when a page could not be sent
// or the user cancelled (the job is then over).
bool PrintCategories(payments::TPrinterContext& printer, const CategoryNodeList& nodes);

// The whole job: BeginPrintJob over `parent` with the page frame, the lines, EndPrintJob.
// False when the job did not come out (printer.LastFailure() says why).
bool PrintCategoryDirectory(payments::TPrinterContext& printer, const CategoryNodeList& nodes,
                            platform::WindowHandle parent);

}  // namespace categories

#include "datexj/printing/page_printing.h"

#include <algorithm>
#include <cmath>

#include "datexj/list_file_io.h"
#include "payments/printer_context.h"
#include "platform/responder.h"

namespace datexj {

std::vector<std::string> PageRowsForPrint(const PrintRowReader& read) {
  std::vector<std::string> rows;
  rows.reserve(kPageRows);
  for (int r = 1; r <= kPageRows; ++r) rows.push_back(read(r));
  return rows;
}

bool PrintPageAsText(payments::TPrinterContext& printer, platform::WindowHandle parent,
                     const std::vector<std::string>& rows) {
  if (!printer.BeginPrintJob(parent, false)) {
    platform::MessageBoxRequest box;
    box.caption = kPrintFailureCaption;
    box.text = kPrintFailureText;
    box.icon = platform::BoxIcon::Exclamation;
    box.owner = parent;
    box.taskModal = true;
    platform::ShowMessageBox(box);
    return false;
  }
  printer.SelectNormalFont();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    printer.PrintAtCell(20, static_cast<int>(r) + 6, rows[r]);
  }
  return printer.EndPrintJob();
}

bool SavePageAsText(const std::filesystem::path& file, const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& row : rows) {
    bytes.insert(bytes.end(), row.begin(), row.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return ReplaceFile(file, bytes);
}

bool SavePageToChosenFile(platform::WindowHandle parent, const PageFileChooser& choose,
                          const std::vector<std::string>& rows) {
  for (;;) {
    const std::optional<std::filesystem::path> file = choose();
    if (!file) return false;
    std::error_code ec;
    if (std::filesystem::exists(*file, ec) &&
        platform::ShowMessageBox(kOverwriteQuestion, "Hinweis", platform::BoxIcon::Exclamation,
                                 platform::BoxButtons::OkCancel, parent) != platform::IDOK) {
      continue;
    }
    if (SavePageAsText(*file, rows)) return true;
    platform::ShowMessageBox("Die Datei " + file->filename().string() +
                                 " lässt sich nicht schreiben; eine vorhandene Datei ist "
                                 "unverändert.",
                             "DruckFehler !", platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, parent);
    return false;
  }
}

PagePlacement PlacePagePicture(const DxJPrintSetup& setup, int pictureWidth, int pictureHeight,
                               const PrinterArea& area) {
  PagePlacement p;
  p.left = std::max(0, static_cast<int>(std::lround(setup.MarginLeftRight / 25.4 * area.dpiX -
                                                    area.offsetMmX * area.pxPerMmX)));
  p.top = std::max(0, static_cast<int>(std::lround(setup.MarginTopBottom / 25.4 * area.dpiY -
                                                   area.offsetMmY * area.pxPerMmY)));
  const int availW = std::max(0, area.width - 2 * p.left);
  const int availH = std::max(0, area.height - 2 * p.top);
  int w = std::max(0, pictureWidth);
  int h = std::max(0, pictureHeight);
  double sx = 1;
  double sy = 1;
  switch (setup.FitMode) {
    case 1:
      sx = sy = w > 0 ? static_cast<double>(availW) / w : 1;
      break;
    case 2:
      sx = w > 0 ? static_cast<double>(availW) / w : 1;
      sy = h > 0 ? static_cast<double>(availH) / h : 1;
      break;
    case 3:
      sx = setup.ScaleWidth;
      sy = setup.ScaleHeight;
      break;
    default:
      break;
  }
  if (sx > 0 && std::lround(w * sx) > availW) w = static_cast<int>(std::lround(availW / sx));
  if (sy > 0 && std::lround(h * sy) > availH) h = static_cast<int>(std::lround(availH / sy));
  p.sourceWidth = w;
  p.sourceHeight = h;
  p.width = static_cast<int>(std::lround(w * sx));
  p.height = static_cast<int>(std::lround(h * sy));
  return p;
}

}  // namespace datexj

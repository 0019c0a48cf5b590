#include "analysis/chart_print.h"

#include <cmath>

#include "analysis/scaled_draw_context.h"
#include "payments/printer_context.h"

namespace analysis {

// Tries the full page width first. At equal resolutions a 600 x 400 client on a 2400 x 1200 page
// would need a height of 1600, so the height becomes 1200 and the width 1800.
platform::Size PrintedSize(platform::Size client, int pageWidth, int pageHeight, int dpiX,
                           int dpiY) {
  if (client.width <= 0 || client.height <= 0 || dpiX <= 0 || dpiY <= 0) return {};
  // Dots per pixel across and down differ on printers whose dots are not square.
  const double correction = static_cast<double>(dpiY) / dpiX;
  double width = pageWidth;
  double height = client.height * (static_cast<double>(pageWidth) / client.width) * correction;
  if (height > pageHeight) {
    height = pageHeight;
    width = client.width * (static_cast<double>(pageHeight) / client.height) / correction;
  }
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

ChartPrintResult PrintChart(const TChartPicture& picture, platform::Size client,
                            std::string_view caption, payments::TPrinterContext& printer,
                            platform::WindowHandle parent) {
  if (!printer.BeginPrintJob(parent, true)) return ChartPrintResult::kNotStarted;
  printer.SetPrintTitle(caption);
  // The page frame takes the foot of the page; the picture stays above it.
  const int frameTop = payments::Rounded(printer.BottomLimit() - 3 * printer.PxPerMmY());
  const platform::Size target =
      PrintedSize(client, printer.Width(), frameTop, printer.DpiX(), printer.DpiY());
  if (platform::DrawContext* dc = printer.Dc(); dc != nullptr && target.width > 0) {
    ScaledDrawContext scaled(*dc, static_cast<double>(target.width) / client.width,
                             static_cast<double>(target.height) / client.height);
    // Labels the layout puts near the edge must not run into the page frame below.
    scaled.SetClip(platform::Rect{0, 0, client.width, client.height});
    picture.Paint(scaled, client);
    scaled.SetClip(std::nullopt);
  }
  return printer.EndPrintJob() ? ChartPrintResult::kPrinted : ChartPrintResult::kFailed;
}

}  // namespace analysis

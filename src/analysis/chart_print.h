#pragma once

// A chart on one printer page: the window's picture at its client size, stretched to the
// page width (or, when that would be too tall, to the page height) with the printer's
// aspect correction, and the page frame under it. The frame carries the window's caption
// ("Tortendiagramm"): the chart's own title stands in the picture, and a title of 60
// characters and more would run into the frame's page number.

#include <string_view>

#include "analysis/chart_picture.h"
#include "platform/message_layer.h"

namespace payments {
class TPrinterContext;
}

namespace analysis {

enum class ChartPrintResult { kPrinted, kNotStarted, kFailed };

// The size on the page, in device units, of a picture of `client` pixels: the page width
// and the height that keeps the picture's proportions (times the printer's vertical to
// horizontal dot ratio); when that exceeds `pageHeight`, that height and the width that
// keeps them.
platform::Size PrintedSize(platform::Size client, int pageWidth, int pageHeight, int dpiX,
                           int dpiY);

ChartPrintResult PrintChart(const TChartPicture& picture, platform::Size client,
                            std::string_view caption, payments::TPrinterContext& printer,
                            platform::WindowHandle parent);

}  // namespace analysis

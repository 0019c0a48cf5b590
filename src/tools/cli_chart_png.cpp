#include "tools/cli_chart_png.h"

#include "tools/cli_drawing.h"

namespace tools {

bool WriteChartPng(const analysis::TChartPicture& picture, platform::Size size,
                   const std::filesystem::path& file) {
  return CliDrawing().WriteChartPng(picture, size, file);
}

}  // namespace tools

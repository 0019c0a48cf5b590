#pragma once

// The picture of a chart window as a PNG file: painted with the Qt painter drawing
// context on an image of `size` pixels (in the drawing library, cli_drawing.h).

#include <filesystem>

#include "analysis/chart_picture.h"

namespace tools {

bool WriteChartPng(const analysis::TChartPicture& picture, platform::Size size,
                   const std::filesystem::path& file);

}  // namespace tools

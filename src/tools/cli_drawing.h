#pragma once

// The window libraries' half of kassiopa-cli: everything a command needs that paints
// (Qt's application, the PDF printer, PNG pictures) lives in the drawing library
// (libkassiopa-cli-drawing.so beside the program), which the program loads with dlopen
// the first time such a command asks for it. The headless commands therefore never map
// Qt's Gui, Widgets, PrintSupport and Svg nor what those pull in (X11, EGL, fonts).
//
// The library takes the program's own copies of the headless code (the program exports
// its symbols): the printer system it makes is installed with the program's
// payments::SetPrinterSystem, and it reads the program's Today.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/chart_picture.h"
#include "payments/printer_system.h"
#include "platform/draw_context.h"

namespace tools {

// The run-time error of a drawing command whose library cannot be loaded.
inline constexpr int kRuntimeDrawingUnavailable = 220;

// Answers the PDF file a print job writes, given the suggested one.
using CliPdfFileChooser =
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)>;

class TCliDrawing {
public:
  virtual ~TCliDrawing() = default;

  // Starts the process's one Qt application when none runs (on the offscreen platform
  // unless QT_QPA_PLATFORM names another); true when this call started it.
  virtual bool StartApplication() = 0;
  // Ends the application StartApplication started.
  virtual void EndApplication() = 0;

  // The printer system with only the PDF printer; each job goes to the file `chooser`
  // answers. The application must run.
  virtual std::unique_ptr<payments::TPrinterSystem> MakePdfPrinters(CliPdfFileChooser chooser) = 0;
  // The name of that PDF printer, for ChoosePrinter.
  virtual payments::PrinterName PdfPrinter() const = 0;

  // The chart's picture painted on a white image of `size` pixels, written as a PNG file
  // (a ".part" file first, every write checked).
  virtual bool WriteChartPng(const analysis::TChartPicture& picture, platform::Size size,
                             const std::filesystem::path& file) = 0;
  // An image of width x height pixels painted by `paint`, which gets the QPainter as
  // void* (the form a plug-in's paint entry takes), saved as a PNG file.
  virtual bool WritePaintedPng(int width, int height,
                               const std::function<void(void* painter)>& paint,
                               const std::filesystem::path& file) = 0;
};

// The drawing library's object, loaded on the first call. When the library cannot be
// loaded, a run-time error kRuntimeDrawingUnavailable with a German cause (RunGuarded
// ends the command with it; the loading itself changes nothing).
TCliDrawing& CliDrawing();

}  // namespace tools

// The library's one entry point, looked up by this name with dlsym.
extern "C" tools::TCliDrawing* KassiopaCliDrawing();

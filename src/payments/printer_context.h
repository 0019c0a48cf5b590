#pragma once

// TPrinterContext: the program's one printer context. It holds the chosen printer, runs
// one print job at a time with an abort dialog, offers the three job fonts and converts
// millimetres and character cells to device units; it draws the optional page frame
// (page number, title, date and time) at the end of each page and the page header with
// the owner's name and address. Every printout goes through it:
//
//   payments::TPrinterContext& printer = payments::Printer();
//   if (!printer.BeginPrintJob(parent, true)) return;   // beeped; caller tells why
//   printer.SetPrintTitle("Kontoauszug vom:");
//   printer.PrintAtMm(20, 30, "Text");                  // paper position in mm
//   if (!printer.NewPage()) { printer.EndPrintJob(); return; }   // cancelled or failed
//   ...
//   printer.EndPrintJob();                              // ends (and frames) the last page
//
// Device units: the origin is the top left corner of the printable area; PrintAtMm and
// its siblings take positions on the paper and subtract the printing offset. All text
// output happens only while a job is started (JobStarted); otherwise it does nothing.
//
// Rounding of "rounded" values is to the nearest integer, halves away from zero.

#include <memory>
#include <string>
#include <string_view>

#include "base/date.h"
#include "payments/abort_dialog.h"
#include "payments/printer_device.h"
#include "payments/printer_system.h"
#include "platform/draw_context.h"
#include "platform/message_layer.h"

namespace payments {

// The document name the printer is given for every job.
inline constexpr std::string_view kDocumentName = "RALO - Kassiopa Ausdruck...";
// The face of the three fonts; fontconfig finds the metric-compatible Liberation Mono.
inline constexpr std::string_view kPrinterFace = "Courier New";
inline constexpr std::size_t kNameCapacity = 80;
inline constexpr std::size_t kTitleCapacity = 254;

// Why the last BeginPrintJob, NewPage or EndPrintJob failed.
enum class PrintFailure {
  kNone,
  kNotUsable,     // no printer chosen, or it cannot be reached
  kJobOpen,       // a second BeginPrintJob while a job is open
  kNoDevice,      // the device context could not be made
  kNotStarted,    // the document could not be started (e.g. no PDF file chosen)
  kAborted,       // the user pressed Cancel in the abort dialog
  kOutputFailed,  // a page or the document could not be sent
};

class TPrinterContext {
public:
  TPrinterContext() = default;
  ~TPrinterContext();
  TPrinterContext(const TPrinterContext&) = delete;
  TPrinterContext& operator=(const TPrinterContext&) = delete;

  // --- The chosen printer ---------------------------------------------------------------

  // At program start: the profile entry "device" of section "windows" (‹name›,‹driver›,
  // ‹port›), or the printer system's default printer when the profile has none. Usable
  // tells whether a device context can be made for it. A malformed entry (without two
  // commas) or an empty one leaves the names empty and Usable false. Answers Usable.
  bool LoadDefaultPrinter();
  // Makes `printer` the chosen one; Usable := a device context can be made. Answers
  // Usable.
  bool ChoosePrinter(const PrinterName& printer);
  const PrinterName& Chosen() const { return m_printer; }
  const std::string& DeviceName() const { return m_printer.device; }
  const std::string& DriverName() const { return m_printer.driver; }
  const std::string& PortName() const { return m_printer.port; }
  bool Usable() const { return m_usable; }

  // --- The job ----------------------------------------------------------------------------

  // Beeps and answers false when a job is open or the printer is not usable. Otherwise
  // makes the device context, reads its capabilities, makes the fonts (NormalFont
  // selected), opens the abort dialog over `parent` and starts the document.
  bool BeginPrintJob(platform::WindowHandle parent, bool withPageFrame);
  void SetPrintTitle(std::string_view title);  // cut to 254 characters
  // Ends the current page (framed when the job has a page frame). False when no job is
  // started, the user cancelled, or the page could not be sent; the job is then over
  // (JobStarted false) and the caller calls EndPrintJob.
  bool NewPage();
  // Ends and frames the last page and the document; releases the device and the abort
  // dialog. False when the last page or the document failed or the job was cancelled.
  bool EndPrintJob();

  // --- Fonts ------------------------------------------------------------------------------

  // Each selects its font and recomputes LineHeight, CharWidth, LinesPerPage and
  // CharsPerLine. Nothing while no device context exists.
  void SelectNormalFont();
  void SelectLargeFont();
  void SelectBoldFont();

  // --- Coordinates and output -----------------------------------------------------------

  int MmToDeviceX(double mm) const;
  int MmToDeviceY(double mm) const;
  // Text at (column * CharWidth, line * LineHeight).
  void PrintAtCell(int column, int line, std::string_view text);
  // Text at the paper position (x, y) in millimetres.
  void PrintAtMm(double x, double y, std::string_view text);
  // Text word-wrapped into the box of width x height millimetres at the paper position.
  void PrintInBoxMm(double x, double y, double width, double height, std::string_view text);
  // The number in German notation (decimal comma, thousands points when asked).
  void PrintNumberAtMm(double x, double y, double value, int decimals, bool thousands);
  // The date as TT.MM.JJJJ.
  void PrintDateAtMm(double x, double y, const base::TDate& date);
  // The owner's name at the left and address at the right edge of the first line, cut to
  // fit the page, and a rule under them across the page.
  void PrintPageHeader();

  // Device-unit output for the printouts that lay out their own pages; guarded like the
  // rest. TextRightAt ends the text at `right`.
  void TextAt(int x, int y, std::string_view text);
  void TextRightAt(int right, int y, std::string_view text);
  void LineAt(platform::Point from, platform::Point to);

  // --- What the printouts read ------------------------------------------------------------

  // The drawing context of the page; nullptr while no device context exists.
  platform::DrawContext* Dc();
  bool JobStarted() const { return m_jobStarted; }
  bool Aborted() const { return m_aborted; }
  bool WithPageFrame() const { return m_withPageFrame; }
  int PageNumber() const { return m_pageNumber; }
  const std::string& Title() const { return m_title; }
  int WidthMm() const { return m_caps.widthMm; }
  int HeightMm() const { return m_caps.heightMm; }
  int Width() const { return m_caps.width; }
  int Height() const { return m_caps.height; }
  int DpiX() const { return m_caps.dpiX; }
  int DpiY() const { return m_caps.dpiY; }
  double PxPerMmX() const { return m_pxPerMmX; }
  double PxPerMmY() const { return m_pxPerMmY; }
  double OffsetMmX() const { return m_offsetMmX; }
  double OffsetMmY() const { return m_offsetMmY; }
  bool Colour() const { return m_caps.colour; }
  int BottomLimit() const { return m_bottomLimit; }
  int LineHeight() const { return m_lineHeight; }
  int CharWidth() const { return m_charWidth; }
  int LinesPerPage() const { return m_linesPerPage; }
  int CharsPerLine() const { return m_charsPerLine; }
  PrintFailure LastFailure() const { return m_failure; }

  // The three fonts of a job, for a cell height of `cellHeight` device units.
  static platform::Font NormalFont(int cellHeight);
  static platform::Font LargeFont(int cellHeight);
  static platform::Font BoldFont(int cellHeight);

private:
  // Frames and sends the current page; the next one begins unless it is the last.
  bool FinishPage(bool lastPage);
  void SelectFont(const platform::Font& font);
  void DrawPageFrame();
  bool Fail(PrintFailure failure);
  platform::Point PaperToDevice(double x, double y) const;

  PrinterName m_printer;
  bool m_usable = false;
  std::unique_ptr<TPrinterDevice> m_device;  // Dc: set while a job is open
  std::unique_ptr<TAbortDialog> m_abortDialog;
  bool m_jobStarted = false;
  bool m_aborted = false;
  bool m_withPageFrame = false;
  int m_pageNumber = 1;
  std::string m_title;
  DeviceCaps m_caps;
  double m_pxPerMmX = 0.0;
  double m_pxPerMmY = 0.0;
  double m_offsetMmX = 0.0;
  double m_offsetMmY = 0.0;
  int m_bottomLimit = 0;
  int m_cellHeight = 0;
  int m_lineHeight = 0;
  int m_charWidth = 0;
  int m_linesPerPage = 0;
  int m_charsPerLine = 0;
  PrintFailure m_failure = PrintFailure::kNone;
};

// The program's printer context.
TPrinterContext& Printer();

// Splits a "[windows] device" value ‹name›,‹driver›,‹port› at its first two commas;
// nullopt-like empty names when it has fewer than two.
PrinterName ParseDeviceEntry(std::string_view entry);
std::string DeviceEntryText(const PrinterName& printer);

// Rounded half away from zero, as the printer arithmetic rounds.
int Rounded(double value);

}  // namespace payments

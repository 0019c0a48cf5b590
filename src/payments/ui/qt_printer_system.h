#pragma once

// The printers of the desktop (Qt's printer list, i.e. CUPS) and the built-in printer
// "PDF-Datei", as the printer context's printer system. A desktop printer is listed as
// ‹name› with the value "CUPS,CUPS:" and the PDF printer as "PDF,FILE:", so the dialog shows
// "‹name› an CUPS:" and "PDF-Datei an FILE:", and "[windows] device" keeps the choice as
// "‹name›,CUPS,CUPS:". The PDF printer is always listed and is the default when the
// desktop has no printer.
//
// The PDF printer: A4 at 600 dpi with 5 mm unprintable margins (or the page set-up the
// user chose with button 701). A job asks for the file through the file chooser (default:
// "Kassiopa-<JJJJ-MM-TT>-<n>.pdf" in the data directory, n the first free number); the
// pages are written to "<file>.part" and renamed only when the document ends, so a
// cancelled or failed job leaves no half-written PDF.

#include <QPageLayout>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payments/printer_system.h"

namespace paymentsui {

inline constexpr const char* kPdfPrinterName = "PDF-Datei";
inline constexpr const char* kPdfDriver = "PDF";
inline constexpr const char* kPdfPort = "FILE:";
inline constexpr const char* kDesktopDriver = "CUPS";
inline constexpr const char* kDesktopPort = "CUPS:";
inline constexpr int kPdfDpi = 600;

// Answers the PDF file to write, given the suggested one; nullopt when the user chose none.
using PdfFileChooser =
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)>;

class TQtPrinterSystem : public payments::TPrinterSystem {
public:
  // `desktop`: list the desktop's printers too (the program); false lists only the PDF
  // printer (the command line, tests).
  explicit TQtPrinterSystem(bool desktop = true);

  std::vector<payments::DeviceEntry> Devices() const override;
  std::string DefaultDevice() const override;
  std::unique_ptr<payments::TPrinterDevice> CreateDevice(
      const payments::PrinterName& printer) override;
  void SetupDevice(const payments::PrinterName& printer, platform::WindowHandle owner) override;

  void SetPdfFileChooser(PdfFileChooser chooser) { m_chooser = std::move(chooser); }

private:
  bool m_desktop;
  PdfFileChooser m_chooser;
  std::map<std::string, QPageLayout> m_layouts;  // the page set-up chosen per printer
};

// "Kassiopa-<JJJJ-MM-TT>-<n>.pdf" in `folder` with the first n from 1 on that is free.
std::filesystem::path SuggestedPdfFile(const std::filesystem::path& folder);

// The chooser of the program: a save-file dialog over the frame.
std::optional<std::filesystem::path> AskPdfFile(const std::filesystem::path& suggested);

}  // namespace paymentsui

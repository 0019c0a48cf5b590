#include "tools/cli_pdf_printer.h"

#include <string>

#include "payments/printer_context.h"
#include "tools/cli_drawing.h"

namespace tools {

TCliPdfPrinter::TCliPdfPrinter(const std::filesystem::path& file) {
  // The PDF printer draws with Qt's fonts; one application for the process, left running
  // until the exit.
  TCliDrawing& drawing = CliDrawing();
  drawing.StartApplication();
  m_printers = drawing.MakePdfPrinters([file, jobs = 0](const std::filesystem::path&) mutable {
    if (++jobs == 1) return file;
    std::filesystem::path next = file;
    next.replace_filename(file.stem().string() + "-" + std::to_string(jobs) +
                          file.extension().string());
    return next;
  });
  m_previous = payments::SetPrinterSystem(m_printers.get());
  payments::Printer().ChoosePrinter(drawing.PdfPrinter());
}

TCliPdfPrinter::~TCliPdfPrinter() {
  payments::SetPrinterSystem(m_previous);
}

}  // namespace tools

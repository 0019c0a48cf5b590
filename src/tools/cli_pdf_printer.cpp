#include "tools/cli_pdf_printer.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>

#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"

namespace tools {

TCliPdfPrinter::TCliPdfPrinter(const std::filesystem::path& file) {
  // The PDF printer draws with Qt's fonts; one application for the process.
  if (QGuiApplication::instance() == nullptr) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char qtName[] = "kassiopa-cli";
    static char* qtArgv[] = {qtName, nullptr};
    static QGuiApplication application(qtArgc, qtArgv);
  }
  m_printers = std::make_unique<paymentsui::TQtPrinterSystem>(false);
  m_printers->SetPdfFileChooser([file, jobs = 0](const std::filesystem::path&) mutable {
    if (++jobs == 1) return file;
    std::filesystem::path next = file;
    next.replace_filename(file.stem().string() + "-" + std::to_string(jobs) +
                          file.extension().string());
    return next;
  });
  m_previous = payments::SetPrinterSystem(m_printers.get());
  payments::Printer().ChoosePrinter(
      {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
}

TCliPdfPrinter::~TCliPdfPrinter() {
  payments::SetPrinterSystem(m_previous);
}

}  // namespace tools

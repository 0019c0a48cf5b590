#pragma once

// The built-in PDF printer as kassiopa-cli's printing commands use it: Qt's offscreen
// platform (no screen needed), the Qt printer system with the PDF printer chosen, and
// the first job written to the file given on the command line; a later job of the same
// command (the cover sheet after the transfer forms) goes beside it as "<name>-2.pdf",
// "<name>-3.pdf", ..., so no job overwrites another. Installed for the lifetime of the
// object; the previous printer system comes back afterwards. The printer and Qt's
// application come from the drawing library (cli_drawing.h), loaded here.

#include <filesystem>
#include <memory>

namespace payments {
class TPrinterSystem;
}  // namespace payments

namespace tools {

class TCliPdfPrinter {
public:
  explicit TCliPdfPrinter(const std::filesystem::path& file);
  ~TCliPdfPrinter();
  TCliPdfPrinter(const TCliPdfPrinter&) = delete;
  TCliPdfPrinter& operator=(const TCliPdfPrinter&) = delete;

private:
  std::unique_ptr<payments::TPrinterSystem> m_printers;
  payments::TPrinterSystem* m_previous = nullptr;
};

}  // namespace tools

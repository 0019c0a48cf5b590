#include "payments/ui/qt_printer_system.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "base/data_dir.h"
#include "base/finished_file.h"
#include "base/no_follow_file.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/responder.h"
#include "qtplatform/painter_draw_context.h"
#include "qtplatform/window_base.h"

namespace paymentsui {
namespace {

QString ToQ(const std::string& text) {
  return QString::fromStdString(text);
}

QPageLayout PdfLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                     QPageLayout::Millimeter);
}

// One document on a QPrinter. The painter is begun by StartDoc; every page is drawn
// through a PainterDrawContext on it.
class TQPrinterDevice : public payments::TPrinterDevice {
public:
  TQPrinterDevice(std::unique_ptr<QPrinter> printer, PdfFileChooser chooser)
      : m_printer(std::move(printer)), m_chooser(std::move(chooser)) {}
  ~TQPrinterDevice() override {
    if (m_open) AbortDoc();
  }

  payments::DeviceCaps Caps() const override {
    payments::DeviceCaps caps;
    caps.width = m_printer->width();
    caps.height = m_printer->height();
    caps.widthMm = m_printer->widthMM();
    caps.heightMm = m_printer->heightMM();
    caps.dpiX = m_printer->logicalDpiX();
    caps.dpiY = m_printer->logicalDpiY();
    const QRect paint = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    caps.offsetX = paint.left();
    caps.offsetY = paint.top();
    caps.colour = m_printer->colorMode() == QPrinter::Color;
    return caps;
  }

  platform::DrawContext& Dc() override { return *m_dc; }

  bool StartDoc(std::string_view name) override {
    m_printer->setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (IsPdf()) {
      const std::optional<std::filesystem::path> file =
          m_chooser ? m_chooser(SuggestedPdfFile(base::DataDirectory())) : std::nullopt;
      if (!file) return false;
      m_file = *file;
      m_part = base::PartFileOf(m_file);
      m_printer->setOutputFileName(QString::fromStdString(m_part.string()));
    }
    // The printer opens its file by name and would follow a link: the part file is made
    // anew here first (a link or an old part in its place removed, not followed), and
    // the printer then writes into that plain file.
    bool partMade = true;
    if (IsPdf()) {
      ::unlink(m_part.c_str());
      const int fd = base::OpenNoFollow(m_part, O_WRONLY | O_CREAT | O_EXCL);
      partMade = fd >= 0;
      if (partMade) ::close(fd);
    }
    if (!partMade || !m_painter.begin(m_printer.get())) {
      if (IsPdf()) {
        platform::ShowMessageBox("Die Datei " + m_file.string() + " kann nicht geschrieben werden.",
                                 "Fehler", platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                                 platform::kFocusWindow);
      }
      RemovePart();
      return false;
    }
    m_open = true;
    m_dc = std::make_unique<qtplatform::PainterDrawContext>(m_painter);
    return true;
  }

  bool EndPage(bool lastPage) override {
    // The last page ends with the document: a newPage here would add an empty one.
    // QPrinter answers false when the page cannot be begun (a full disk, a spooler that
    // went away).
    if (lastPage) return m_printer->printerState() != QPrinter::Error;
    return m_printer->newPage() && m_printer->printerState() != QPrinter::Error;
  }

  bool EndDoc() override {
    m_dc.reset();
    m_open = false;
    const bool ended = m_painter.end() && m_printer->printerState() != QPrinter::Error;
    if (!IsPdf()) return ended;
    // Qt's PDF writer does not report a write that failed on a full disk: the file is
    // taken only when its trailer is there, so a good old file is never replaced by a cut one.
    if (!ended) {
      RemovePart();
      return false;
    }
    return base::FinishPartFile(m_part, m_file, base::IsCompletePdf);
  }

  void AbortDoc() override {
    m_dc.reset();
    m_open = false;
    m_printer->abort();
    if (m_painter.isActive()) m_painter.end();
    RemovePart();
  }

private:
  bool IsPdf() const { return m_printer->outputFormat() == QPrinter::PdfFormat; }
  void RemovePart() {
    if (m_part.empty()) return;
    std::error_code error;
    std::filesystem::remove(m_part, error);
  }

  std::unique_ptr<QPrinter> m_printer;
  PdfFileChooser m_chooser;
  QPainter m_painter;
  std::unique_ptr<qtplatform::PainterDrawContext> m_dc;
  std::filesystem::path m_file;
  std::filesystem::path m_part;
  bool m_open = false;
};

}  // namespace

std::filesystem::path SuggestedPdfFile(const std::filesystem::path& folder) {
  const base::TDate today = platform::Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
  for (int n = 1;; ++n) {
    std::filesystem::path candidate =
        folder / ("Kassiopa-" + std::string(date) + "-" + std::to_string(n) + ".pdf");
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

std::optional<std::filesystem::path> AskPdfFile(const std::filesystem::path& suggested) {
  QWidget* frame = qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
  const QString file = QFileDialog::getSaveFileName(
      frame, QStringLiteral("Ausdruck als PDF-Datei speichern"),
      QString::fromStdString(suggested.string()), QStringLiteral("PDF-Dateien (*.pdf)"));
  if (file.isEmpty()) return std::nullopt;
  return std::filesystem::path(file.toStdString());
}

TQtPrinterSystem::TQtPrinterSystem(bool desktop) : m_desktop(desktop), m_chooser(&AskPdfFile) {}

std::vector<payments::DeviceEntry> TQtPrinterSystem::Devices() const {
  std::vector<payments::DeviceEntry> devices;
  const std::string desktopValue = std::string(kDesktopDriver) + "," + kDesktopPort;
  if (m_desktop) {
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      devices.push_back({info.printerName().toStdString(), desktopValue});
    }
  }
  devices.push_back({kPdfPrinterName, std::string(kPdfDriver) + "," + kPdfPort});
  return devices;
}

std::string TQtPrinterSystem::DefaultDevice() const {
  if (m_desktop) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
      return info.printerName().toStdString() + "," + kDesktopDriver + "," + kDesktopPort;
    }
  }
  return std::string(kPdfPrinterName) + "," + kPdfDriver + "," + kPdfPort;
}

std::unique_ptr<payments::TPrinterDevice> TQtPrinterSystem::CreateDevice(
    const payments::PrinterName& printer) {
  std::unique_ptr<QPrinter> qprinter;
  if (printer.device == kPdfPrinterName && printer.driver == kPdfDriver) {
    qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setResolution(kPdfDpi);
    qprinter->setPageLayout(PdfLayout());
  } else if (m_desktop && printer.driver == kDesktopDriver) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQ(printer.device));
    if (info.isNull()) return nullptr;
    qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!qprinter->isValid()) return nullptr;
  } else {
    return nullptr;
  }
  if (auto it = m_layouts.find(printer.device); it != m_layouts.end()) {
    qprinter->setPageLayout(it->second);
  }
  return std::make_unique<TQPrinterDevice>(std::move(qprinter), m_chooser);
}

void TQtPrinterSystem::SetupDevice(const payments::PrinterName& printer,
                                   platform::WindowHandle owner) {
  QPrinter qprinter(QPrinter::HighResolution);
  if (printer.device == kPdfPrinterName) {
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setResolution(kPdfDpi);
    qprinter.setPageLayout(PdfLayout());
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQ(printer.device));
    if (info.isNull()) return;
    qprinter.setPrinterName(info.printerName());
  }
  if (auto it = m_layouts.find(printer.device); it != m_layouts.end()) {
    qprinter.setPageLayout(it->second);
  }
  QPageSetupDialog dialog(&qprinter, qtplatform::TWindowBase::WidgetOf(owner));
  if (dialog.exec() == QDialog::Accepted) m_layouts[printer.device] = qprinter.pageLayout();
}

}  // namespace paymentsui

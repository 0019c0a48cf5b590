// libkassiopa-cli-drawing.so: the painting half of kassiopa-cli (tools/cli_drawing.h),
// the one part of the program that links Qt's window libraries. Built from the Qt
// implementations of the printer system and the drawing context; the headless code it
// calls is the program's own (the program exports its symbols, the library links none).

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>
#include <system_error>

#include "base/finished_file.h"
#include "payments/ui/qt_printer_system.h"
#include "qtplatform/painter_draw_context.h"
#include "tools/cli_drawing.h"

namespace tools {
namespace {

// QGuiApplication keeps references to its argument count and vector for its lifetime.
int g_argc = 1;
char g_name[] = "kassiopa-cli";
char* g_argv[] = {g_name, nullptr};

class TCliDrawingLibrary final : public TCliDrawing {
public:
  bool StartApplication() override {
    // Qt's fonts and painting need an application, a screen they do not.
    if (QGuiApplication::instance() != nullptr) return false;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    m_application = std::make_unique<QGuiApplication>(g_argc, g_argv);
    return true;
  }

  void EndApplication() override { m_application.reset(); }

  std::unique_ptr<payments::TPrinterSystem> MakePdfPrinters(CliPdfFileChooser chooser) override {
    auto printers = std::make_unique<paymentsui::TQtPrinterSystem>(false);
    printers->SetPdfFileChooser(std::move(chooser));
    return printers;
  }

  payments::PrinterName PdfPrinter() const override {
    return {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort};
  }

  bool WriteChartPng(const analysis::TChartPicture& picture, platform::Size size,
                     const std::filesystem::path& file) override {
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      qtplatform::PainterDrawContext dc(painter);
      picture.Paint(dc, size);
    }
    // Encoded in memory and written with every write checked: QImage::save does not
    // notice a write that failed on a full disk. The ".part" file takes the name only
    // when whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    const std::filesystem::path part = base::PartFileOf(file);
    const auto byteCount = static_cast<std::size_t>(bytes.size());
    if (!base::WriteWholeFile(part, bytes.constData(), byteCount)) {
      std::error_code error;
      std::filesystem::remove(part, error);
      return false;
    }
    return base::FinishPartFile(part, file, [byteCount](const std::filesystem::path& written) {
      std::error_code error;
      return std::filesystem::file_size(written, error) == byteCount && !error;
    });
  }

  bool WritePaintedPng(int width, int height, const std::function<void(void* painter)>& paint,
                       const std::filesystem::path& file) override {
    QImage image(width, height, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      paint(&painter);
    }
    return image.save(QString::fromStdString(file.string()), "PNG");
  }

private:
  std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace
}  // namespace tools

extern "C" __attribute__((visibility("default"))) tools::TCliDrawing* KassiopaCliDrawing() {
  // Never destroyed: an application still running at the exit (the PDF printer's) would
  // be ended after Qt's own globals, which it needs and which were made after this
  // object, are gone. The process ends it.
  static tools::TCliDrawingLibrary* const drawing = new tools::TCliDrawingLibrary;
  return drawing;
}

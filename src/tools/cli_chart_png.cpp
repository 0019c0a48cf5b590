#include "tools/cli_chart_png.h"

#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

#include "base/finished_file.h"
#include "qtplatform/painter_draw_context.h"

namespace tools {

bool WriteChartPng(const analysis::TChartPicture& picture, platform::Size size,
                   const std::filesystem::path& file) {
  QImage image(size.width, size.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    qtplatform::PainterDrawContext dc(painter);
    picture.Paint(dc, size);
  }
  // Encoded in memory and written with every write checked: QImage::save does not notice
  // a write that failed on a full disk. The ".part" file takes the name only when whole.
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

}  // namespace tools

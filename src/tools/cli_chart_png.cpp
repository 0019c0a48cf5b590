#include "tools/cli_chart_png.h"

#include <QImage>
#include <QPainter>
#include <QString>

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
  return image.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace tools

#include "qtplatform/pictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace qtplatform {
namespace {

QString ResourcePath(std::string_view name) {
  return QStringLiteral(":/pictures/") +
         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
         QStringLiteral(".svg");
}

QString FilePath(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

bool HasPicture(std::string_view name) {
  return QFile::exists(ResourcePath(name));
}

bool RenderPicture(QPainter& painter, const QRectF& target, std::string_view name) {
  if (HasPicture(name)) {
    QSvgRenderer renderer(ResourcePath(name));
    if (!renderer.isValid()) return false;
    renderer.render(&painter, target);
    return true;
  }
  const QString path = FilePath(name);
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return false;
    renderer.render(&painter, target);
    return true;
  }
  // A damaged or foreign file gives a null image, which is not drawn.
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  painter.drawImage(target, image);
  return true;
}

QPixmap PicturePixmap(std::string_view name, QSize size) {
  QSize pixels = size;
  if (!pixels.isValid() || pixels.isEmpty()) {
    if (HasPicture(name)) {
      pixels = QSvgRenderer(ResourcePath(name)).defaultSize();
    } else {
      pixels = QImageReader(FilePath(name)).size();
    }
  }
  if (!pixels.isValid() || pixels.isEmpty()) return QPixmap();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    if (!RenderPicture(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), name)) return QPixmap();
  }
  return QPixmap::fromImage(image);
}

}  // namespace qtplatform

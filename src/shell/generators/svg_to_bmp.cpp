// Renders an SVG picture into a Windows bitmap file (24-bit BMP), so the delivered
// pictures such as "Logo.BMP" are made from text sources at build time:
//
//   kassiopa_svg_to_bmp <picture.svg> <picture.bmp> <width> <height>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: kassiopa_svg_to_bmp <picture.svg> <picture.bmp> <width> <height>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
    std::fprintf(stderr, "kassiopa_svg_to_bmp: bad size %s x %s\n", argv[3], argv[4]);
    return 2;
  }
  QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
  if (!renderer.isValid()) {
    std::fprintf(stderr, "kassiopa_svg_to_bmp: %s is no readable SVG picture\n", argv[1]);
    return 1;
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, width, height));
  painter.end();
  if (!image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "BMP")) {
    std::fprintf(stderr, "kassiopa_svg_to_bmp: %s cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}

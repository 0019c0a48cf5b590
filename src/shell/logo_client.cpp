/*
 * Keeps the logo as read in m_logo and a copy scaled to the viewport in m_stretched, which serves
 * as the MDI background brush. Loading and resizing both end in Stretch.
 */
#include "shell/logo_client.h"

#include <QImageReader>
#include <QResizeEvent>

#include "base/data_dir.h"

namespace shell {

TLogoClient::TLogoClient(QWidget* parent) : QMdiArea(parent) {
  setObjectName(QStringLiteral("logoClient"));
  ReloadLogo();
}

void TLogoClient::ReloadLogo() {
  // Cleared first, so a file that has disappeared leaves no old logo behind.
  m_logo = QImage();
  if (const std::optional<std::filesystem::path> path = base::ResolveDataFile(kFileName)) {
    QImageReader reader(QString::fromStdString(path->string()));
    // A damaged or foreign file gives a null image: the area stays plain.
    m_logo = reader.read();
  }
  Stretch();
}

void TLogoClient::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  Stretch();
}

void TLogoClient::Stretch() {
  const QSize area = viewport() != nullptr ? viewport()->size() : size();
  // Without a picture or an area to fill, the scaled copy is dropped and the palette's dark brush
  // is used.
  if (m_logo.isNull() || area.isEmpty()) {
    m_stretched = QPixmap();
    setBackground(palette().brush(QPalette::Dark));
    return;
  }
  const QSize target(area.width() + 10, area.height());
  if (m_stretched.size() == target) return;
  m_stretched =
      QPixmap::fromImage(m_logo.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  setBackground(QBrush(m_stretched));
}

}  // namespace shell

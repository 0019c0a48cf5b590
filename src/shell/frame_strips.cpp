#include "shell/frame_strips_p.h"

#include <QMouseEvent>
#include <QPainter>

#include "qtplatform/painter_draw_context.h"
#include "qtplatform/pictures.h"
#include "shell/shell_pictures.h"
#include "shell/status_line_painter.h"
#include "shell/toolbar_frame.h"
#include "shell/toolbar_painter.h"

namespace shell {

TStatusStrip::TStatusStrip(TStatusFrame* frame) : QWidget(frame), m_frame(frame) {
  setObjectName(QStringLiteral("statusLine"));
  setFixedHeight(TStatusLine::kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusStrip::paintEvent(QPaintEvent*) {
  if (m_frame->StatusLine().IsBlocked()) return;
  QPainter painter(this);
  qtplatform::PainterDrawContext dc(painter);
  PaintStatusLine(dc, m_frame->StatusLine(), width());
}

TToolbarStrip::TToolbarStrip(TToolbarFrame* frame) : QWidget(frame), m_frame(frame) {
  setObjectName(QStringLiteral("toolbar"));
  setFixedHeight(TToolbar::kHeight);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TToolbarStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qtplatform::PainterDrawContext dc(painter);
  PaintToolbar(dc, m_frame->Toolbar(), width(),
               [](int id) { return qtplatform::HasPicture(ShellPictureName(id)); });
}

void TToolbarStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  m_frame->ToolbarMouseDown(p.x(), p.y());
}

void TToolbarStrip::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  m_frame->ToolbarMouseMove(p.x(), p.y(), (event->buttons() & Qt::LeftButton) != 0);
}

void TToolbarStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  m_frame->ToolbarMouseUp(p.x(), p.y());
}

void TToolbarStrip::leaveEvent(QEvent* event) {
  m_frame->ToolbarMouseLeft();
  QWidget::leaveEvent(event);
}

}  // namespace shell

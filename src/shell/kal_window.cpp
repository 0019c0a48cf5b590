/*
 * Connects the calendar's state to the screen and to the date field. Mouse and key input become
 * calls on m_state, and the KalChange they answer goes through Changed, which repaints and writes
 * the date. Qt positions are first shifted by the border, so hit testing and painting use the same
 * coordinates.
 */
#include "shell/kal_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "qtplatform/painter_draw_context.h"
#include "shell/date_field.h"
#include "shell/kal_geometry.h"
#include "shell/kal_painter.h"

namespace shell {

TKalWindow::TKalWindow(TDateField* field, const base::TDate& date)
    : QWidget(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_field(field),
      m_state(TKalState::For(date)) {
  setObjectName(QStringLiteral("kalWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kKalWidth, kKalHeight);
  // The same grey as the painter's face colour: day cells draw only edges and transparent text, so
  // this fill is what shows between them.
  QPalette light = palette();
  light.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(light);
  setAutoFillBackground(true);
}

void TKalWindow::WriteDate() {
  m_field->SetDate(m_state.Date());
}

void TKalWindow::Changed(KalChange change) {
  if (change == KalChange::None) return;
  update();
  WriteDate();
}

void TKalWindow::Key(KalKey key) {
  Changed(m_state.ApplyKey(key));
}

void TKalWindow::MouseDown(int x, int y) {
  bool inside = false;
  const int day = KalDayAt(x, y, m_state.firstWeekday, &inside);
  if (inside) {
    if (day < 1 || day > m_state.daysOfMonth) return;  // an empty cell
    // Clicking the day already selected moves by 0 and yields None, so nothing is written, yet the
    // focus still goes back to the field.
    Changed(m_state.MoveBy(day - m_state.day));
    // The focus goes back to the edit: the button loses it and the calendar closes
    // with this day.
    m_field->setFocus(Qt::MouseFocusReason);
    return;
  }
  // A press only marks the arrow; the month turns in MouseUp if the mark is still set.
  if (kKalLeftArrow.Contains(x, y)) {
    m_state.leftPressed = true;
    update();
  } else if (kKalRightArrow.Contains(x, y)) {
    m_state.rightPressed = true;
    update();
  }
}

// Leaving the arrow cancels the press for good: coming back with the button held does not set the
// flag again, since only MouseDown does.
void TKalWindow::MouseMove(int x, int y) {
  if (m_state.leftPressed && !kKalLeftArrow.Contains(x, y)) {
    m_state.leftPressed = false;
    update();
  }
  if (m_state.rightPressed && !kKalRightArrow.Contains(x, y)) {
    m_state.rightPressed = false;
    update();
  }
}

void TKalWindow::MouseUp(int x, int y) {
  // A release outside the arrow counts as having left it, even without a move between.
  MouseMove(x, y);
  if (m_state.leftPressed) {
    m_state.leftPressed = false;
    // ChangeMonth answers Month in every case, so Changed also repaints the released arrow and no
    // separate update is needed.
    Changed(m_state.ChangeMonth(-1, m_state.day));
  } else if (m_state.rightPressed) {
    m_state.rightPressed = false;
    Changed(m_state.ChangeMonth(+1, m_state.day));
  }
}

void TKalWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(0, 0, 0));
  // A one-pixel outline reaches one pixel beyond the given width and height, hence the - 1.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.translate(kBorder, kBorder);
  qtplatform::PainterDrawContext dc(painter);
  PaintKal(dc, m_state);
}

void TKalWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint() - QPoint(kBorder, kBorder);
  MouseDown(p.x(), p.y());
}

void TKalWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint() - QPoint(kBorder, kBorder);
  MouseMove(p.x(), p.y());
}

void TKalWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint() - QPoint(kBorder, kBorder);
  MouseUp(p.x(), p.y());
}

}  // namespace shell

/*
 * Shows one chart picture in a window and turns clicks and menu items into drill requests or a
 * printed page. Painting, hit testing and printing share m_picture and pass the window's current
 * size, so a click is matched against the layout on screen. A drill is only posted: DoubleClickAt
 * leaves the key in m_info, and the receiver finds the window again through FromHandle.
 * OpenChartWindow builds the window and puts it into the frame's MDI area if there is one.
 */
#include "analysis/ui/chart_window.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "analysis/chart_kind_info.h"
#include "analysis/chart_print.h"
#include "base/beep.h"
#include "payments/printer_context.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "qtplatform/painter_draw_context.h"
#include "qtplatform/pictures.h"
#include "shell/status_frame.h"

namespace analysis::ui {

// m_tables is the first of the class's own members, so the tables are acquired before the picture
// is built and released after it is destroyed.
TChartWindow::TChartWindow(const ChartContent& content, QWidget* parent)
    : QWidget(parent),
      TWindowBase(this),
      m_tables(CurrentChartSources()),
      m_caption(content.caption),
      m_picture(content.kind, content.decimals, content.unit) {
  // Qt deletes the window once it is closed, so it must be made with new, and a plain pointer to
  // it must not be kept beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(m_caption));
  const std::string icon(KindInfo(content.kind).icon);
  setWindowIcon(QIcon(qtplatform::PicturePixmap(icon, QSize(32, 32))));
  setFocusPolicy(Qt::StrongFocus);
  m_picture.SetData(content);
  m_printButton = new QPushButton(this);
  m_printButton->setObjectName(QStringLiteral("id%1").arg(kIdPrintButton));
  m_printButton->setGeometry(9, 8, 45, 23);
  m_printButton->setIcon(QIcon(qtplatform::PicturePixmap("ChartPrint", QSize(45, 23))));
  m_printButton->setIconSize(QSize(41, 19));
  m_printButton->setDefault(true);
  m_printButton->setToolTip(QString::fromUtf8(kPrintMenuText));
  connect(m_printButton, &QPushButton::clicked, this, [this] { Command(kIdPrintButton); });
  const platform::Size size = KindInfo(content.kind).initialSize;
  resize(size.width, size.height);
}

TChartWindow::~TChartWindow() = default;

std::int32_t TChartWindow::HelpContext() const {
  return KindInfo(m_picture.Kind()).helpContext;
}

// Only the picture's data changes; caption, title and icon stay as the constructor set them.
void TChartWindow::Refill(const ChartContent& content) {
  m_picture.SetData(content);
  update();
}

void TChartWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qtplatform::PainterDrawContext dc(painter);
  m_picture.Paint(dc, {width(), height()});
}

void TChartWindow::focusInEvent(QFocusEvent* event) {
  // The help context follows the focus, so with charts of several kinds open the one focused last
  // decides it.
  platform::SetCurrentHelpContext(HelpContext());
  QWidget::focusInEvent(event);
}

bool TChartWindow::DoubleClickAt(QPoint at) {
  if (shell::TStatusFrame::HelpMode()) return false;
  const ChartHit hit = m_picture.HitTest({at.x(), at.y()}, {width(), height()});
  if (hit.kind == ChartHit::Kind::kNothing) return false;
  const ChartItems& items = m_picture.Items();
  const bool up = hit.kind == ChartHit::Kind::kLevelAbove;
  // The corner mark has no item of its own, so the first item's key stands in. Items() must
  // therefore not be empty when HitTest reports the mark.
  m_info.Key = items[up ? 0 : static_cast<std::size_t>(hit.item)].Key;
  base::Beep();
  const platform::WindowHandle frame = platform::FrameWindow();
  // Posted, so the mouse event is finished before the frame reacts. The key is stored first
  // because the message carries only the handle, and the window may be closed before it arrives.
  return platform::PostMessage(frame, up ? platform::WM_CHARTDRILLUP : platform::WM_CHARTDRILLDOWN,
                               0, static_cast<platform::LParam>(Handle()));
}

void TChartWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DoubleClickAt(event->position().toPoint());
  QWidget::mouseDoubleClickEvent(event);
}

bool TChartWindow::Command(int id) {
  if (id == kIdPrintButton || id == kIdPrintMenuItem) {
    Print();
    return true;
  }
  return TWindowBase::Command(id);
}

void TChartWindow::Print() {
  // Inside the MDI area the parent is the subwindow, and that is what has to be maximised; a
  // window without a parent maximises itself.
  QWidget* shown = parentWidget() != nullptr ? parentWidget() : this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(shown)) {
    sub->showMaximized();
  } else {
    shown->showMaximized();
  }
  // The window at its new size, painted before the page is drawn from the same picture.
  QApplication::processEvents();
  repaint();
  // Width and height are read only now, so the printer gets the enlarged size and not the one
  // before maximising.
  PrintChart(m_picture, {width(), height()}, m_caption, payments::Printer(), Handle());
}

TChartWindow* TChartWindow::FromHandle(platform::WindowHandle handle) {
  // The cast checks the class as well, so a handle of some other kind of window also gives
  // nullptr.
  return qobject_cast<TChartWindow*>(TWindowBase::WidgetOf(handle));
}

// The parent handle is not used: the place is found through FrameWindow(). The returned window
// belongs to Qt and goes away when it is closed.
TChartWindow* OpenChartWindow(platform::WindowHandle, const ChartContent& content) {
  auto* window = new TChartWindow(content);
  const platform::Size size = KindInfo(content.kind).initialSize;
  auto* frame = dynamic_cast<shell::TStatusFrame*>(
      qtplatform::TWindowBase::WidgetOf(platform::FrameWindow()));
  QMdiArea* area = frame != nullptr ? frame->Client() : nullptr;
  // Without a frame or its client area the chart stands alone, at the size its constructor gave
  // it.
  if (area == nullptr) {
    window->show();
    return window;
  }
  QMdiSubWindow* sub = area->addSubWindow(window);
  // Closing the subwindow deletes it, and the chart window goes with it as its child.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(QString::fromStdString(content.caption));
  sub->setWindowIcon(window->windowIcon());
  // This size includes the subwindow's title and border, so the picture gets a little less room.
  sub->resize(size.width, size.height);
  // The system menu: a separator and "Drucken", which prints like the print button.
  if (QMenu* menu = sub->systemMenu()) {
    menu->addSeparator();
    QAction* print = menu->addAction(QString::fromUtf8(kPrintMenuText));
    // With the window as context object, Qt drops the connection when the window is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(print, &QAction::triggered, window,
                     [window] { window->Command(kIdPrintMenuItem); });
  }
  sub->show();
  window->setFocus();
  return window;
}

}  // namespace analysis::ui

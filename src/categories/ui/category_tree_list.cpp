/*
 * Backs a QListWidget with the category node list: the constructor loads the nodes, the delegate
 * paints row i from node i, and Toggle changes the nodes and then refills the widget. Rows and
 * nodes must therefore agree by number when the view paints. Painting reports back through
 * NoteDrawn, which records the selected line and the widest width drawn. With dragging enabled, an
 * event filter follows the left mouse button and posts a category dropped outside the list as a
 * message.
 */
#include "categories/ui/category_tree_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "categories/category_line_painter.h"
#include "categories/tree_file.h"
#include "categories/ui/category_line_delegate_p.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/drag_source.h"
#include "qtplatform/painter_draw_context.h"
#include "qtplatform/window_base.h"

namespace categories::ui {

TCategoryLineDelegate::TCategoryLineDelegate(TCategoryTreeList& tree)
    : QStyledItemDelegate(tree.List()), m_tree(tree) {}

void TCategoryLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const CategoryNode* node = m_tree.Nodes().ItemAt(index.row());
  if (node == nullptr) return;
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const bool focused = (option.state & QStyle::State_HasFocus) != 0;
  const QRect r = option.rect;
  int width = 0;
  {
    qtplatform::PainterDrawContext dc(*painter);
    width = DrawCategoryLine(dc, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                             *node, selected, focused);
  }
  m_tree.NoteDrawn(index.row(), width, selected);
}

QSize TCategoryLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  const CategoryNode* node = m_tree.Nodes().ItemAt(index.row());
  if (node == nullptr) return QStyledItemDelegate::sizeHint(option, index);
  // Measured in the font the line is drawn in, not the list's own (option.font): a
  // narrower guess would clip long names.
  const QFontMetrics metrics(qtplatform::ToQFont(CategoryLineFont()));
  return {CategoryLineWidth(*node, metrics.horizontalAdvance(QString::fromStdString(node->Name))),
          kLineHeight};
}

TCategoryTreeList::TCategoryTreeList(QListWidget* list, CategoryChoice* choice, bool dragEnabled)
    : m_list(list), m_choice(choice), m_dragEnabled(dragEnabled) {
  platform::WaitCursor wait;
  m_source = std::make_unique<TKatCategorySource>(CurrentKatTable());
  m_nodes = LoadCategoryTree(*m_source);
  m_delegate = new TCategoryLineDelegate(*this);
  m_list->setItemDelegate(m_delegate);
  m_list->setUniformItemSizes(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The view sets the range from its item sizes whenever it lays them out; the widest line
  // drawn stays reachable all the same.
  connect(m_list->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { ApplyExtent(); });
  // A scroll area's mouse events arrive at its viewport, so the filter for dragging sits there and
  // not on the list itself.
  m_list->viewport()->installEventFilter(this);
  // Selected follows the selection itself as well as the drawing: a window closed before
  // it painted still saves the line the user chose.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing the widget reports row -1; the test keeps that from overwriting the line remembered
    // for the next session.
    if (row >= 0 && row < m_nodes->Count()) m_nodes->SetSelected(row);
  });
}

TCategoryTreeList::~TCategoryTreeList() {
  // The list may outlive this object: its items must no longer be drawn from our nodes.
  m_list->setItemDelegate(new QStyledItemDelegate(m_list));
  // Its parent is the list, so without this delete it would live on with a reference to a
  // destroyed tree. The replacement is set first, so the view is not left pointing at a deleted
  // delegate.
  delete m_delegate;
  m_list->clear();
  // Saving comes after the clear, which leaves Selected alone, and before the nodes are freed.
  SaveCategoryTreeIfKept(*m_nodes);
  m_nodes.reset();
  m_source.reset();
}

// Rebuilds all rows from the nodes, so it has to run after each change to the node list. Updates
// are off meanwhile, which avoids painting a half-filled list; a `select` outside the rows selects
// nothing.
void TCategoryTreeList::Refill(int select) {
  m_list->setUpdatesEnabled(false);
  m_list->clear();
  QStringList names;
  names.reserve(m_nodes->Count());
  for (int i = 0; i < m_nodes->Count(); ++i) {
    names.push_back(QString::fromStdString(m_nodes->ItemAt(i)->Name));
  }
  m_list->addItems(names);
  if (select >= 0 && select < m_list->count()) m_list->setCurrentRow(select);
  m_list->setUpdatesEnabled(true);
}

int TCategoryTreeList::Current() const {
  return m_list->currentRow();
}

void TCategoryTreeList::Toggle(int line) {
  if (line < 0 || line >= m_nodes->Count()) return;
  m_nodes->Toggle(line, *m_source);
  // Sons are inserted or removed behind the line only, so the same number still names the toggled
  // category and can be selected again.
  Refill(line);
}

bool TCategoryTreeList::CopyLine(int line, CategoryChoice& choice) const {
  const CategoryNode* node = m_nodes->ItemAt(line);
  if (node == nullptr) return false;
  choice.Name = node->Name;
  choice.Index = node->Index;
  choice.Sons = node->Sons;
  return true;
}

void TCategoryTreeList::ScrollToTop(int line) {
  if (QListWidgetItem* item = m_list->item(line)) {
    m_list->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
}

void TCategoryTreeList::NoteDrawn(int line, int width, bool selected) {
  if (selected) m_nodes->SetSelected(line);
  // The extent only grows: a narrower line drawn later, or a collapsed branch, does not shrink it.
  if (width <= m_extent) return;
  m_extent = width;
  ApplyExtent();
}

void TCategoryTreeList::ApplyExtent() {
  QScrollBar* bar = m_list->horizontalScrollBar();
  // A widest line of 500 pixels in a viewport of 300 needs a maximum of 200; a line that fits
  // needs 0.
  const int needed = std::max(0, m_extent - m_list->viewport()->width());
  // The range is only ever raised here. setRange emits rangeChanged, which calls this method
  // again, but by then the maximum equals `needed` and the recursion ends.
  if (bar->maximum() < needed) bar->setRange(bar->minimum(), needed);
}

bool TCategoryTreeList::eventFilter(QObject* watched, QEvent* event) {
  if (!m_dragEnabled || watched != m_list->viewport()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return QObject::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  const platform::Point at{global.x(), global.y()};
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    const int line = m_list->indexAt(mouse->position().toPoint()).row();
    // With the mouse grabbed, the viewport goes on receiving moves and the release after the
    // pointer has left it.
    if (line >= 0 && m_drag.Press(at, line)) m_list->viewport()->grabMouse();
  } else if (type == QEvent::MouseMove && m_drag.Active() && (mouse->buttons() & Qt::LeftButton)) {
    const bool wasReal = m_drag.Real();
    // Override cursors form a stack, so one is pushed only at the move that turns the press into a
    // real drag, not at each later move.
    if (m_drag.Move(at) && !wasReal) {
      QApplication::setOverrideCursor(qtplatform::DragSource::DragCursor(2));
    }
  } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
             m_drag.Active()) {
    m_drag.Move(at);
    const bool real = m_drag.Real();
    const std::optional<platform::LParam> line = m_drag.Release();
    m_list->viewport()->releaseMouse();
    if (real) QApplication::restoreOverrideCursor();
    QWidget* under = QApplication::widgetAt(global);
    // The widget under the pointer is usually the viewport or a scroll bar, hence the ancestor
    // test. A release there is no drop, so an ordinary click on a line posts nothing.
    const bool overList = under != nullptr && (under == m_list || m_list->isAncestorOf(under));
    if (line && !overList && m_choice != nullptr && CopyLine(static_cast<int>(*line), *m_choice)) {
      const platform::WindowHandle target = qtplatform::TWindowBase::HandleOf(under);
      const platform::WindowHandle parent = qtplatform::TWindowBase::HandleOf(m_list);
      if (target != platform::kNoWindow && parent != platform::kNoWindow) {
        // The message carries the target window and a pointer to the choice, not a copy, so the
        // buffer has to stay alive and unchanged until the receiver has read it.
        platform::PostMessage(parent, platform::WM_CATEGORYCHOSEN, target,
                              reinterpret_cast<platform::LParam>(m_choice));
      }
    }
  }
  // The base filter answers false, so the list still gets these mouse events and selects lines as
  // usual.
  return QObject::eventFilter(watched, event);
}

}  // namespace categories::ui

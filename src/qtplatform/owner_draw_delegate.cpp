#include "qtplatform/owner_draw_delegate_p.h"

#include <QPainter>

#include "qtplatform/painter_draw_context.h"

namespace qtplatform {

OwnerDrawDelegate::OwnerDrawDelegate(OwnerDraw draw, int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_draw(std::move(draw)), m_itemHeight(itemHeight) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  OwnerDrawItem item;
  item.index = index.row();
  item.data = static_cast<std::intptr_t>(index.data(kItemDataRole).toLongLong());
  item.text = index.data(Qt::DisplayRole).toString().toStdString();
  item.selected = (option.state & QStyle::State_Selected) != 0;
  item.focused = (option.state & QStyle::State_HasFocus) != 0;
  const QRect r = option.rect;
  PainterDrawContext dc(*painter);
  m_draw(dc, platform::Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, item);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(m_itemHeight);
  return size;
}

}  // namespace qtplatform

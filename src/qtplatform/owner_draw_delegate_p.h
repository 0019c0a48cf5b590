#pragma once

// The item delegate behind TDialog::SetOwnerDraw: hands each item's rectangle and state
// to the dialog's drawing function through a PainterDrawContext.

#include <QStyledItemDelegate>

#include "qtplatform/dialog.h"

namespace qtplatform {

class OwnerDrawDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  OwnerDrawDelegate(OwnerDraw draw, int itemHeight, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  OwnerDraw m_draw;
  int m_itemHeight;
};

// Item data of list and combo items lives in this role.
inline constexpr int kItemDataRole = Qt::UserRole + 1;

}  // namespace qtplatform

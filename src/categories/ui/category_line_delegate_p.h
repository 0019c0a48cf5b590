/*
 * Declares the item delegate through which the list view paints and measures its rows. It keeps a
 * reference to the tree, so it must not be used after the tree is gone.
 */
#pragma once

// Draws the items of a TCategoryTreeList through DrawCategoryLine.

#include <QStyledItemDelegate>

namespace categories::ui {

class TCategoryTreeList;

class TCategoryLineDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit TCategoryLineDelegate(TCategoryTreeList& tree);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  TCategoryTreeList& m_tree;
};

}  // namespace categories::ui

#pragma once

// The category tree list on a QListWidget: one item per node of the window's own copy of
// Tree.Dat, drawn by DrawCategoryLine (icons "KatMaps_<column>_<row>"). Made, it shows
// the wait cursor, acquires KAT and loads Tree.Dat (a new list with the expanded root
// when there is none or it cannot be trusted); destroyed, it saves the list to Tree.Dat
// when "Kategorienverzeichnis festhalten" is on and releases KAT.
//
// With drag enabled, a left press on a line and a move of more than 10 pixels drags it:
// released over another program window, the list copies the line into the choice
// buffer and posts WM_CATEGORYCHOSEN to its parent window with wParam = the window under
// the mouse and lParam = the buffer. Released over the list itself, the drag just ends.

#include <QObject>

#include <memory>

#include "categories/category_choice.h"
#include "categories/category_node_list.h"
#include "categories/category_source.h"
#include "platform/drag_tracker.h"
#include "platform/message_layer.h"

class QListWidget;
class QStyledItemDelegate;

namespace categories::ui {

class TCategoryTreeList : public QObject {
  Q_OBJECT

public:
  // `list` (not owned; it must outlive this object) shows the lines; `choice` (not owned)
  // is the drag's buffer. The window that shows the list owns this object.
  TCategoryTreeList(QListWidget* list, CategoryChoice* choice, bool dragEnabled);
  ~TCategoryTreeList() override;

  CategoryNodeList& Nodes() const { return *m_nodes; }
  TCategorySource& Source() const { return *m_source; }
  QListWidget* List() const { return m_list; }

  // Refills the list box with all nodes and selects line `select` (-1: none).
  void Refill(int select);
  // The current line of the list box, -1 for none.
  int Current() const;
  // Collapses the line when expanded, else expands it; refills and keeps the line
  // selected.
  void Toggle(int line);
  // Name, Index and Sons of the line into `choice`; false for no line.
  bool CopyLine(int line, CategoryChoice& choice) const;
  // Makes `line` the top line of the list.
  void ScrollToTop(int line);

  // The widest line drawn so far, in pixels: the list's horizontal scroll range reaches
  // at least this far.
  int Extent() const { return m_extent; }
  void NoteDrawn(int line, int width, bool selected);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Widens the horizontal scroll range to the extent when the view's own is shorter.
  void ApplyExtent();

  QListWidget* m_list;
  QStyledItemDelegate* m_delegate = nullptr;
  CategoryChoice* m_choice;
  bool m_dragEnabled;
  std::unique_ptr<TKatCategorySource> m_source;
  std::unique_ptr<CategoryNodeList> m_nodes;
  platform::DragTracker m_drag;
  int m_extent = 0;
};

}  // namespace categories::ui

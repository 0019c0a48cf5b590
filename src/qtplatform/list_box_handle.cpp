#include "qtplatform/list_box_handle.h"

#include <QListWidget>

namespace qtplatform {

ListBoxHandle::ListBoxHandle(QListWidget* list)
    : m_list(list), m_handle(platform::RegisterWindow(this)) {}

ListBoxHandle::~ListBoxHandle() {
  platform::UnregisterWindow(m_handle);
}

platform::LResult ListBoxHandle::HandleMessage(platform::MessageId message, platform::WParam,
                                               platform::LParam) {
  switch (message) {
    case platform::LB_GETCOUNT:
      return m_list->count();
    case platform::LB_GETCURSEL: {
      const int row = m_list->currentRow();
      return row >= 0 && m_list->item(row)->isSelected() ? row : -1;
    }
    case platform::LB_GETSELCOUNT:
      return static_cast<platform::LResult>(m_list->selectedItems().size());
    default:
      return 0;
  }
}

}  // namespace qtplatform

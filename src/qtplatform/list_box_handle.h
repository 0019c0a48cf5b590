#pragma once

// A window handle for a list box, so a window can hand its list to another window
// (WM_LEDGERGETLIST) and the other asks through messages: LB_GETCOUNT, LB_GETCURSEL
// (current row, -1 for none) and LB_GETSELCOUNT (selected rows).

#include "platform/message_layer.h"

class QListWidget;

namespace qtplatform {

class ListBoxHandle : public platform::MessageReceiver {
public:
  explicit ListBoxHandle(QListWidget* list);
  ~ListBoxHandle() override;
  ListBoxHandle(const ListBoxHandle&) = delete;
  ListBoxHandle& operator=(const ListBoxHandle&) = delete;

  platform::WindowHandle Handle() const { return m_handle; }
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

private:
  QListWidget* m_list;
  platform::WindowHandle m_handle;
};

}  // namespace qtplatform

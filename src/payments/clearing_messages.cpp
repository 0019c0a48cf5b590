#include "payments/clearing_messages.h"

#include "base/beep.h"
#include "base/string_table.h"
#include "platform/responder.h"

namespace payments {

void ShowClearingMessage(ClearingMessage id, platform::WindowHandle owner) {
  ShowClearingText(base::StringText(id), owner);
}

void ShowClearingText(std::string_view text, platform::WindowHandle owner) {
  base::Beep();
  platform::ShowMessageBox(text, kClearingCaption, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, owner);
}

}  // namespace payments

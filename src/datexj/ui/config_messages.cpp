#include "datexj/ui/config_messages.h"

#include "base/beep.h"
#include "base/string_table.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"
#include "platform/window_messages.h"

namespace datexjui {

bool ShowConfigMessage(platform::WindowHandle owner, const datexj::ConfigMessage& message) {
  if (message.message == datexj::kMsgMissingInput) {
    platform::ShowMissingInputBox(owner);
    return false;
  }
  base::Beep();
  const std::string text = base::StringText(message.message);
  if (!message.notice) {
    platform::ShowMessageBox(text, datexj::kErrorCaption, platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, owner);
    return false;
  }
  return platform::ShowMessageBox(text, datexj::kNoticeCaption, platform::BoxIcon::Exclamation,
                                  platform::BoxButtons::OkCancel, owner) == platform::IDOK;
}

}  // namespace datexjui

#include "payments/clearing_file_list.h"

#include <optional>

#include "base/beep.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_handout.h"
#include "payments/clearing_messages.h"
#include "payments/printer_context.h"
#include "platform/window_messages.h"

namespace payments {

void TClearingFileList::Fill(platform::WindowHandle parent) {
  std::optional<std::vector<std::string>> names = ListClearingFiles();
  if (!names) {
    m_names.clear();
    ShowClearingMessage(kMsgNoClearingDir, parent);
    return;
  }
  m_names = std::move(*names);
}

void TClearingFileList::DeleteChosen(platform::WindowHandle parent,
                                     const std::vector<std::size_t>& chosen) {
  if (chosen.empty()) {
    base::Beep();
    return;
  }
  if (platform::ShowMessageBox(kFileListQuestion, "", platform::BoxIcon::Question,
                               platform::BoxButtons::YesNo, parent) == platform::IDYES) {
    for (std::size_t i : chosen) {
      if (i >= m_names.size()) continue;
      const std::string suffix = SuffixOfName(m_names[i]);
      if (!DeleteClearingFiles(suffix))
        ShowClearingText(
            "Die Datei CL" + suffix + " oder BG" + suffix + " kann nicht gelöscht werden.", parent);
    }
  }
  Fill(parent);
}

void TClearingFileList::WriteChosen(platform::WindowHandle parent,
                                    const std::vector<std::size_t>& chosen,
                                    TPrinterContext& printer) {
  if (chosen.empty()) {
    base::Beep();
    return;
  }
  const std::vector<std::string> names = m_names;
  for (std::size_t i : chosen) {
    if (i >= names.size()) continue;
    HandOutClearingFile(parent, SuffixOfName(names[i]), printer);
    if (ClearingState().cancelled) break;
  }
  Fill(parent);
}

void RunClearingFileList(platform::WindowHandle parent) {
  TClearingFileList list;
  list.Fill(parent);
  platform::DialogRequest request;
  request.resource = kFileListResource;
  request.owner = parent;
  request.data = &list;
  platform::RunDialog(request);
}

}  // namespace payments

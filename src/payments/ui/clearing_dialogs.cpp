#include "payments/ui/clearing_dialogs.h"

#include <memory>

#include "ledger/run/payment_channel.h"
#include "payments/clearing_directory.h"
#include "payments/printer_context.h"
#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace paymentsui {

TDateilisteWaehlen::TDateilisteWaehlen(QWidget* parent, payments::TClearingFileList& list)
    : TDialog(parent, payments::kFileListResource), m_list(list) {}

void TDateilisteWaehlen::SetupDialog() {
  Refill();
}

void TDateilisteWaehlen::Refill() {
  ResetContent(payments::kIdFileList);
  for (const std::string& name : m_list.Names()) AddString(payments::kIdFileList, name);
  Enable(payments::kIdDeleteFiles, m_list.CanAct());
  Enable(payments::kIdWriteFiles, m_list.CanAct());
}

std::vector<std::size_t> TDateilisteWaehlen::Chosen() const {
  std::vector<std::size_t> chosen;
  for (int i : SelItems(payments::kIdFileList))
    if (i >= 0) chosen.push_back(static_cast<std::size_t>(i));
  return chosen;
}

bool TDateilisteWaehlen::Command(int id) {
  switch (id) {
    case payments::kIdDeleteFiles:
      m_list.DeleteChosen(Handle(), Chosen());
      Refill();
      return true;
    case payments::kIdWriteFiles:
      m_list.WriteChosen(Handle(), Chosen(), payments::Printer());
      Refill();
      return true;
    case payments::kIdCloseFileList:
    case platform::IDCANCEL:
      EndDialog(platform::IDCANCEL);
      return true;
    default:
      return TDialog::Command(id);
  }
}

TLaufwerkWaehlen::TLaufwerkWaehlen(QWidget* parent, payments::DriveChoiceData& data)
    : TDialog(parent, payments::kDriveDialogResource), m_data(data) {}

void TLaufwerkWaehlen::SetupDialog() {
  Check(kIdDriveA, false);
  Check(kIdDriveB, false);
  Enable(kIdDriveA, m_data.existsA);
  Enable(kIdDriveB, m_data.existsB);
  if (m_data.selected == 'A') Check(kIdDriveA);
  if (m_data.selected == 'B') Check(kIdDriveB);
}

bool TLaufwerkWaehlen::Command(int id) {
  if (id == kIdDriveA || id == kIdDriveB) {
    CheckRadio(kIdDriveA, kIdDriveB, id);
    return true;
  }
  if (id == platform::IDOK) {
    const int checked = CheckedRadio(kIdDriveA, kIdDriveB);
    m_data.selected = checked == kIdDriveA ? 'A' : checked == kIdDriveB ? 'B' : 0;
    if (m_data.selected == 0) return true;  // nothing chosen yet: the dialog stays
    EndDialog(platform::IDOK);
    return true;
  }
  return TDialog::Command(id);
}

void InstallDiskClearing(payments::TDiskClearingChannel::SourcesProvider sources) {
  static std::unique_ptr<payments::TDiskClearingChannel> channel;
  channel = std::make_unique<payments::TDiskClearingChannel>(std::move(sources));
  ledger::SetPaymentChannel(ledger::ChannelKind::kDiskClearing, channel.get());
  payments::MakeClearingDirectory();
  qtplatform::RegisterDialogRunner(
      payments::kFileListResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* list = dynamic_cast<payments::TClearingFileList*>(request.data);
        KASSIOPA_ASSERT(list != nullptr, return -1);
        TDateilisteWaehlen dialog(parent, *list);
        return dialog.Execute();
      });
  qtplatform::RegisterDialogRunner(
      payments::kDriveDialogResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<payments::DriveChoiceData*>(request.data);
        KASSIOPA_ASSERT(data != nullptr, return -1);
        TLaufwerkWaehlen dialog(parent, *data);
        if (!request.caption.empty()) dialog.SetCaption(request.caption);
        return dialog.Execute();
      });
  shell::RegisterCommand(shell::kCmdClearing, [] {
    platform::WaitCursor wait;
    payments::RunClearingFileList(platform::FrameWindow());
    return 0;
  });
}

}  // namespace paymentsui

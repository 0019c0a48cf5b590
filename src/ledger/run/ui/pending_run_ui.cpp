#include "ledger/run/ui/pending_run_ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "base/date_text.h"
#include "base/number_text.h"
#include "ledger/run/pending_lists.h"
#include "ledger/run/ui/pending_dialogs.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/window_base.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"

namespace ledger::ui {

using namespace ledger;

namespace {

// Paints what waits to be painted, without taking the user's input: the run goes on
// inside the command that started it.
void KeepPainting() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusText(const std::string& text) {
  platform::SendMessage(platform::FrameWindow(), platform::WM_STATUSTEXT, 0,
                        reinterpret_cast<platform::LParam>(text.c_str()));
}

// The frame's view of a run: the modeless message "TRANSSTARTMSG" and the progress text.
class FrameRunObserver : public PendingRunObserver {
public:
  void Started() override {
    QWidget* frame = qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
    m_message = std::make_unique<QDialog>(
        frame, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_message->setObjectName(QString::fromUtf8(kStartMessageResource));
    m_message->setWindowTitle(QString::fromUtf8(platform::kProgramTitle.data(),
                                                static_cast<int>(platform::kProgramTitle.size())));
    m_message->setModal(false);
    auto* layout = new QVBoxLayout(m_message.get());
    auto* text = new QLabel(QString::fromUtf8(kStartMessageText), m_message.get());
    text->setMargin(16);
    layout->addWidget(text);
    m_message->show();
    m_message->raise();
    KeepPainting();
  }
  void Progress(const base::TDate& date, int bookings) override {
    m_reported = true;
    StatusText(ProgressText(date, bookings));
    KeepPainting();
  }
  void Finished() override {
    m_message.reset();
    if (m_reported) StatusText("");
    if (QWidget* frame = qtplatform::TWindowBase::WidgetOf(platform::FrameWindow())) {
      frame->update();
    }
    KeepPainting();
  }

private:
  std::unique_ptr<QDialog> m_message;
  bool m_reported = false;
};

}  // namespace

std::string ProgressText(const base::TDate& date, int bookings) {
  return "Anstehende Buchungen: " + base::FormatNumber(bookings, 0) + " Buchungen bis " +
         base::DateText(date);
}

PendingRunResult RunFramePendingBookings(const PendingRunSource& source) {
  platform::WaitCursor wait;
  std::optional<PendingRunData> data = source ? source() : std::nullopt;
  if (!data) return {};
  PendingRunParams params = FrameRunParams(platform::FrameWindow(), shell::State().leadDays);
  params.ledgerWindow = shell::State().activeLedgerWindow;
  FrameRunObserver observer;
  params.observer = &observer;
  PendingRunResult result = RunPendingBookings(*data, params);
  if (!result.stored) {
    platform::ShowMessageBox(std::string(kNotStoredText) + "\n" + result.failure,
                             platform::kProgramTitle, platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, platform::FrameWindow());
  }
  return result;
}

void InstallPendingRun(PendingRunSource source) {
  RegisterPendingDialogs();
  auto shared = std::make_shared<PendingRunSource>(std::move(source));
  shell::RegisterCommand(shell::kCmdPendingBookings, [shared] {
    RunFramePendingBookings(*shared);
    return 0;
  });
  shell::FrameHooks().pendingBookingsRun = [shared] { RunFramePendingBookings(*shared); };
}

}  // namespace ledger::ui

#include "categories/ui/category_manager_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "categories/category_directory_print.h"
#include "categories/ui/category_tree_list.h"
#include "categories/ui/kat_dialog.h"
#include "payments/print_failure.h"
#include "payments/printer_context.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/dialog.h"
#include "qtplatform/pictures.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "shell/status_frame.h"

namespace categories::ui {
namespace {

using namespace manager_id;

// The buttons in the order they stand, with their pictures and hints.
struct ButtonSpec {
  int id;
  const char* picture;
  const char* hint;
};
constexpr ButtonSpec kButtons[] = {
    {kPrint, "KatManPrint", "Kategorienverzeichnis drucken"},
    {kNew, "KatManNew", "Neue Kategorie"},
    {kChange, "KatManChange", "Kategorie ändern"},
    {kDelete, "KatManDelete", "Kategorie löschen"},
    {kClose, "KatManClose", "Schließen"},
};
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 40;
constexpr int kBottomBand = 80;

std::function<CategoryManagerSources()>& SourcesProvider() {
  static std::function<CategoryManagerSources()> provider;
  return provider;
}

TCategoryManagerWindow* g_open = nullptr;

// The ledger window is hidden and disabled while a deletion rewrites its bookings, and
// told to read them anew afterwards.
class TLedgerAside {
public:
  TLedgerAside() {
    m_ledger = shell::State().activeLedgerWindow;
    if (QWidget* w = qtplatform::TWindowBase::WidgetOf(m_ledger)) {
      m_shown = qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr ? w->parentWidget() : w;
      m_wasVisible = m_shown->isVisible();
      m_shown->setEnabled(false);
      m_shown->hide();
    }
  }
  ~TLedgerAside() {
    if (m_shown == nullptr || qtplatform::TWindowBase::WidgetOf(m_ledger) == nullptr) return;
    m_shown->setEnabled(true);
    if (m_wasVisible) m_shown->show();
    platform::PostMessage(m_ledger, platform::WM_LEDGERRELOAD);
  }
  TLedgerAside(const TLedgerAside&) = delete;
  TLedgerAside& operator=(const TLedgerAside&) = delete;

private:
  platform::WindowHandle m_ledger = platform::kNoWindow;
  QWidget* m_shown = nullptr;
  bool m_wasVisible = false;
};

// "KATMSG": the text of the request in static 100 beside picture button 60.
class TUsageBox : public qtplatform::TDialog {
public:
  TUsageBox(QWidget* parent, const platform::DialogRequest& request)
      : TDialog(parent, kUsageBoxResource) {
    if (!IsValid()) return;
    if (!request.caption.empty()) SetCaption(request.caption);
    SetText(100, request.text);
    if (auto* picture = ControlAs<QAbstractButton>(60)) {
      picture->setIcon(QIcon(qtplatform::PicturePixmap("LargeMB", picture->iconSize())));
    }
  }
};

void RegisterManagerDialogs() {
  qtplatform::RegisterDialogRunner(
      kKatResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<KatDialogData*>(request.data);
        KASSIOPA_ASSERT(data != nullptr && data->record != nullptr, return -1);
        TKatDialog dialog(parent, *data->record);
        return dialog.Execute();
      });
  qtplatform::RegisterDialogRunner(kUsageBoxResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     TUsageBox box(parent, request);
                                     return box.Execute();
                                   });
}

// A frame command pressed on the open window's button.
int Press(int button) {
  if (g_open != nullptr) g_open->Command(button);
  return 0;
}

}  // namespace

TCategoryManagerWindow::TCategoryManagerWindow(const CategoryManagerSources& sources,
                                               QWidget* parent)
    : QWidget(parent), TWindowBase(this) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(kManagerCaption));
  setWindowIcon(QIcon(qtplatform::PicturePixmap("KatMan_Icon", QSize(32, 32))));
  setMinimumSize(kManagerWidth, kManagerHeight);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("id%1").arg(kTree));
  m_list->setStyleSheet(QStringLiteral("QListWidget { background: rgb(192, 192, 192); }"));
  m_tree = std::make_unique<TCategoryTreeList>(m_list, &m_choice, false);
  m_manager = std::make_unique<TCategoryManager>(m_tree->Nodes(), m_tree->Source(), sources);
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    auto* button = new QPushButton(this);
    const int id = kButtons[i].id;
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setIcon(
        QIcon(qtplatform::PicturePixmap(kButtons[i].picture, QSize(kButtonWidth, kButtonHeight))));
    button->setIconSize(QSize(kButtonWidth - 4, kButtonHeight - 4));
    button->setToolTip(QString::fromUtf8(kButtons[i].hint));
    connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
    m_buttons[i] = button;
  }
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int line = m_list->row(item);
    m_tree->Toggle(line);
    m_tree->ScrollToTop(line);
  });
  resize(kManagerWidth, kManagerHeight);
  const int selected = m_tree->Nodes().Selected();
  m_tree->Refill(selected);
  m_tree->ScrollToTop(selected);
  g_open = this;
}

TCategoryManagerWindow::~TCategoryManagerWindow() {
  if (g_open == this) g_open = nullptr;
  m_manager.reset();
  m_tree.reset();  // saves Tree.Dat while the setting is on
  platform::SendMessage(platform::FrameWindow(), platform::WM_CATWINDOWCLOSED);
}

TCategoryManagerWindow* TCategoryManagerWindow::Open() {
  return g_open;
}

QPushButton* TCategoryManagerWindow::Button(int id) const {
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    if (kButtons[i].id == id) return m_buttons[i];
  }
  return nullptr;
}

void TCategoryManagerWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void TCategoryManagerWindow::focusInEvent(QFocusEvent* event) {
  platform::SetCurrentHelpContext(kManagerHelpContext);
  platform::SendMessage(platform::FrameWindow(), platform::WM_STATUSTEXT, 0,
                        reinterpret_cast<platform::LParam>(kManagerHint));
  QWidget::focusInEvent(event);
}

void TCategoryManagerWindow::Layout() {
  const int w = width();
  const int h = height();
  m_list->setGeometry(0, 0, w, std::max(0, h - kBottomBand));
  for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
    m_buttons[i]->setGeometry(w / 2 + i * 74 - 180, h - 60, kButtonWidth, kButtonHeight);
  }
}

void TCategoryManagerWindow::Refill() {
  m_tree->Refill(m_tree->Nodes().Selected());
}

void TCategoryManagerWindow::Tell(const std::string& error) {
  if (error.empty()) return;
  platform::ShowMessageBox(error, platform::kProgramTitle, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, Handle());
}

bool TCategoryManagerWindow::Command(int id) {
  switch (id) {
    case kNew:
      New();
      return true;
    case kChange:
      Change();
      return true;
    case kDelete:
      Delete();
      return true;
    case kPrint:
      Print();
      return true;
    case kClose:
      CloseWindow();
      return true;
    default:
      return TWindowBase::Command(id);
  }
}

platform::LResult TCategoryManagerWindow::HandleMessage(platform::MessageId message,
                                                        platform::WParam wParam,
                                                        platform::LParam lParam) {
  if (message == platform::WM_CLOSE) {
    CloseWindow();
    return 0;
  }
  return TWindowBase::HandleMessage(message, wParam, lParam);
}

void TCategoryManagerWindow::CloseWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->close();
  } else {
    close();
  }
}

void TCategoryManagerWindow::New() {
  const int line = m_tree->Current();
  if (line < 0) return;
  const CategoryStepResult result = m_manager->NewCategory(
      line, [this](store::TKatRecord& record) { return RunKatDialog(Handle(), record); });
  Refill();
  Tell(result.error);
}

void TCategoryManagerWindow::Change() {
  const int line = m_tree->Current();
  if (line <= 0) return;  // the root is never changed
  const CategoryStepResult result = m_manager->ChangeCategory(
      line, [this](store::TKatRecord& record) { return RunKatDialog(Handle(), record); });
  Refill();
  Tell(result.error);
}

void TCategoryManagerWindow::Delete() {
  const int line = m_tree->Current();
  if (line <= 0) return;  // the root is never deleted
  CategoryDeletionReport report;
  {
    TLedgerAside aside;
    CategoryDeletionOptions options;
    options.owner = Handle();
    m_manager->DeleteCategory(line, options, &report);
  }
  Refill();
  Tell(report.error);
}

void TCategoryManagerWindow::Print() {
  platform::WaitCursor wait;
  if (!PrintCategoryDirectory(payments::Printer(), m_tree->Nodes(), Handle())) {
    payments::TellPrintFailure(payments::Printer().LastFailure(), kDirectoryPrintout, Handle());
  }
}

TCategoryManagerWindow* OpenCategoryManager() {
  if (TCategoryManagerWindow* open = TCategoryManagerWindow::Open()) {
    open->setFocus();
    return open;
  }
  CategoryManagerSources sources =
      SourcesProvider() ? SourcesProvider()() : CategoryManagerSources{};
  sources.kat = &CurrentKatTable();
  KASSIOPA_ASSERT(sources.buch != nullptr && sources.accounts != nullptr, return nullptr);
  platform::WaitCursor wait;
  auto* window = new TCategoryManagerWindow(sources);
  auto* frame = dynamic_cast<shell::TStatusFrame*>(
      qtplatform::TWindowBase::WidgetOf(platform::FrameWindow()));
  QMdiArea* area = frame != nullptr ? frame->Client() : nullptr;
  if (area == nullptr) {
    window->show();
  } else {
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    sub->setWindowIcon(window->windowIcon());
    sub->setMinimumSize(kManagerWidth, kManagerHeight);
    sub->resize(kManagerWidth, kManagerHeight);
    sub->show();
  }
  window->setFocus();
  if (shell::TMainFrame* main = shell::MainFrame()) main->CategoryWindowOpened(window->Handle());
  return window;
}

void InstallCategoryManager(std::function<CategoryManagerSources()> sources) {
  SourcesProvider() = std::move(sources);
  RegisterManagerDialogs();
  shell::RegisterCommand(shell::kCmdCategoryWindow, [] {
    OpenCategoryManager();
    return 0;
  });
  shell::RegisterCommand(shell::kCmdNewCategory, [] { return Press(kNew); });
  shell::RegisterCommand(shell::kCmdChangeCategory, [] { return Press(kChange); });
  shell::RegisterCommand(shell::kCmdDeleteCategory, [] { return Press(kDelete); });
  shell::RegisterCommand(shell::kCmdPrintCategories, [] { return Press(kPrint); });
}

}  // namespace categories::ui

/*
 * Builds the main window's menu, shortcuts and toolbar from a MenuTable and routes them to
 * handlers in the command registry. An item is usable when its command has a handler and its id is
 * not in m_grayed; buttons have their own switch in m_buttonOff, and RefreshCommandStates applies
 * both to the widgets. SetupWindow completes the start once the frame is visible. Child windows
 * report their closing by messages to HandleMessage, which undoes what the matching opening method
 * greyed.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "base/date_text.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/program_exit.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/help_key_filter.h"
#include "qtplatform/pictures.h"
#include "shell/calculator.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/help_window.h"
#include "shell/info_dialog.h"
#include "shell/shell_pictures.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

// Set by the constructor and cleared by the destructor, so MainFrame() answers null while no frame
// exists.
TMainFrame* g_frame = nullptr;

QString ToQ(const std::string& text) {
  return QString::fromStdString(text);
}

// The key names of menu100.tsv as Qt key sequences.
QKeySequence KeyOf(const std::string& key) {
  return QKeySequence(QString::fromStdString(key), QKeySequence::PortableText);
}

// Items that simulation mode greys, and those it always enables.
constexpr int kSimulationGrayed[] = {101, 119, 131, 132, 133, 102, 24340, 136, 134, 141,
                                     140, 115, 117, 118, 139, 121, 122,   130, 124, 129};
constexpr int kSimulationEnabled[] = {105, 106, 120, 111, 112, 138, 137, 127,
                                      114, 135, 116, 903, 904, 905, 999};
// Toolbar positions counted from 1, not command ids.
constexpr int kSimulationButtons[] = {10, 6, 8, 2, 3};

constexpr int kCategoryItems[] = {108, 109, 110, 123};
constexpr int kDatexJPageItems[] = {201, 202, 203, 206};
constexpr int kSelectionItems[] = {111, 138, 141};

}  // namespace

TMainFrame* MainFrame() {
  return g_frame;
}

TMainFrame::TMainFrame(const MenuTable& menu, THelpList hints, QWidget* parent)
    : TToolbarFrame(kButtons, kToolbarBitmapBase, parent), m_hints(std::move(hints)), m_menu(menu) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QString::fromUtf8(kTitle));
  resize(800, 600);
  g_frame = this;
  // The category manager is not open at start: its items wait for it.
  for (int id : kCategoryItems) m_grayed.insert(id);
  BuildMenu(menu);
  BuildAccelerators(menu);
  std::vector<std::string> buttonHints;
  for (int n = 1; n <= kButtons; ++n) buttonHints.push_back(menu.ButtonHint(n));
  SetToolbarHints(std::move(buttonHints));
  RegisterOwnCommands();
  // Installed after the frame's own registrations, so these do not each cause a refresh; the call
  // below covers them all at once. From then on the items and buttons are worked out again
  // whenever the registry calls the listener.
  Commands().SetListener([this](int) { RefreshCommandStates(); });
  RefreshCommandStates();
}

TMainFrame::~TMainFrame() {
  // The application still refers to the filter, so it is removed there before it is deleted.
  if (m_helpKeyFilter != nullptr) {
    QCoreApplication::instance()->removeEventFilter(m_helpKeyFilter);
    delete m_helpKeyFilter;
  }
  KillTimer(kTimerAccessCheck);
  KillTimer(kTimerPendingBookings);
  KillTimer(kTimerInfoDialog);
  KillTimer(kTimerStatusHighlight);
  // The listener captures this frame. It is taken out before the commands are unregistered, so the
  // registry cannot call back into a frame that is being destroyed.
  Commands().SetListener({});
  for (int id : m_ownCommands) Commands().Unregister(id);
  // Cleared only if it still names this frame; a frame registered later keeps its place.
  if (platform::FrameWindow() == Handle()) platform::SetFrameWindow(platform::kNoWindow);
  if (g_frame == this) g_frame = nullptr;
}

void TMainFrame::BuildMenu(const MenuTable& menu) {
  QMenuBar* bar = menuBar();
  for (const MenuNode& popup : menu.popups) {
    QMenu* sub = bar->addMenu(ToQ(popup.text));
    BuildMenuNodes(sub, popup.children);
    // Only the top-level menus are watched here; submenus are built by the recursion in
    // BuildMenuNodes without a call of their own.
    WatchMenu(sub);
  }
}

void TMainFrame::BuildMenuNodes(QMenu* parent, const std::vector<MenuNode>& nodes) {
  for (const MenuNode& node : nodes) {
    switch (node.kind) {
      case MenuNode::Kind::Separator:
        parent->addSeparator();
        break;
      case MenuNode::Kind::Popup: {
        QMenu* sub = parent->addMenu(ToQ(node.text));
        BuildMenuNodes(sub, node.children);
        break;
      }
      case MenuNode::Kind::Item: {
        QAction* action = parent->addAction(ToQ(node.text));
        action->setData(node.id);
        action->setObjectName(QStringLiteral("cmd%1").arg(node.id));
        const int id = node.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
        // The map holds one action per id. If an id occurred twice in the menu, only the later
        // action would be enabled and disabled with its command.
        m_actions[id] = action;
        if (node.grayed) m_grayed.insert(id);
        break;
      }
    }
  }
}

void TMainFrame::BuildAccelerators(const MenuTable& menu) {
  for (const MenuAccelerator& accelerator : menu.accelerators) {
    // Shortcuts are not disabled along with their menu items. A greyed command is stopped in
    // RunCommand instead, which is why the shortcut goes through Command and not straight to the
    // registry.
    auto* shortcut = new QShortcut(KeyOf(accelerator.key), this);
    shortcut->setContext(Qt::WindowShortcut);
    const int id = accelerator.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] { Command(id); });
    m_shortcuts.push_back(shortcut);
  }
}

void TMainFrame::RegisterOwnCommands() {
  QMdiArea* client = Client();
  const std::pair<int, CommandHandler> own[] = {
      {kCmdArrangeIcons,
       [this] {
         ArrangeIcons();
         return 0;
       }},
      {kCmdTile,
       [client] {
         client->tileSubWindows();
         return 0;
       }},
      {kCmdCascade,
       [client] {
         client->cascadeSubWindows();
         return 0;
       }},
      {kCmdCloseAll,
       [client] {
         client->closeAllSubWindows();
         return 0;
       }},
      {kCmdExit,
       [this] {
         // Goes through closeEvent, so leaving by the menu asks the same questions as closing the
         // window.
         close();
         return 0;
       }},
      {kCmdHelpIndex,
       [this] {
         Post(platform::WM_HELPREQUEST, kCmdHelpIndex);
         return 0;
       }},
      {kCmdHelpGeneral,
       [this] {
         Post(platform::WM_HELPREQUEST, kCmdHelpGeneral);
         return 0;
       }},
      {kCmdHelpToolbar,
       [this] {
         Post(platform::WM_HELPREQUEST, kCmdHelpToolbar);
         return 0;
       }},
      {kCmdInfo,
       [this] {
         RunInfoDialog(false);
         return 0;
       }},
  };
  for (const auto& [id, handler] : own) {
    Commands().Register(id, handler);
    m_ownCommands.push_back(id);
  }
  // Tested once, while the frame is being constructed: both hooks must be set by then, or the
  // command has no handler and its item stays disabled.
  if (FrameHooks().startSimulation && FrameHooks().endSimulation) {
    Commands().Register(kCmdSimulation, [this] {
      ToggleSimulation();
      return 0;
    });
    // Listed with the others so the destructor unregisters it too.
    m_ownCommands.push_back(kCmdSimulation);
  }
}

bool TMainFrame::IsItemEnabled(int id) const {
  return Commands().Has(id) && m_grayed.count(id) == 0;
}

void TMainFrame::SetItemGrayed(int id, bool grayed) {
  if (grayed) {
    m_grayed.insert(id);
  } else {
    m_grayed.erase(id);
  }
  if (QAction* action = Action(id)) action->setEnabled(IsItemEnabled(id));
  RefreshCommandStates();
}

QAction* TMainFrame::Action(int id) const {
  const auto found = m_actions.find(id);
  return found != m_actions.end() ? found->second : nullptr;
}

void TMainFrame::SetButtonState(int n, bool enabled) {
  if (n < 1 || n > kButtons) {
    // Returns before m_buttonOff is indexed, as n - 1 would lie outside it.
    EnableButton(n, enabled);  // shows the warning
    return;
  }
  m_buttonOff[static_cast<std::size_t>(n - 1)] = !enabled;
  RefreshCommandStates();
}

void TMainFrame::RefreshCommandStates() {
  for (const auto& [id, action] : m_actions) action->setEnabled(IsItemEnabled(id));
  for (int n = 1; n <= kButtons; ++n) {
    const int command = kButtonCommands[static_cast<std::size_t>(n - 1)];
    // A button whose command is 0 needs no handler; m_buttonOff alone decides on it. For the
    // others both must agree: button 6 stays off after SetButtonState(6, false) even though its
    // command is registered. Grey menu ids are not consulted here, which is why callers switch the
    // button separately.
    const bool offered = command == 0 || Commands().Has(command);
    const bool up = offered && !m_buttonOff[static_cast<std::size_t>(n - 1)];
    if (Toolbar().IsEnabled(n) != up) EnableButton(n, up);
  }
}

std::string TMainFrame::GetMenuHint(int id) {
  std::string hint = m_hints.Lookup(id);
  // The help list takes precedence; the menu table's text is used only where the list has none.
  return hint.empty() ? m_menu.MenuHint(id) : hint;
}

int TMainFrame::RunCommand(int id) {
  // A disabled command answers 0, the same as a handler that returns 0. A caller that needs
  // success must test for a definite value, as CanClose does with 1.
  if (!IsItemEnabled(id)) return 0;
  return Commands().Run(id);
}

bool TMainFrame::Command(int id) {
  // The base class sees the id first and may consume it; the command then does not run.
  if (TStatusFrame::Command(id)) return true;
  RunCommand(id);
  return true;
}

// Called after the frame is shown, because it opens dialogs over it. The order matters: status
// line and help come first, then the info dialog and the login, and only after access is granted
// are the child window created and the periodic work started.
void TMainFrame::SetupWindow() {
  TShellState& state = State();
  state.simulationMode = false;
  SetHelpFile(kHelpFileName);
  state.giroLibraryBusy = false;

  // F1 in dialogs and menus posts the current help context; the frame's own menus are
  // watched by the status frame first (help mode on the highlighted item).
  if (m_helpKeyFilter == nullptr && QCoreApplication::instance() != nullptr) {
    m_helpKeyFilter = new qtplatform::HelpKeyFilter;
    QCoreApplication::instance()->installEventFilter(m_helpKeyFilter);
  }
  InstallMenuHelpFilter();
  platform::SetFrameWindow(Handle());
  const QPixmap icon = qtplatform::PicturePixmap("shell/Tuvo_Icon", QSize(32, 32));
  if (!icon.isNull()) setWindowIcon(QIcon(icon));

  const platform::TimeOfDay now = platform::CurrentTime();
  BlockStatus();
  SetStatus(75, 121, 0, base::DateText(platform::Today()), base::TimeText(now.hour, now.minute),
            "RALO Kassiopa", "");
  SetFieldAlign(3, kAlignLeft);
  UnblockStatus();

  // Access starts as granted, so a program without a login hook can run. The login can refuse it
  // in two ways, by answering false or by clearing this flag, and both are checked below.
  state.accessGranted = true;

  // Started before the dialog, because RunInfoDialog returns only when the dialog has closed.
  // After two seconds Timer sends it WM_CLOSE.
  SetTimer(kTimerInfoDialog, std::chrono::milliseconds(2000));
  RunInfoDialog(true);
  update();

  if (FrameHooks().login) {
    if (!FrameHooks().login()) platform::EndProgram(0);
  }
  if (!state.accessGranted) platform::EndProgram(0);

  state.leadDays = FrameHooks().leadDays ? FrameHooks().leadDays() : 0;

  // These items wait for a session: DatexJSessionOpened releases them and WM_DATEXJCLOSED greys
  // them again.
  for (int id : kDatexJPageItems) m_grayed.insert(id);
  RefreshCommandStates();
  state.activeLedgerWindow = platform::kNoWindow;
  state.categoryWindow = platform::kNoWindow;

  CreateChild();

  // Both fire once, since Timer kills whatever timer calls it: the bookings hook runs after one
  // second, the access check after sixty.
  SetTimer(kTimerAccessCheck, std::chrono::milliseconds(60000));
  SetTimer(kTimerPendingBookings, std::chrono::milliseconds(1000));
}

void TMainFrame::CreateChild() {
  if (!State().accessGranted) platform::EndProgram(0);
  if (FrameHooks().createChild) FrameHooks().createChild();
}

void TMainFrame::RunInfoDialog(bool startup) {
  TInfoDialogData data;
  data.startupMode = startup;
  platform::DialogRequest request;
  request.resource = TInfoDialogData::kResource;
  request.owner = Handle();
  request.data = &data;
  // The data lives on this method's stack. The pointer is valid only while RunDialog is running
  // and is cleared right after it, so StartupInfoDialog never reads a finished dialog's data.
  if (startup) m_startupInfo = &data;
  platform::RunDialog(request);
  if (startup) m_startupInfo = nullptr;
}

platform::WindowHandle TMainFrame::StartupInfoDialog() const {
  return m_startupInfo != nullptr ? m_startupInfo->dialog : platform::kNoWindow;
}

bool TMainFrame::CanClose() {
  if (State().datexJSessionRunning) {
    platform::ShowMessageBox("Bitte zuerst die Datex-J Sitzung beenden", "Datex-J",
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
    return false;
  }
  // The inner block ends the wait cursor before the children are repainted and a backup may start.
  int answer = platform::IDNO;
  {
    platform::WaitCursor wait;
    answer = platform::ShowMessageBox(kCloseQuestion, "Sicherheitsabfrage", platform::BoxIcon::Stop,
                                      platform::BoxButtons::YesNo, Handle());
  }
  for (QMdiSubWindow* child : Client()->subWindowList()) child->update();
  if (answer == platform::IDYES) return true;
  // Any answer but Yes runs the backup command, and the frame closes only if that returns 1. If
  // the command is greyed or has no handler, RunCommand gives 0 and the frame stays open.
  return RunCommand(kCmdBackup) == 1;
}

void TMainFrame::closeEvent(QCloseEvent* event) {
  // While simulation mode lasts the frame's Close is greyed, whatever asks for it.
  if (!m_closeAllowed || (!m_closing && !CanClose())) {
    event->ignore();
    return;
  }
  // Remembered so that a further close event does not ask the user again.
  m_closing = true;
  event->accept();
  if (THelpWindow* help = HelpWindowIfOpen()) help->close();
  // TMainApp connects this signal to the application's quit; without it the event loop would go on
  // after the window has gone.
  emit frameClosed();
}

void TMainFrame::ToolButton(int n) {
  // A button message can also arrive for a button that is switched off, so the state is tested
  // here again.
  if (!Toolbar().IsEnabled(n)) return;
  switch (n) {
    case 1:
      ShowHelp(THelpWindow::kIndexContext);
      return;
    case 4:
      StartOrFocusCalculator();
      return;
    case 10:
      close();
      return;
    default:
      RunCommand(kButtonCommands[static_cast<std::size_t>(n - 1)]);
      return;
  }
}

void TMainFrame::Timer(unsigned id) {
  // Every timer is one-shot: it is stopped before its work, so a dialog opened by that work cannot
  // make it fire again.
  KillTimer(id);
  // Checked on each timer, whichever it is, which leaves the access timer's own case nothing more
  // to do. An open password dialog suspends the check while the user is still typing.
  if (!State().accessGranted && !State().passwordDialogOpen) platform::EndProgram(0);
  switch (id) {
    case kTimerAccessCheck:
      return;
    case kTimerPendingBookings:
      if (FrameHooks().pendingBookingsRun) FrameHooks().pendingBookingsRun();
      return;
    case kTimerInfoDialog:
      // If the user has already closed the dialog there is no window to send to.
      if (const platform::WindowHandle dialog = StartupInfoDialog()) {
        platform::SendMessage(dialog, platform::WM_CLOSE);
      }
      return;
    default:
      EndStatusHighlight();
      return;
  }
}

void TMainFrame::ArrangeIcons() {
  // The minimised children in a row along the bottom of the client area, left to right.
  int x = 0;
  const int bottom = Client()->viewport()->height();
  for (QMdiSubWindow* child : Client()->subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isMinimized()) continue;
    // With a client 500 high and children of 160 x 30, the first goes to (0,470) and the second to
    // (160,470).
    child->move(x, bottom - child->height());
    x += child->width();
  }
}

void TMainFrame::ShowSimulationStatus(bool on) {
  const platform::TimeOfDay now = platform::CurrentTime();
  BlockStatus();
  SetStatus(75, 121, on ? 500 : 0, base::DateText(platform::Today()),
            base::TimeText(now.hour, now.minute), "", on ? "P l a n s p i e l m o d u s" : "");
  SetStatusStyle(on ? 7 : 0);
  SetFieldAlign(3, kAlignLeft);
  UnblockStatus();
}

void TMainFrame::ToggleSimulation() {
  TShellState& state = State();
  const bool starting = !state.simulationMode;
  std::string itemText;
  bool gray = false;
  if (starting) {
    // A missing hook or any answer but 1 leaves menu, buttons, status line and mode as they were.
    if (!FrameHooks().startSimulation || FrameHooks().startSimulation() != 1) return;
    itemText = "&Prognose / Planspiel beenden";
    gray = true;
    for (int n : kSimulationButtons) SetButtonState(n, false);
    ShowSimulationStatus(true);
  } else {
    // The category window is closed while the simulation still exists, before the hook ends it.
    if (state.categoryWindow != platform::kNoWindow) {
      platform::SendMessage(state.categoryWindow, platform::WM_CLOSE);
    }
    if (FrameHooks().endSimulation) FrameHooks().endSimulation();
    itemText = "&Prognose / Planspiel...";
    gray = false;
    for (int n : kSimulationButtons) SetButtonState(n, true);
    ShowSimulationStatus(false);
  }
  SetSimulationMenus(gray, itemText);
  if (starting) {
    platform::SendMessage(state.activeLedgerWindow, platform::WM_SIMSTARTED);
  } else {
    platform::SendMessage(state.activeLedgerWindow, platform::WM_SIMENDED);
    // Called directly, so the stored handle, the category items and button 7 return to their
    // closed state whether or not a category window was open.
    HandleMessage(platform::WM_CATWINDOWCLOSED, 0, 0);
  }
  // Changed last: the hooks and the windows that receive the messages above still see the old
  // mode.
  state.simulationMode = !state.simulationMode;
  platform::ShowArrowCursor();
}

void TMainFrame::SetSimulationMenus(bool gray, const std::string& itemText) {
  // Ties closing to the menu state: while the simulation items are grey, closeEvent ignores every
  // request.
  m_closeAllowed = !gray;
  for (int id : kSimulationGrayed) {
    if (gray) {
      m_grayed.insert(id);
    } else {
      m_grayed.erase(id);
    }
  }
  // Released in both directions, on entering and on leaving. This only removes the grey mark; an
  // item without a handler stays disabled.
  for (int id : kSimulationEnabled) m_grayed.erase(id);
  if (QAction* action = Action(kCmdSimulation)) action->setText(ToQ(itemText));
  RefreshCommandStates();
}

void TMainFrame::CategoryWindowOpened(platform::WindowHandle window) {
  State().categoryWindow = window;
  m_grayed.insert(kCmdCategoryWindow);
  for (int id : kCategoryItems) m_grayed.erase(id);
  // Also refreshes the menu items, so the changes to m_grayed above need no call of their own.
  // WM_CATWINDOWCLOSED reverses all of this.
  SetButtonState(7, false);
}

void TMainFrame::DatexJSessionOpened() {
  m_grayed.insert(kCmdDatexJAccess);
  m_grayed.insert(kCmdDatexJLearn);
  for (int id : kDatexJPageItems) m_grayed.erase(id);
  RefreshCommandStates();
}

// Lasts until WM_SELECTIONENDED, which releases the same items and button 6.
void TMainFrame::ExtendedSelectionStarted() {
  for (int id : kSelectionItems) m_grayed.insert(id);
  SetButtonState(6, false);
}

platform::LResult TMainFrame::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  // The button number is the distance from WM_TOOLBUTTON: button 3 arrives as WM_TOOLBUTTON + 3.
  // The base value itself is no button, hence the strict comparison.
  if (message > platform::WM_TOOLBUTTON && message <= platform::WM_TOOLBUTTON + kButtons) {
    ToolButton(static_cast<int>(message - platform::WM_TOOLBUTTON));
    return 0;
  }
  switch (message) {
    case platform::WM_TIMER:
      Timer(static_cast<unsigned>(wParam));
      return 0;
    case platform::WM_CLOSE:
      close();
      return 0;
    case platform::WM_CATWINDOWCLOSED:
      State().categoryWindow = platform::kNoWindow;
      m_grayed.erase(kCmdCategoryWindow);
      for (int id : kCategoryItems) m_grayed.insert(id);
      SetButtonState(7, true);
      return 0;
    case platform::WM_DATEXJCLOSED:
      m_grayed.erase(kCmdDatexJAccess);
      m_grayed.erase(kCmdDatexJLearn);
      for (int id : kDatexJPageItems) m_grayed.insert(id);
      RefreshCommandStates();
      return 0;
    case platform::WM_SELECTIONENDED:
      for (int id : kSelectionItems) m_grayed.erase(id);
      SetButtonState(6, true);
      return 0;
    case platform::WM_CHARTDRILLDOWN:
    case platform::WM_CHARTDRILLUP: {
      platform::WaitCursor wait;
      const auto& hook = message == platform::WM_CHARTDRILLDOWN ? FrameHooks().chartDrillDown
                                                                : FrameHooks().chartDrillUp;
      // Without a hook the message still counts as handled and answers 0.
      if (hook) hook(lParam);
      return 0;
    }
    default:
      return TToolbarFrame::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace shell

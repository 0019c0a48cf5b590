#include "shell/status_frame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

#include "platform/responder.h"
#include "platform/timers.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/frame_strips_p.h"
#include "shell/help_window.h"
#include "shell/logo_client.h"
#include "shell/text_cut.h"

namespace shell {
namespace {

bool g_helpMode = false;

// The style of the frame's menus: the keyboard and the mouse stop on greyed items as on
// any other, so every item yields its hint (and its help in help mode); a greyed item
// under the cursor is drawn on the highlight colour, still greyed. Running one stays
// impossible: a disabled action does not trigger.
class TGreyedItemsMenuStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr && (item->state & State_Selected) &&
        !(item->state & State_Enabled)) {
      painter->fillRect(item->rect, item->palette.brush(QPalette::Active, QPalette::Highlight));
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// One style for all menus of all frames, owned by the application, so it outlives every
// menu that uses it.
QStyle* GreyedItemsMenuStyle() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new TGreyedItemsMenuStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style.data();
}

}  // namespace

TStatusFrame::TStatusFrame(QWidget* parent) : QMainWindow(parent), TWindowBase(this) {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("frameClient"));
  m_layout = new QVBoxLayout(central);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_client = new TLogoClient(central);
  m_statusStrip = new TStatusStrip(this);
  m_layout->addWidget(m_client, 1);
  m_layout->addWidget(m_statusStrip);
  setCentralWidget(central);
}

TStatusFrame::~TStatusFrame() {
  // The menus die after this part of the frame, with the widget's children.
  for (const QObject* menu : m_menus) disconnect(menu, nullptr, this, nullptr);
  m_menus.clear();
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  if (g_helpMode) SetHelpMode(false);
  delete m_help;
}

QWidget* TStatusFrame::StatusStrip() const {
  return m_statusStrip;
}

QMdiArea* TStatusFrame::Client() const {
  return m_client;
}

void TStatusFrame::SetTopStrip(QWidget* strip) {
  m_layout->insertWidget(0, strip);
}

bool TStatusFrame::Report(StatusError error) {
  if (error == StatusError::None) return true;
  platform::ShowMessageBox(StatusErrorText(error), "", platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, Handle());
  return false;
}

void TStatusFrame::RepaintStatus() {
  if (!m_line.IsBlocked()) m_statusStrip->update();
}

bool TStatusFrame::SetStatus(int sep1, int sep2, int sep3, std::optional<std::string> text1,
                             std::optional<std::string> text2, std::optional<std::string> text3,
                             std::optional<std::string> text4) {
  const bool ok = Report(m_line.SetStatus(sep1, sep2, sep3, std::move(text1), std::move(text2),
                                          std::move(text3), std::move(text4)));
  RepaintStatus();
  return ok;
}

bool TStatusFrame::SetSeparator(int i, int x) {
  if (!Report(m_line.SetSeparator(i, x))) return false;
  RepaintStatus();
  return true;
}

bool TStatusFrame::ShowStatusText(int i, std::string_view text) {
  if (!Report(m_line.ShowStatusText(i, std::string(text)))) return false;
  SetTimer(kTimerStatusHighlight, std::chrono::milliseconds(1000));
  RepaintStatus();
  return true;
}

void TStatusFrame::RestoreField3(const std::string& text) {
  m_line.SetText(3, text);
  RepaintStatus();
}

bool TStatusFrame::SetFieldColour(int i, int red, int green, int blue) {
  const auto channel = [](int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  };
  if (!Report(m_line.SetFieldColour(i, Rgb{channel(red), channel(green), channel(blue)}))) {
    return false;
  }
  RepaintStatus();
  return true;
}

bool TStatusFrame::SetStatusStyle(int style) {
  if (!Report(m_line.SetStatusStyle(style))) return false;
  RepaintStatus();
  return true;
}

bool TStatusFrame::SetFieldAlign(int i, int align) {
  if (!Report(m_line.SetFieldAlign(i, align))) return false;
  RepaintStatus();
  return true;
}

bool TStatusFrame::BlockStatus() {
  return Report(m_line.Block());
}

bool TStatusFrame::UnblockStatus() {
  if (!Report(m_line.Unblock())) return false;
  RepaintStatus();
  return true;
}

void TStatusFrame::EndStatusHighlight() {
  m_line.ClearHighlight();
  RepaintStatus();
}

std::optional<std::string> TStatusFrame::GetButtonHelp(int, int) {
  return std::nullopt;
}

std::string TStatusFrame::GetMenuHint(int) {
  return {};
}

bool TStatusFrame::HelpMode() {
  return g_helpMode;
}

void TStatusFrame::SetHelpMode(bool on) {
  if (on == g_helpMode) return;
  g_helpMode = on;
  // The override cursor stays the help cursor over every window and menu until help
  // mode ends, as the class cursor comes back then.
  if (on) {
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  } else {
    QApplication::restoreOverrideCursor();
    // A menu closed during help mode left its hint in field 3.
    if (std::optional<std::string> saved = m_menuHint.Leave()) RestoreField3(*saved);
  }
}

void TStatusFrame::ShowHelp(int context) {
  if (m_help == nullptr) m_help = new THelpWindow(nullptr);
  m_help->ShowContext(context);
}

void TStatusFrame::MenuItemHighlighted(int id, bool popup) {
  if (popup || !HasMenuHint(id)) return;
  if (!m_menuHint.Enter(id, m_line.Text(3))) return;
  ShowStatusText(3, CutCharacters(GetMenuHint(id), kMenuHintLimit));
}

void TStatusFrame::MenuClosed() {
  if (g_helpMode) return;
  if (std::optional<std::string> saved = m_menuHint.Leave()) RestoreField3(*saved);
}

void TStatusFrame::WatchMenu(QMenu* menu) {
  menu->setStyle(GreyedItemsMenuStyle());
  connect(menu, &QMenu::hovered, this, [this](QAction* action) {
    if (action->isSeparator()) return;
    MenuItemHighlighted(action->data().toInt(), action->menu() != nullptr);
  });
  connect(menu, &QMenu::aboutToHide, this, [this, menu] {
    // Only the outermost menu's closing ends the hint; a submenu closing leaves the
    // user in the menu.
    if (qobject_cast<QMenu*>(menu->parentWidget()) == nullptr) MenuClosed();
  });
  m_menus.insert(menu);
  connect(menu, &QObject::destroyed, this, [this, menu] { m_menus.erase(menu); });
  InstallMenuHelpFilter();
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) WatchMenu(sub);
  }
}

void TStatusFrame::InstallMenuHelpFilter() {
  // Installing again moves the filter to the front, before a help-key filter installed
  // since (the one that posts the help context of dialogs).
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
  }
}

bool TStatusFrame::eventFilter(QObject* watched, QEvent* event) {
  // F1 in an open menu of the frame: help mode on, then the highlighted item is chosen,
  // which yields its help instead of running. The command goes to the frame directly, as a
  // greyed item's action does not trigger and its help is wanted as well.
  if (event->type() == QEvent::KeyPress) {
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (menu != nullptr && m_menus.count(menu) != 0 && key->key() == Qt::Key_F1 &&
        key->modifiers() == Qt::NoModifier) {
      SetHelpMode(true);
      if (QAction* active = menu->activeAction(); active != nullptr && active->menu() == nullptr) {
        menu->close();
        for (QWidget* w = menu->parentWidget(); w != nullptr; w = w->parentWidget()) {
          if (auto* parentMenu = qobject_cast<QMenu*>(w)) parentMenu->close();
        }
        Command(active->data().toInt());
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TStatusFrame::Command(int id) {
  if (id == kCmdHelpModeOn) {
    SetHelpMode(true);
    return true;
  }
  if (id == kCmdHelpModeOff) {
    SetHelpMode(false);
    return true;
  }
  if (g_helpMode) {
    SetHelpMode(false);
    Post(platform::WM_HELPREQUEST, static_cast<platform::WParam>(id));
    return true;
  }
  return false;
}

platform::LResult TStatusFrame::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  switch (message) {
    case platform::WM_HELPREQUEST:
      ShowHelp(static_cast<int>(wParam));
      return 0;
    case platform::WM_STATUSTEXT:
      ShowStatusText(3, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      return 0;
    case platform::WM_TIMER:
      KillTimer(static_cast<platform::TimerId>(wParam));
      EndStatusHighlight();
      return 0;
    default:
      return TWindowBase::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace shell

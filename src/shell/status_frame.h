#pragma once

#include <QMainWindow>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "qtplatform/window_base.h"
#include "shell/field_hint.h"
#include "shell/status_line.h"

class QMdiArea;
class QMenu;
class QVBoxLayout;

namespace shell {

class TLogoClient;
class TStatusStrip;
class THelpWindow;

// The MDI frame with the four-field status line along its bottom edge, help mode
// (Shift+F1) and the menu hints. The client area shows the logo picture.
//
// The status operations show a warning box without caption for a bad field, separator
// or block state ("Illegal Field specified!", ...) and then change nothing.
class TStatusFrame : public QMainWindow, public qtplatform::TWindowBase {
  Q_OBJECT

public:
  explicit TStatusFrame(QWidget* parent = nullptr);
  ~TStatusFrame() override;

  // A separator of -1 or a text left as nullopt keeps the old value.
  bool SetStatus(int sep1, int sep2, int sep3, std::optional<std::string> text1,
                 std::optional<std::string> text2, std::optional<std::string> text3,
                 std::optional<std::string> text4);
  bool SetSeparator(int i, int x);
  // Stores the text, shows it highlighted and ends the highlight one second later
  // (timer 1200, restarted by every call).
  bool ShowStatusText(int i, std::string_view text);
  bool SetFieldColour(int i, int red, int green, int blue);
  bool SetStatusStyle(int style);
  bool SetFieldAlign(int i, int align);
  bool BlockStatus();
  bool UnblockStatus();
  const TStatusLine& StatusLine() const { return m_line; }
  QWidget* StatusStrip() const;

  // Help on a point of the frame; the frame has none.
  virtual std::optional<std::string> GetButtonHelp(int x, int y);
  // The hint of a menu item; none here, the main frame answers from its hint table.
  virtual std::string GetMenuHint(int id);

  // Help mode: on by command 901, off by 902 or by the next command or toolbar button,
  // which then yields WM_HELPREQUEST instead of running.
  static bool HelpMode();
  void SetHelpMode(bool on);
  // Opens the help at `context` (WM_HELPREQUEST).
  virtual void ShowHelp(int context);
  const std::string& HelpFile() const { return m_helpFile; }
  void SetHelpFile(std::string name) { m_helpFile = std::move(name); }
  // The help window once it has been opened, else nullptr.
  THelpWindow* HelpWindowIfOpen() const { return m_help; }

  // A menu item was highlighted (WM_MENUSELECT) / the menu closed.
  void MenuItemHighlighted(int id, bool popup);
  void MenuClosed();
  // Connects a menu (and its submenus) to the menu hints and the F1 of open menus.
  void WatchMenu(QMenu* menu);
  // Puts the F1 handling of the frame's menus in front of the application's other event
  // filters (again after another filter was installed).
  void InstallMenuHelpFilter();

  QMdiArea* Client() const;
  TLogoClient* LogoClient() const { return m_client; }

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;
  // The help-mode filter: 901 and 902, and in help mode every other command becomes
  // WM_HELPREQUEST. Answers true when the command was consumed.
  bool Command(int id) override;

protected:
  // Puts a strip (the toolbar) above the client area.
  void SetTopStrip(QWidget* strip);
  // Timer 1200 fired: the highlight ends.
  void EndStatusHighlight();
  // Shows the warning of a failed status operation; answers whether it succeeded.
  bool Report(StatusError error);
  void RepaintStatus();
  // Puts a saved field-3 text back quietly (after a hint).
  void RestoreField3(const std::string& text);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TStatusLine m_line;
  TFieldHint m_menuHint;
  std::string m_helpFile;
  QVBoxLayout* m_layout = nullptr;
  TLogoClient* m_client = nullptr;
  TStatusStrip* m_statusStrip = nullptr;
  THelpWindow* m_help = nullptr;
  std::set<const QObject*> m_menus;
};

}  // namespace shell

#pragma once

#include <QShortcut>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/help_list.h"
#include "shell/menu_table.h"
#include "shell/toolbar_frame.h"

class QAction;
class QMenu;

namespace shell {

struct TInfoDialogData;

// The program's MDI frame "RALO - Kassiopa": menu 100, the accelerators, ten toolbar
// buttons, the status line and the logo client. It turns every command into a call of
// the subsystem that implements it (the command registry), runs the frame's timers,
// asks before closing and keeps the menu states of the category window, the extended
// selection, the Datex-J session and simulation mode.
//
// A command is offered (menu item enabled, its toolbar button up) only when it has a
// handler and no state greys it; until a subsystem registers its handler the item stays
// greyed.
class TMainFrame : public TToolbarFrame {
  Q_OBJECT

public:
  static constexpr int kButtons = 10;
  static constexpr const char* kTitle = "RALO - Kassiopa";
  static constexpr const char* kHelpFileName = "KSHELP.HLP";
  static constexpr const char* kCloseQuestion =
      "Wollen Sie\n\rRALO - Kassiopa\n\rohne Datensicherung beenden?";

  // The command each toolbar button runs (0: the frame's own action).
  static constexpr std::array<int, kButtons> kButtonCommands = {0,   132, 133, 0,   111,
                                                                141, 120, 134, 135, 0};

  TMainFrame(const MenuTable& menu, THelpList hints, QWidget* parent = nullptr);
  ~TMainFrame() override;

  // The frame set-up: status line, information dialog, login, lead time, first ledger
  // window, timers.
  void SetupWindow();
  // Asked before the frame closes; answers whether it may.
  bool CanClose();
  // Opens the first account ledger window; ends the program when access is not granted.
  void CreateChild();
  // The hint of HelpList.DAT, else the menu resource's own hint for the commands the
  // file has no room for.
  std::string GetMenuHint(int id) override;

  // Runs command `id` as the menu would (after the help-mode filter); answers the
  // command's result, 0 for a greyed command, which does nothing.
  int RunCommand(int id);
  bool Command(int id) override;

  // Menu states. An item is enabled when it has a handler and no state greys it.
  bool IsItemEnabled(int id) const;
  void SetItemGrayed(int id, bool grayed);
  bool IsItemStateGrayed(int id) const { return m_grayed.count(id) != 0; }
  QAction* Action(int id) const;
  // A toolbar button is up when its command is offered and no state disables it.
  void SetButtonState(int n, bool enabled);
  bool IsButtonEnabled(int n) const { return Toolbar().IsEnabled(n); }
  // Refreshes every item and button from the handlers and states.
  void RefreshCommandStates();

  // Simulation toggle (command 114) and the menu states it sets.
  void ToggleSimulation();
  void SetSimulationMenus(bool gray, const std::string& itemText);
  bool CloseAllowed() const { return m_closeAllowed; }

  // States the subsystems enter; leaving them is the frame's answer to
  // WM_CATWINDOWCLOSED, WM_DATEXJCLOSED and WM_SELECTIONENDED.
  void CategoryWindowOpened(platform::WindowHandle window);
  void DatexJSessionOpened();
  void ExtendedSelectionStarted();

  // The window handle of the information dialog while it runs at start-up.
  platform::WindowHandle StartupInfoDialog() const;

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

signals:
  // The frame accepted its close: the program's message loop ends.
  void frameClosed();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildMenu(const MenuTable& menu);
  void BuildMenuNodes(QMenu* parent, const std::vector<MenuNode>& nodes);
  void BuildAccelerators(const MenuTable& menu);
  void RegisterOwnCommands();
  void RunInfoDialog(bool startup);
  void ToolButton(int n);
  void Timer(unsigned id);
  void ArrangeIcons();
  void ShowSimulationStatus(bool on);

  THelpList m_hints;
  MenuTable m_menu;
  std::map<int, QAction*> m_actions;
  std::vector<int> m_ownCommands;
  std::vector<QShortcut*> m_shortcuts;
  std::set<int> m_grayed;
  std::array<bool, kButtons> m_buttonOff{};
  bool m_closeAllowed = true;
  bool m_closing = false;
  TInfoDialogData* m_startupInfo = nullptr;
  QObject* m_helpKeyFilter = nullptr;
};

// The frame while it lives, else nullptr.
TMainFrame* MainFrame();

}  // namespace shell

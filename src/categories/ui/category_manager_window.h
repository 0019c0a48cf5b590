#pragma once

// The category manager "Kategorien": the MDI child of the frame (command 120, toolbar
// button 7) with the category tree list (control 100, no dragging) and five picture
// buttons of 64 x 40 pixels: 107 print, 102 new, 101 change, 103 delete, 109 close. The
// frame's commands 123, 108, 109 and 110 press 107, 102, 101 and 103. What the buttons do
// is the headless manager's (categories/category_manager.h); the window asks, shows and
// refills its list.
//
// At most one exists: opened, it tells the frame (which greys 120 and button 7 and
// offers 108, 109, 110, 123); closed, it sends WM_CATWINDOWCLOSED to the frame. Its tree
// list saves Tree.Dat on the way out while "Kategorienverzeichnis festhalten" is on.
// Simulation mode needs nothing of its own here: the frame closes the window before it
// ends the mode and puts the data set back.

#include <QWidget>

#include <functional>
#include <memory>

#include "categories/category_choice.h"
#include "categories/category_manager.h"
#include "qtplatform/window_base.h"

class QListWidget;
class QPushButton;

namespace categories::ui {

class TCategoryTreeList;

inline constexpr const char* kManagerCaption = "Kategorien";
inline constexpr int kManagerHelpContext = 2200;
inline constexpr const char* kManagerHint = "Der Kategorienmanager";
inline constexpr int kManagerWidth = 380;
inline constexpr int kManagerHeight = 310;

namespace manager_id {
inline constexpr int kTree = 100;
inline constexpr int kChange = 101;
inline constexpr int kNew = 102;
inline constexpr int kDelete = 103;
inline constexpr int kPrint = 107;
inline constexpr int kClose = 109;
}  // namespace manager_id

class TCategoryManagerWindow : public QWidget, public qtplatform::TWindowBase {
  Q_OBJECT

public:
  explicit TCategoryManagerWindow(const CategoryManagerSources& sources, QWidget* parent = nullptr);
  ~TCategoryManagerWindow() override;

  TCategoryTreeList& Tree() const { return *m_tree; }
  TCategoryManager& Manager() const { return *m_manager; }
  QPushButton* Button(int id) const;

  bool Command(int id) override;
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

  // The open manager, or nullptr.
  static TCategoryManagerWindow* Open();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void Layout();
  void Refill();
  void Tell(const std::string& error);
  void New();
  void Change();
  void Delete();
  void Print();
  void CloseWindow();

  CategoryChoice m_choice;
  QListWidget* m_list = nullptr;
  std::unique_ptr<TCategoryTreeList> m_tree;
  std::unique_ptr<TCategoryManager> m_manager;
  QPushButton* m_buttons[5] = {};
};

// Makes the window, puts it into the frame's MDI area (a window of its own without a
// frame), shows it and tells the frame; an open one is only brought to the front.
TCategoryManagerWindow* OpenCategoryManager();

// Puts the manager into the program: the dialogs "KAT" and "KATMSG", and the commands
// 120, 108, 109, 110 and 123. `sources` answers BUCH and the accounts (KAT is the tree's).
void InstallCategoryManager(std::function<CategoryManagerSources()> sources);

}  // namespace categories::ui

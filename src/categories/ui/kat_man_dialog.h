#pragma once

// The category picker "Kat_Man" (categories/category_picker.h says what it does).

#include <memory>

#include "categories/category_picker.h"
#include "categories/category_source.h"
#include "categories/tree_log.h"
#include "qtplatform/dialog.h"

namespace categories::ui {

class TCategoryTreeList;

class TKatManDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TKatManDialog(QWidget* parent, CategoryPickerData& data);
  ~TKatManDialog() override;

  TCategoryTreeList& Tree() const { return *m_tree; }
  const TCategoryPickerLogic& Logic() const { return m_logic; }

  bool Command(int id) override;
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;
  void showEvent(QShowEvent* event) override;

private:
  // Takes the selected line (and in split mode the amounts); sends the choice to
  // `receiver`. Answers whether the part was the last one.
  bool TakePart(platform::WindowHandle receiver, bool* readFailed);
  void ShowAmounts();

  CategoryPickerData& m_data;
  TCategoryPickerLogic m_logic;
  std::unique_ptr<TCategoryTreeList> m_tree;
  bool m_moved = false;
};

// Registers the runner of "Kat_Man" with the Qt responder.
void RegisterCategoryDialogs();

// Puts the category tree into the program: the picker's runner, where the tree finds
// KAT (`kat`), and where it logs what it found wrong in KAT or Tree.Dat (`log`, the
// program's KASSIOPA.LOG).
void InstallCategories(KatTableProvider kat, TreeLogSink log);

}  // namespace categories::ui

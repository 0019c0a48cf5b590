#pragma once

// TDialog: the base class of every dialog of the program. It is made from a dialog
// resource found by name (dialog_resources.h), maps the controls' ids (object names
// "id<number>") to widgets and offers the by-id operations the dialogs use. It
// implements platform::FieldAccess, so the field readers (platform/field_readers.h)
// work on it directly:
//
//   class TKontoDialog : public qtplatform::TDialog {
//   public:
//     explicit TKontoDialog(QWidget* parent) : TDialog(parent, "KONTO_ALG") {
//       SetHelpContext(2100);
//     }
//   protected:
//     bool Validate() override {
//       return platform::ReadText(*this, 101, m_name) &&
//              platform::ReadNumber(*this, 102, m_limit, 2, platform::NotNegative, true);
//     }
//     bool Command(int id) override { ... return TDialog::Command(id); }
//   };
//
// Life: the constructor saves the help context and sets it to 0; the destructor puts
// the saved one back. OK (id 1) ends the dialog with 1 only when Validate answers true;
// Cancel (id 2, also Esc and the close box) ends it with 2.
//
// Controls by kind: texts work on line edits, plain text edits, labels, buttons, group
// boxes and combo boxes; list operations on QListWidget (list box) and QComboBox (combo
// box). An unknown id is a programming error: a soft assert, and the operation answers
// its failure value (-1, empty, false).

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_context.h"
#include "platform/field_access.h"
#include "qtplatform/window_base.h"

class QWidget;

namespace qtplatform {

// What a control reports besides button clicks (which reach Command).
enum class ControlEvent { SelectionChanged, DoubleClicked, TextChanged, FocusIn };

// The state of one owner-drawn list item.
struct OwnerDrawItem {
  int index = -1;
  std::intptr_t data = 0;
  std::string text;
  bool selected = false;
  bool focused = false;
};
using OwnerDraw = std::function<void(platform::DrawContext& dc, const platform::Rect& rect,
                                     const OwnerDrawItem& item)>;

class TDialog : public QDialog, public TWindowBase, public platform::FieldAccess {
  Q_OBJECT

public:
  TDialog(QWidget* parent, std::string_view resource);
  ~TDialog() override;

  // False when the resource was not found; Execute then answers -1 without showing.
  bool IsValid() const { return m_valid; }
  const std::string& ResourceName() const { return m_resource; }

  // Runs the dialog modally; answers the value it ended with.
  int Execute();
  // Ends a modal run with `result` (EndDialog).
  void EndDialog(int result);

  void SetHelpContext(std::int32_t context);
  void SetCaption(std::string_view caption);

  // Controls.
  QWidget* Control(int id) const;
  bool HasControl(int id) const { return m_controls.count(id) != 0; }
  std::vector<int> ControlIds() const;
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  std::string Text(int id) const;
  void SetText(int id, std::string_view text);
  // GetDlgItemInt: the text as a whole number; *ok false (and 0) when it is none.
  long Number(int id, bool* ok = nullptr) const;
  void SetNumber(int id, long value);
  void Check(int id, bool checked = true);
  bool IsChecked(int id) const;
  // Checks `id` and unchecks the other buttons of first ... last.
  void CheckRadio(int first, int last, int id);
  // The checked button of first ... last, 0 when none is.
  int CheckedRadio(int first, int last) const;
  void Enable(int id, bool enabled = true);
  void Disable(int id) { Enable(id, false); }
  void Show(int id, bool shown = true);
  void Hide(int id) { Show(id, false); }
  void Focus(int id);
  // Selects the characters [from, to) of an edit field; to = -1 selects to the end.
  void SelectText(int id, int from, int to = -1);

  // List box and combo box operations. Indexes are 0-based; -1 is "none" / failure.
  int AddString(int id, std::string_view text);
  int InsertString(int id, int index, std::string_view text);  // index -1: at the end
  int DeleteString(int id, int index);                         // answers the remaining count
  void ResetContent(int id);
  int Count(int id) const;
  std::string ItemText(int id, int index) const;
  // Case-insensitive prefix search from the item after `startAfter` (-1: from the
  // first), wrapping round to the start; the first match or -1.
  int FindString(int id, int startAfter, std::string_view prefix) const;
  int FindStringExact(int id, int startAfter, std::string_view text) const;
  // Selects the first item found by FindString; answers its index or -1.
  int SelectString(int id, int startAfter, std::string_view prefix);
  int CurSel(int id) const;
  bool SetCurSel(int id, int index);  // -1 clears the selection
  // Multi-selection list boxes.
  int SelCount(int id) const;
  std::vector<int> SelItems(int id) const;
  bool SetSel(int id, int index, bool selected);  // index -1: every item
  bool SetItemData(int id, int index, std::intptr_t data);
  std::intptr_t ItemData(int id, int index) const;
  // Draws the items of list box `id` through `draw`, each `itemHeight` pixels high.
  void SetOwnerDraw(int id, OwnerDraw draw, int itemHeight);

  // Field `id` shows `hint` in the status line: WM_STATUSTEXT goes to the parent window
  // (the frame when the parent is none of the program's windows) now and whenever the
  // field gets the focus.
  void SetFieldHint(int id, std::string hint);

  // platform::FieldAccess
  std::string FieldText(int id) const override { return Text(id); }
  void SetFieldText(int id, std::string_view text) override { SetText(id, text); }
  void FocusField(int id) override { Focus(id); }
  void SelectFieldText(int id, int from, int to) override { SelectText(id, from, to); }
  platform::WindowHandle FieldWindow() const override { return Handle(); }

  // A button with id `id` was pressed (or a WM_COMMAND arrived). The base ends the
  // dialog for IDOK (when Validate answers true) and IDCANCEL; answers whether handled.
  bool Command(int id) override;

  // The window that receives WM_STATUSTEXT of the hints.
  platform::WindowHandle HintTarget() const;

protected:
  // The dialog's own validation, asked by OK.
  virtual bool Validate() { return true; }
  virtual bool CanClose() { return true; }
  // Called once before the first show, when every control exists (SetupWindow).
  virtual void SetupDialog() {}
  // Selection changes, double clicks, text edits and focus of controls.
  virtual void ControlNotify(int id, ControlEvent event);

  void reject() override;  // Esc and the close box: Command(IDCANCEL)
  void accept() override;  // Enter on a default button reaches Command through it
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void MapControls();
  void ConnectControl(int id, QWidget* widget);
  void SendHint(int id) const;

  std::string m_resource;
  bool m_valid = false;
  bool m_setupDone = false;
  std::int32_t m_savedHelpContext;
  std::map<int, QWidget*> m_controls;
  std::map<int, std::string> m_hints;
};

}  // namespace qtplatform

#pragma once

// The list dialog shared by the investment list "ANLAGELISTE" and the credit list
// "KREDITLISTE": the records of one file (record_list.h) one line each in list box 150,
// with "einfügen" (102), "bearbeiten" (101, also a double click) and "löschen" (103).
// Records are edited in their own dialog, run through the responder with a RecordEdit.
// OK writes the file anew (telling when that fails) and closes; Cancel closes without
// writing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "calculators/record_list.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/dialog.h"
#include "qtplatform/qt_responder.h"

namespace calculators::ui {

inline constexpr int kIdRecordList = 150;
inline constexpr int kIdRecordEdit = 101;
inline constexpr int kIdRecordInsert = 102;
inline constexpr int kIdRecordDelete = 103;

// What a record dialog edits: a copy of the record, taken back on OK.
template <class Item>
class RecordEdit : public platform::DialogData {
public:
  Item record;
  std::string caption;
  std::int32_t helpContext = 0;
};

template <class Item>
struct RecordListSetup {
  const char* fileName;
  const char* resource;
  std::int32_t helpContext;
  const char* recordResource;
  const char* newCaption;
  std::int32_t newHelpContext;
  const char* editCaption;
  std::int32_t editHelpContext;
  std::function<std::string(const Item&)> line;
  std::string saveFailedText;
  const char* saveFailedCaption;
};

template <class Item>
class TRecordListDialog : public qtplatform::TDialog {
public:
  TRecordListDialog(QWidget* parent, RecordListSetup<Item> setup)
      : TDialog(parent, setup.resource), m_setup(std::move(setup)), m_list(m_setup.fileName) {
    SetHelpContext(m_setup.helpContext);
    m_list.Load();
  }

  const TRecordList<Item>& List() const { return m_list; }

  bool Command(int id) override {
    switch (id) {
      case kIdRecordInsert:
        Insert();
        return true;
      case kIdRecordEdit:
        EditSelected();
        return true;
      case kIdRecordDelete:
        DeleteSelected();
        return true;
      default:
        return TDialog::Command(id);
    }
  }

protected:
  void SetupDialog() override { FillList(0); }

  void ControlNotify(int id, qtplatform::ControlEvent event) override {
    if (id != kIdRecordList) {
      TDialog::ControlNotify(id, event);
    } else if (event == qtplatform::ControlEvent::SelectionChanged) {
      EnableButtons();
    } else if (event == qtplatform::ControlEvent::DoubleClicked) {
      EditSelected();
    }
  }

  bool Validate() override {
    if (!m_list.Save()) {
      platform::ShowMessageBox(m_setup.saveFailedText, m_setup.saveFailedCaption,
                               platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
    }
    return true;
  }

private:
  void FillList(int select) {
    ResetContent(kIdRecordList);
    for (int i = 0; i < m_list.Count(); ++i) AddString(kIdRecordList, m_setup.line(*m_list.At(i)));
    if (m_list.Count() > 0) SetCurSel(kIdRecordList, select < m_list.Count() ? select : 0);
    EnableButtons();
  }

  void EnableButtons() {
    const bool selected = CurSel(kIdRecordList) >= 0;
    Enable(kIdRecordEdit, selected);
    Enable(kIdRecordDelete, selected);
  }

  bool RunRecordDialog(RecordEdit<Item>& edit) {
    platform::DialogRequest request;
    request.resource = m_setup.recordResource;
    request.caption = edit.caption;
    request.owner = Handle();
    request.data = &edit;
    return platform::RunDialog(request) == platform::IDOK;
  }

  void Insert() {
    RecordEdit<Item> edit;
    edit.caption = m_setup.newCaption;
    edit.helpContext = m_setup.newHelpContext;
    if (!RunRecordDialog(edit) || !m_list.Append(edit.record)) return;
    FillList(m_list.Count() - 1);
  }

  void EditSelected() {
    const int index = CurSel(kIdRecordList);
    Item* item = m_list.At(index);
    if (item == nullptr) return;
    RecordEdit<Item> edit;
    edit.record = *item;
    edit.caption = m_setup.editCaption;
    edit.helpContext = m_setup.editHelpContext;
    if (!RunRecordDialog(edit)) return;
    *item = edit.record;
    FillList(index);
  }

  void DeleteSelected() {
    const int index = CurSel(kIdRecordList);
    if (m_list.At(index) == nullptr) return;
    m_list.Remove(index);
    FillList(index > 0 ? index - 1 : 0);
  }

  RecordListSetup<Item> m_setup;
  TRecordList<Item> m_list;
};

// Registers the runners of the list `setup` names and of its record dialog `Dialog`, which
// is made from (parent, RecordEdit<Item>&).
template <class Item, class Dialog>
void RegisterRecordListDialogs(RecordListSetup<Item> (*setup)()) {
  qtplatform::RegisterDialogRunner(
      setup().resource, [setup](QWidget* parent, platform::DialogRequest&) {
        std::unique_ptr<TRecordListDialog<Item>> dialog;
        {
          // Loading the file is the preparation the hourglass stands for.
          platform::WaitCursor wait;
          dialog = std::make_unique<TRecordListDialog<Item>>(parent, setup());
        }
        return dialog->Execute();
      });
  qtplatform::RegisterDialogRunner(setup().recordResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* edit = dynamic_cast<RecordEdit<Item>*>(request.data);
                                     if (edit == nullptr) return -1;
                                     Dialog dialog(parent, *edit);
                                     return dialog.Execute();
                                   });
}

// Runs the dialog `resource` over `owner` with `data`; answers its result.
inline int RunResource(const char* resource, platform::WindowHandle owner,
                       platform::DialogData* data = nullptr) {
  platform::DialogRequest request;
  request.resource = resource;
  request.owner = owner;
  request.data = data;
  return platform::RunDialog(request);
}

}  // namespace calculators::ui

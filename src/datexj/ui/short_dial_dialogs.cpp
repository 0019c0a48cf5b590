#include "datexj/ui/short_dial_dialogs.h"

#include "base/beep.h"
#include "base/data_dir.h"
#include "platform/field_readers.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"

namespace datexjui {
namespace {

constexpr int kList = 100;
constexpr int kNew = 310, kDelete = 311, kClose = 312, kEdit = 313, kSend = 352;

bool EditEntry(platform::WindowHandle owner, datexj::ShortDialEntry& entry) {
  RegisterShortDialDialogs();
  ShortDialEdit edit;
  edit.entry = entry;
  platform::DialogRequest request;
  request.resource = "Kurzwahl_Daten";
  request.owner = owner;
  request.data = &edit;
  if (platform::RunDialog(request) != platform::IDOK) return false;
  entry = edit.entry;
  return true;
}

}  // namespace

void RegisterShortDialDialogs() {
  static const bool registered = [] {
    qtplatform::RegisterDialogRunner("Kurzwahl_Daten",
                                     [](QWidget* parent, platform::DialogRequest& r) {
                                       auto* edit = dynamic_cast<ShortDialEdit*>(r.data);
                                       if (edit == nullptr) return -1;
                                       TKurzwahlDaten dialog(parent, edit->entry);
                                       return dialog.Execute();
                                     });
    return true;
  }();
  (void)registered;
}

TKurzwahlDaten::TKurzwahlDaten(QWidget* parent, datexj::ShortDialEntry& entry)
    : TDialog(parent, "Kurzwahl_Daten"), m_entry(entry) {}

void TKurzwahlDaten::SetupDialog() {
  SetText(100, m_entry.Target);
  SetText(101, m_entry.Code);
}

bool TKurzwahlDaten::Validate() {
  datexj::ShortDialEntry typed;
  if (!platform::ReadText(*this, 100, typed.Target)) return false;
  if (!platform::ReadText(*this, 101, typed.Code)) return false;
  m_entry = typed;
  return true;
}

TKurzwahlListe::TKurzwahlListe(QWidget* parent, RowReader readRow)
    : TDialog(parent, "Kurzwahl_Liste"), m_readRow(std::move(readRow)) {}

void TKurzwahlListe::SetupDialog() {
  m_list = datexj::OpenShortDialList(base::DataDirectory());
  ShowList(0);
}

void TKurzwahlListe::ShowList(int select) {
  ResetContent(kList);
  for (const datexj::ShortDialEntry& e : m_list.entries) AddString(kList, e.Target + "\t" + e.Code);
  SetCurSel(kList, select);
  UpdateButtons();
}

void TKurzwahlListe::UpdateButtons() {
  // The first entry (the access page) can be sent, not changed or deleted.
  const int selected = CurSel(kList);
  Enable(kSend, selected >= 0);
  Enable(kEdit, selected > 0);
  Enable(kDelete, selected > 0);
}

bool TKurzwahlListe::Command(int id) {
  const int selected = CurSel(kList);
  const auto save = [this] { datexj::SaveShortDialList(base::DataDirectory(), m_list); };
  switch (id) {
    case kNew: {
      datexj::ShortDialEntry entry;
      if (m_readRow) entry = datexj::ShortDialPrefill(m_readRow(1, 1, 40), m_readRow(24, 1, 40));
      if (EditEntry(Handle(), entry)) {
        m_list.entries.push_back(entry);
        save();
        ShowList(static_cast<int>(m_list.entries.size()) - 1);
      }
      return true;
    }
    case kEdit: {
      if (selected <= 0) {
        base::Beep();
        return true;
      }
      datexj::ShortDialEntry entry = m_list.entries[static_cast<std::size_t>(selected)];
      if (EditEntry(Handle(), entry)) {
        m_list.entries[static_cast<std::size_t>(selected)] = entry;
        save();
        ShowList(selected);
      }
      return true;
    }
    case kDelete: {
      if (selected <= 0) return true;
      if (platform::ShowMessageBox("Eintrag wird gelöscht", "Eintrag löschen",
                                   platform::BoxIcon::Exclamation, platform::BoxButtons::OkCancel,
                                   Handle()) != platform::IDOK) {
        return true;
      }
      m_list.entries.erase(m_list.entries.begin() + selected);
      save();
      ShowList(std::min(selected, static_cast<int>(m_list.entries.size()) - 1));
      return true;
    }
    case kSend:
      if (selected < 0) {
        base::Beep();
        return true;
      }
      m_result = datexj::ShortDialKeys(m_list.entries[static_cast<std::size_t>(selected)].Code);
      EndDialog(platform::IDOK);
      return true;
    case kClose:
      m_result.clear();
      EndDialog(platform::IDCANCEL);
      return true;
    default:
      return TDialog::Command(id);
  }
}

void TKurzwahlListe::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id == kList && event == qtplatform::ControlEvent::SelectionChanged) UpdateButtons();
  if (id == kList && event == qtplatform::ControlEvent::DoubleClicked) Command(kEdit);
  TDialog::ControlNotify(id, event);
}

std::string OpenShortDialList(QWidget* parent, RowReader readRow) {
  TKurzwahlListe dialog(parent, std::move(readRow));
  dialog.Execute();
  return dialog.Result();
}

}  // namespace datexjui

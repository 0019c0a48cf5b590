#include "datexj/ui/modem_dialogs.h"

#include "base/beep.h"
#include "base/data_dir.h"
#include "datexj/configuration_rules.h"
#include "datexj/ui/config_messages.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"

namespace datexjui {
namespace {

constexpr int kList = 111;
constexpr int kNew = 310, kDelete = 311, kFinish = 312, kEdit = 313;
constexpr int kFields[] = {121, 122, 123, 125, 126, 127};

std::string* Field(datexj::ModemEntry& e, int index) {
  std::string* fields[] = {&e.Name, &e.BaudRate, &e.Dial, &e.Reset, &e.Init, &e.Hangup};
  return fields[index];
}

}  // namespace

TModemNeu::TModemNeu(QWidget* parent, datexj::ModemEntry& entry)
    : TDialog(parent, "Modem_Neu"), m_entry(entry) {}

void TModemNeu::SetupDialog() {
  for (int i = 0; i < 6; ++i) SetText(kFields[i], *Field(m_entry, i));
}

bool TModemNeu::Validate() {
  datexj::ModemEntry typed;
  for (int i = 0; i < 6; ++i) *Field(typed, i) = Text(kFields[i]);
  if (const auto message = datexj::CheckModemEntry(typed)) {
    ShowConfigMessage(Handle(), *message);
    Focus(message->field);
    return false;
  }
  m_entry = typed;
  return true;
}

TModemAuswahl::TModemAuswahl(QWidget* parent, datexj::DatexJParams& params,
                             std::int32_t& modemIndex)
    : TDialog(parent, "Modem_Auswahl"), m_params(params), m_modemIndex(modemIndex) {}

void TModemAuswahl::SetupDialog() {
  // Neither file readable: an empty list to fill anew.
  m_list = datexj::LoadModemList(base::DataDirectory());
  const int count = static_cast<int>(m_list.entries.size());
  ShowList(m_modemIndex >= 0 && m_modemIndex < count ? m_modemIndex : -1);
}

void TModemAuswahl::ShowList(int select) {
  ResetContent(kList);
  for (const datexj::ModemEntry& m : m_list.entries) AddString(kList, m.Name + "\t" + m.BaudRate);
  SetCurSel(kList, select);
  UpdateButtons();
}

void TModemAuswahl::UpdateButtons() {
  const bool selected = CurSel(kList) >= 0;
  Enable(kDelete, selected);
  Enable(kFinish, selected);
  Enable(kEdit, selected);
  if (!selected) Focus(kNew);
}

bool TModemAuswahl::Edit(datexj::ModemEntry& entry) {
  RegisterModemDialogs();
  ModemEdit edit;
  edit.entry = entry;
  platform::DialogRequest request;
  request.resource = "Modem_Neu";
  request.owner = Handle();
  request.data = &edit;
  if (platform::RunDialog(request) != platform::IDOK) return false;
  entry = edit.entry;
  return true;
}

void RegisterModemDialogs() {
  static const bool registered = [] {
    qtplatform::RegisterDialogRunner("Modem_Neu", [](QWidget* parent, platform::DialogRequest& r) {
      auto* edit = dynamic_cast<ModemEdit*>(r.data);
      if (edit == nullptr) return -1;
      TModemNeu dialog(parent, edit->entry);
      return dialog.Execute();
    });
    return true;
  }();
  (void)registered;
}

bool TModemAuswahl::Command(int id) {
  const int selected = CurSel(kList);
  switch (id) {
    case kNew: {
      datexj::ModemEntry entry;
      entry.BaudRate = "2400";
      if (selected >= 0) {
        const datexj::ModemEntry& from = m_list.entries[static_cast<std::size_t>(selected)];
        entry.Dial = from.Dial;
        entry.Reset = from.Reset;
        entry.Init = from.Init;
        entry.Hangup = from.Hangup;
      }
      if (Edit(entry)) {
        m_list.entries.push_back(entry);
        ShowList(static_cast<int>(m_list.entries.size()) - 1);
      }
      return true;
    }
    case kEdit: {
      if (selected < 0) return true;
      datexj::ModemEntry entry = m_list.entries[static_cast<std::size_t>(selected)];
      if (Edit(entry)) {
        m_list.entries[static_cast<std::size_t>(selected)] = entry;
        ShowList(selected);
      }
      return true;
    }
    case kDelete: {
      if (selected < 0) return true;
      if (platform::ShowMessageBox("Eintrag wird gelöscht", "Eintrag löschen",
                                   platform::BoxIcon::Exclamation, platform::BoxButtons::OkCancel,
                                   Handle()) != platform::IDOK) {
        return true;
      }
      m_list.entries.erase(m_list.entries.begin() + selected);
      const int count = static_cast<int>(m_list.entries.size());
      ShowList(count == 0 ? -1 : std::min(selected, count - 1));
      return true;
    }
    case kFinish: {
      if (selected < 0) {
        base::Beep();
        return true;
      }
      datexj::ApplyModem(m_list.entries[static_cast<std::size_t>(selected)], m_params);
      // A list that cannot be written is not reported; the chosen index changes anyway.
      datexj::SaveModemList(base::DataDirectory(), m_list);
      m_modemIndex = selected;
      EndDialog(platform::IDOK);
      return true;
    }
    default:
      return TDialog::Command(id);
  }
}

void TModemAuswahl::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id == kList && event == qtplatform::ControlEvent::SelectionChanged) UpdateButtons();
  if (id == kList && event == qtplatform::ControlEvent::DoubleClicked) Command(kEdit);
  TDialog::ControlNotify(id, event);
}

}  // namespace datexjui

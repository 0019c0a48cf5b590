#include "datexj/ui/tan_dialogs.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QSize>

#include <string>

#include "base/beep.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"

namespace datexj::ui {

namespace {

// The list's columns are 48 dialog units wide: six digits and the room between them.
constexpr int kColumnWidthUnits = 48;

void ShowError(platform::WindowHandle owner, std::string_view text) {
  base::Beep();
  platform::ShowMessageBox(text, "Fehler", platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                           owner);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TanVerwaltung

TTanListDialog::TTanListDialog(QWidget* parent, const store::Account& account)
    : TDialog(parent, kTanListResource), m_account(account) {}

bool TTanListDialog::Prepare() {
  switch (m_list.Open(m_account)) {
    case datexj::TTanList::OpenResult::kOpened:
      return true;
    case datexj::TTanList::OpenResult::kNoIdentity:
      ShowError(Handle(), datexj::kTanNoIdentityText);
      return false;
    case datexj::TTanList::OpenResult::kDamaged:
      if (platform::ShowMessageBox(datexj::DamagedQuestion(m_list), datexj::kTanDamagedCaption,
                                   platform::BoxIcon::Exclamation, platform::BoxButtons::YesNo,
                                   Handle()) != platform::IDYES) {
        return false;
      }
      m_list.ReplaceDamaged();
      return true;
  }
  return false;
}

void TTanListDialog::SetupDialog() {
  SetText(tan_id::kName, m_account.Name);
  SetText(tan_id::kBank, m_account.BankName);
  SetText(tan_id::kAccount, m_list.AccountText());
  SetText(tan_id::kBankCode, m_list.BankCodeText());
  if (auto* list = ControlAs<QListWidget>(tan_id::kList)) {
    // Dialog units: a quarter of the average character width across.
    const int width = kColumnWidthUnits * QFontMetrics(list->font()).averageCharWidth() / 4;
    list->setGridSize(QSize(width, QFontMetrics(list->font()).height() + 4));
  }
  Fill(-1);
}

void TTanListDialog::Fill(int selected) {
  ResetContent(tan_id::kList);
  for (const std::string& tan : m_list.Tans()) AddString(tan_id::kList, tan);
  SetSel(tan_id::kList, -1, false);
  if (selected >= 0) {
    SetSel(tan_id::kList, selected, true);
    if (auto* list = ControlAs<QListWidget>(tan_id::kList)) {
      list->setCurrentRow(selected, QItemSelectionModel::NoUpdate);
      list->scrollToItem(list->item(selected));
    }
  }
  ShowCount();
}

void TTanListDialog::ShowCount() {
  SetText(tan_id::kCount, std::to_string(m_list.Count()));
  Enable(tan_id::kRemove, m_list.Count() > 0);
}

datexj::TTanList::AddResult TTanListDialog::Enter(const std::string& text) {
  int index = -1;
  const datexj::TTanList::AddResult result = m_list.Add(text, index);
  if (result == datexj::TTanList::AddResult::kAdded ||
      result == datexj::TTanList::AddResult::kDuplicate) {
    Fill(index);
  }
  return result;
}

void TTanListDialog::RemoveSelected() {
  const std::vector<int> selected = SelItems(tan_id::kList);
  if (selected.empty()) {
    base::Beep();
    return;
  }
  const int next = m_list.Remove(selected);
  Fill(next);
  if (m_list.Count() == 0) Focus(tan_id::kAdd);
}

void TTanListDialog::Finish() {
  std::string error;
  if (m_list.Changed() && !m_list.Save(error)) {
    ShowError(Handle(), error);
    return;
  }
  EndDialog(platform::IDOK);
}

void TTanListDialog::CancelList() {
  if (m_list.Changed() &&
      platform::ShowMessageBox(datexj::kTanDiscardQuestion, datexj::kTanDiscardCaption,
                               platform::BoxIcon::Question, platform::BoxButtons::YesNo,
                               Handle()) != platform::IDYES) {
    return;
  }
  EndDialog(platform::IDCANCEL);
}

bool TTanListDialog::Command(int id) {
  switch (id) {
    case tan_id::kAdd: {
      TTanEntryDialog entry(this, *this);
      entry.Execute();
      return true;
    }
    case tan_id::kRemove:
      RemoveSelected();
      return true;
    case platform::IDOK:
      Finish();
      return true;
    case platform::IDCANCEL:
      CancelList();
      return true;
    default:
      return TDialog::Command(id);
  }
}

// ---------------------------------------------------------------------------------------
// TanEingabe

TTanEntryDialog::TTanEntryDialog(QWidget* parent, TTanListDialog& list)
    : TDialog(parent, kTanEntryResource), m_list(list) {}

void TTanEntryDialog::TakeEntry() {
  const std::string text = Text(tan_id::kEntry);
  switch (m_list.Enter(text)) {
    case datexj::TTanList::AddResult::kAdded:
      SetText(tan_id::kEntry, "");
      Focus(tan_id::kEntry);
      return;
    case datexj::TTanList::AddResult::kMissing:
      platform::ShowMissingInputBox(Handle());
      Focus(tan_id::kEntry);
      return;
    case datexj::TTanList::AddResult::kNotSixDigits:
      base::Beep();
      platform::ShowMessageBox(datexj::kTanFormatText, datexj::kTanFormatCaption,
                               platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
      break;
    case datexj::TTanList::AddResult::kDuplicate:
      platform::ShowMessageBox(datexj::kTanDuplicateText, datexj::kTanDuplicateCaption,
                               platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
      break;
    case datexj::TTanList::AddResult::kFull:
      ShowError(Handle(), "Die Liste kann keine weitere Transaktionsnummer aufnehmen.");
      break;
  }
  Focus(tan_id::kEntry);
  SelectText(tan_id::kEntry, 0, -1);
}

bool TTanEntryDialog::Command(int id) {
  switch (id) {
    case platform::IDOK:
      TakeEntry();
      return true;
    case tan_id::kClose:
    case platform::IDCANCEL:
      EndDialog(platform::IDCANCEL);
      return true;
    default:
      return TDialog::Command(id);
  }
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<TTanListDialog> MakeTanListDialog(QWidget* parent, const store::Account& account) {
  auto dialog = std::make_unique<TTanListDialog>(parent, account);
  if (!dialog->Prepare()) return nullptr;
  return dialog;
}

int RunTanListDialog(QWidget* parent, const store::Account& account) {
  std::unique_ptr<TTanListDialog> dialog = MakeTanListDialog(parent, account);
  if (!dialog) return platform::IDCANCEL;
  return dialog->Execute() == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

}  // namespace datexj::ui

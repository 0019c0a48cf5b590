#include "recipients/recipient_dialogs.h"

#include "platform/message_boxes.h"
#include "recipients/recipient_entry_check.h"
#include "recipients/recipient_store.h"

namespace recipients {
namespace {

int Run(platform::WindowHandle owner, const char* resource, const std::string& caption,
        platform::DialogData& data) {
  platform::DialogRequest request;
  request.resource = resource;
  request.caption = caption;
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request);
}

}  // namespace

bool ChooseRecipient(platform::WindowHandle owner, RecipientContent content,
                     RecipientEntry& result) {
  RecipientListData data;
  data.content = content;
  data.selection = true;
  if (Run(owner, kListResource, kChooseListCaption, data) != platform::IDOK) return false;
  result = data.result;
  return true;
}

int EditRecipients(platform::WindowHandle owner) {
  RecipientListData data;
  data.content = RecipientContent::kBoth;
  data.selection = false;
  return Run(owner, kListResource, kEditListCaption, data);
}

bool RunRecipientEntry(platform::WindowHandle owner, const std::string& caption,
                       RecipientEntry& entry) {
  RecipientEntryData data;
  data.entry = entry;
  if (Run(owner, kEntryResource, caption, data) != platform::IDOK) return false;
  entry = data.entry;
  return true;
}

bool NewRecipient(platform::WindowHandle owner, RecipientEntry& entry) {
  RecipientEntry fresh;
  if (!RunRecipientEntry(owner, kNewRecipientCaption, fresh)) return false;
  const std::int32_t key = StoreNewRecipient(fresh);
  if (key == 0) return false;
  fresh.Key = key;
  fresh.IsRecipient = true;
  entry = fresh;
  return true;
}

bool LookUpBankCode(platform::WindowHandle owner, BankChoice& result) {
  BankLookupData data;
  if (Run(owner, kLookupResource, kLookupCaption, data) != platform::IDOK) return false;
  result = data.choice;
  return true;
}

void TRecipientListLogic::Fill() {
  m_list.Fill(m_content, m_selection);
  m_selected = m_list.Count() > 0 ? 0 : -1;
}

RecipientDetails TRecipientListLogic::Select(int i) {
  m_selected = m_list.At(i) != nullptr ? i : -1;
  const RecipientLine* line = m_list.At(m_selected);
  if (line == nullptr || line->IsUnnamed()) return {};
  std::optional<RecipientEntry> entry =
      line->isRecipient ? ReadRecipient(line->key) : ReadOwnAccount(line->key);
  if (!entry) return {};
  ReadForeignBankConnection(*entry);
  return DetailsOf(*entry);
}

bool TRecipientListLogic::SelectedIsRecipient() const {
  const RecipientLine* line = m_list.At(m_selected);
  return line != nullptr && line->isRecipient && !line->IsUnnamed();
}

TRecipientListLogic::Buttons TRecipientListLogic::ButtonStates() const {
  Buttons b;
  if (m_content == RecipientContent::kOwnAccounts) return b;
  b.newEnabled = true;
  b.editEnabled = b.deleteEnabled = SelectedIsRecipient();
  return b;
}

bool TRecipientListLogic::New(platform::WindowHandle owner) {
  if (!ButtonStates().newEnabled) return false;
  RecipientEntry entry;
  if (!NewRecipient(owner, entry)) return false;
  m_selected = m_list.Add({EditedLineText(entry), true, entry.Key});
  return true;
}

bool TRecipientListLogic::Edit(platform::WindowHandle owner) {
  if (!SelectedIsRecipient()) return false;
  const RecipientLine line = *m_list.At(m_selected);
  std::optional<RecipientEntry> entry = ReadRecipient(line.key);
  if (!entry) {
    ShowRecipientError(kEntryUnreadable, owner);
    return false;
  }
  if (!RunRecipientEntry(owner, kEditRecipientCaption, *entry)) return false;
  if (!UpdateRecipient(*entry)) {
    ShowRecipientError(kEntryUnwritable, owner);
    return false;
  }
  m_list.Remove(m_selected);
  m_selected = m_list.Add({EditedLineText(*entry), true, line.key});
  return true;
}

bool TRecipientListLogic::Delete(platform::WindowHandle owner) {
  if (!SelectedIsRecipient()) return false;
  const RecipientLine line = *m_list.At(m_selected);
  const std::string question = "Empfänger '" + line.text + "' wird gelöscht.";
  if (platform::ShowMessageBox(question, platform::kProgramTitle, platform::BoxIcon::Stop,
                               platform::BoxButtons::OkCancel, owner) != platform::IDOK) {
    return false;
  }
  if (!DeleteRecipient(line.key)) {
    ShowRecipientError(kEntryUndeletable, owner);
    return false;
  }
  m_selected = m_list.Remove(m_selected);
  return true;
}

bool TRecipientListLogic::Take(platform::WindowHandle owner, RecipientEntry& result) const {
  const RecipientLine* line = m_list.At(m_selected);
  if (line == nullptr) return false;
  result.Clear();
  if (line->IsUnnamed()) return true;
  std::optional<RecipientEntry> entry =
      line->isRecipient ? ReadRecipient(line->key) : ReadOwnAccount(line->key);
  if (entry) {
    result = *entry;
  } else {
    ShowRecipientError(kEntryUnreadable, owner);
    result.IsRecipient = line->isRecipient;
  }
  return true;
}

}  // namespace recipients

#include "recipients/ui/recipient_dialogs_ui.h"

#include <QLineEdit>
#include <QListWidget>

#include <cstdlib>
#include <optional>
#include <string>

#include "payments/bic_directory.h"
#include "payments/iban.h"
#include "payments/iban_entry.h"
#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "recipients/recipient_entry_check.h"
#include "recipients/recipient_sources.h"
#include "recipients/recipient_store.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "store/blz_table.h"

namespace recipients::ui {

namespace {

// The recipient's foreign IBAN of IBAN.DAT with its BIC, else the German IBAN derived from
// the bank code and account number shown, with the BIC of the bank directory behind it
// where it has one; blank without a bank connection.
std::string IbanText(const RecipientDetails& d) {
  if (!d.foreignIban.empty())
    return payments::PrintedIban(d.foreignIban) +
           (d.foreignBic.empty() ? "" : " / " + d.foreignBic);
  if (d.bankCode.empty() || d.accountNumber.empty()) return {};
  const double bankCode = std::strtod(d.bankCode.c_str(), nullptr);
  const std::optional<std::string> iban =
      payments::GermanIban(bankCode, std::strtod(d.accountNumber.c_str(), nullptr));
  if (!iban) return {};
  const std::string bic = payments::InstalledBicOf(bankCode);
  return payments::PrintedIban(*iban) + (bic.empty() ? "" : " / " + bic);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// ADRDB

TAdrDbDialog::TAdrDbDialog(QWidget* parent, RecipientListData& data)
    : TDialog(parent, kListResource), m_data(data), m_logic(data.content, data.selection) {
  SetHelpContext(kListHelpContext);
}

void TAdrDbDialog::SetupDialog() {
  {
    platform::WaitCursor wait;
    m_logic.Fill();
  }
  if (!m_data.selection) {
    Hide(platform::IDCANCEL);
    Show(kIdListEnd);
    Disable(platform::IDOK);
  } else {
    Hide(kIdListEnd);
  }
  ShowList();
}

void TAdrDbDialog::ShowList() {
  // Emptying and filling the list box reports selection changes that must not reach the
  // logic: it keeps the line to select.
  const int selected = m_logic.Selected();
  m_filling = true;
  ResetContent(kIdList);
  for (const RecipientLine& line : m_logic.List().Lines()) AddString(kIdList, line.text);
  SetCurSel(kIdList, selected);
  m_filling = false;
  ShowSelection();
}

void TAdrDbDialog::ShowSelection() {
  const RecipientDetails d = m_logic.Select(CurSel(kIdList));
  SetText(kIdDetailBankName, d.bankName);
  SetText(kIdDetailBankCode, d.bankCode);
  SetText(kIdDetailAccountNumber, d.accountNumber);
  SetText(kIdDetailAddress, d.address);
  SetText(kIdDetailInfo, d.info);
  SetText(kIdDetailIban, IbanText(d));
  const TRecipientListLogic::Buttons b = m_logic.ButtonStates();
  Enable(kIdListNew, b.newEnabled);
  Enable(kIdListEdit, b.editEnabled);
  Enable(kIdListDelete, b.deleteEnabled);
}

bool TAdrDbDialog::Command(int id) {
  bool changed = false;
  switch (id) {
    case kIdListNew:
      changed = m_logic.New(Handle());
      break;
    case kIdListEdit:
      changed = m_logic.Edit(Handle());
      break;
    case kIdListDelete:
      changed = m_logic.Delete(Handle());
      break;
    case kIdListEnd:
      EndDialog(platform::IDCANCEL);
      return true;
    case platform::IDOK:
      if (!m_data.selection) return true;
      if (!m_logic.Take(Handle(), m_data.result)) {
        EndDialog(platform::IDCANCEL);
        return true;
      }
      EndDialog(platform::IDOK);
      return true;
    default:
      return TDialog::Command(id);
  }
  if (changed) ShowList();
  return true;
}

bool TAdrDbDialog::Validate() {
  return true;
}

void TAdrDbDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (m_filling) return;
  if (id == kIdList && event == qtplatform::ControlEvent::SelectionChanged) {
    ShowSelection();
  } else if (id == kIdList && event == qtplatform::ControlEvent::DoubleClicked &&
             m_logic.SelectedIsRecipient()) {
    Command(kIdListEdit);
  } else {
    TDialog::ControlNotify(id, event);
  }
}

// ---------------------------------------------------------------------------------------
// ADRESSEINGABE

TAdressEingabeDialog::TAdressEingabeDialog(QWidget* parent, RecipientEntryData& data)
    : TDialog(parent, kEntryResource), m_data(data) {
  SetHelpContext(kEntryHelpContext);
}

void TAdressEingabeDialog::SetupDialog() {
  ShowEntry(*this, m_data.entry);
  m_shownIban =
      payments::IbanFieldText(m_data.entry.BankCode, m_data.entry.AccountNumber, m_data.entry.Iban);
  SetText(kIdEntryIban, m_shownIban);
  SetText(kIdEntryBic, m_data.entry.Bic);
}

bool TAdressEingabeDialog::Command(int id) {
  if (id == kIdEntryLookUp) {
    BankChoice bank;
    if (LookUpBankCode(Handle(), bank)) {
      SetText(kIdEntryBank, bank.name);
      SetText(kIdEntryBankCode,
              bank.code > 0 ? std::to_string(static_cast<long long>(bank.code)) : std::string());
      SetText(kIdEntryAccountNumber, "");
    }
    return true;
  }
  return TDialog::Command(id);
}

bool TAdressEingabeDialog::Validate() {
  payments::ForeignConnection foreign;
  if (!payments::TakeIbanField(*this,
                               {kIdEntryIban, kIdEntryBankCode, kIdEntryAccountNumber, kIdEntryBic},
                               foreign, m_shownIban))
    return false;
  if (!ReadRecipientEntry(*this, m_data.entry, !foreign.iban.empty())) return false;
  m_data.entry.Iban = foreign.iban;
  m_data.entry.Bic = foreign.bic;
  return true;
}

// ---------------------------------------------------------------------------------------
// BLZDB

TBlzDbDialog::TBlzDbDialog(QWidget* parent, BankLookupData& data)
    : TDialog(parent, kLookupResource), m_data(data) {
  SetHelpContext(kLookupHelpContext);
  if (store::TBlzTable* blz = CurrentRecipientSources().blz) {
    m_lookup = std::make_unique<TBankLookup>(*blz);
  }
}

bool TBlzDbDialog::OpenTable() {
  if (m_lookup && m_lookup->Open()) return true;
  ShowRecipientError(kBlzUnopenable, Handle());
  return false;
}

void TBlzDbDialog::SetupDialog() {
  if (!m_lookup || !m_lookup->IsOpen()) return;
  CheckRadio(kIdByName, kIdByCode, kIdByName);
  auto* list = ControlAs<QListWidget>(kIdLookupList);
  KASSIOPA_ASSERT(list != nullptr, return );
  list->setUniformItemSizes(true);
  SetOwnerDraw(
      kIdLookupList,
      [this](platform::DrawContext& dc, const platform::Rect& rect,
             const qtplatform::OwnerDrawItem& item) {
        const BankLine& line = m_lookup->Line(item.index, m_order);
        dc.FillRect(rect, {platform::BrushStyle::Solid,
                           item.selected ? platform::Color{0, 0, 128} : platform::kWhite,
                           {}});
        dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
        dc.SetTextColor(item.selected ? platform::kWhite : platform::kBlack);
        dc.SetFont({"MS Sans Serif", -11, 400});
        const unsigned align =
            platform::kAlignLeft | platform::kAlignVCenter | platform::kSingleLine;
        const bool byName = m_order == BankOrder::kByName;
        const int column = rect.left + (byName ? kNameOrderCodeColumn : kCodeOrderNameColumn);
        const std::string first =
            line.readable ? (byName ? line.name : line.code) : kUnreadableLine;
        const std::string second = line.readable ? (byName ? line.code : line.name) : "";
        dc.DrawText({rect.left + 2, rect.top, column - 2, rect.bottom}, first, align);
        dc.DrawText({column, rect.top, rect.right, rect.bottom}, second, align);
      },
      16);
  FillList();
  Focus(kIdLookupCombo);
}

void TBlzDbDialog::FillList() {
  platform::WaitCursor wait;
  m_filling = true;
  auto* list = ControlAs<QListWidget>(kIdLookupList);
  list->setUpdatesEnabled(false);
  list->clear();
  QStringList texts;
  texts.reserve(m_lookup->Count());
  for (int i = 0; i < m_lookup->Count(); ++i) {
    const BankLine& line = m_lookup->Line(i, m_order);
    texts.push_back(QString::fromStdString(m_order == BankOrder::kByName ? line.name : line.code));
  }
  list->addItems(texts);
  list->setUpdatesEnabled(true);
  if (m_lookup->Count() > 0) list->setCurrentRow(0);
  m_filling = false;
}

void TBlzDbDialog::TypeAhead() {
  auto* edit = ControlAs<QLineEdit>(kIdLookupCombo);
  KASSIOPA_ASSERT(edit != nullptr, return );
  const std::string typed = edit->text().toStdString();
  const int line = m_lookup->Search(typed, m_order);
  if (line < 0) return;
  m_filling = true;
  SetCurSel(kIdLookupList, line);
  if (auto* list = ControlAs<QListWidget>(kIdLookupList)) {
    list->scrollToItem(list->item(line), QAbstractItemView::PositionAtTop);
  }
  // The line's key stands in the edit field with the part not typed highlighted, so the
  // next character typed goes on searching from what was typed.
  // What was typed stays as typed ("Dü" is not turned into the "Du" of "Duderstadt"); the
  // prefix is tested as the index compares, so a line it found is never taken for none.
  const BankLine& found = m_lookup->Line(line, m_order);
  const std::string& key = m_order == BankOrder::kByName ? found.name : found.code;
  const QString typedText = edit->text();
  if (const std::optional<std::size_t> end = TBankLookup::TypedEnd(key, typed)) {
    const QString shown = typedText + QString::fromStdString(key.substr(*end));
    const QSignalBlocker block(edit);
    edit->setText(shown);
    edit->setSelection(static_cast<int>(typedText.size()), static_cast<int>(shown.size()));
  } else {
    edit->selectAll();
  }
  m_filling = false;
}

void TBlzDbDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (m_filling || !m_lookup) return;
  if ((id == kIdByName || id == kIdByCode) && IsChecked(id)) {
    const BankOrder order = id == kIdByName ? BankOrder::kByName : BankOrder::kByCode;
    if (order != m_order) {
      m_order = order;
      FillList();
    }
  } else if (id == kIdLookupCombo && event == qtplatform::ControlEvent::TextChanged) {
    TypeAhead();
  } else if (id == kIdLookupList && event == qtplatform::ControlEvent::DoubleClicked) {
    Command(platform::IDOK);
  } else {
    TDialog::ControlNotify(id, event);
  }
}

bool TBlzDbDialog::Command(int id) {
  if (id == kIdByName || id == kIdByCode) {
    ControlNotify(id, qtplatform::ControlEvent::SelectionChanged);
    return true;
  }
  return TDialog::Command(id);
}

bool TBlzDbDialog::Validate() {
  const int line = CurSel(kIdLookupList);
  if (line < 0) return false;
  m_data.choice = m_lookup->Choice(line, m_order);
  return m_data.choice.code > 0;
}

// ---------------------------------------------------------------------------------------

namespace {

bool Ready(qtplatform::TDialog&) {
  return true;
}
bool Ready(TBlzDbDialog& dialog) {
  return dialog.OpenTable();
}

template <class Dialog, class Data>
int Run(QWidget* parent, platform::DialogRequest& request) {
  auto* data = dynamic_cast<Data*>(request.data);
  KASSIOPA_ASSERT(data != nullptr, return -1);
  Dialog dialog(parent, *data);
  if (!request.caption.empty()) dialog.SetCaption(request.caption);
  if (!Ready(dialog)) return platform::IDCANCEL;
  return dialog.Execute();
}

}  // namespace

void RegisterRecipientDialogs() {
  qtplatform::RegisterDialogRunner(kListResource, &Run<TAdrDbDialog, RecipientListData>);
  qtplatform::RegisterDialogRunner(kEntryResource, &Run<TAdressEingabeDialog, RecipientEntryData>);
  qtplatform::RegisterDialogRunner(kLookupResource, &Run<TBlzDbDialog, BankLookupData>);
}

void InstallRecipients(RecipientSourcesProvider sources) {
  SetRecipientSources(std::move(sources));
  RegisterRecipientDialogs();
  shell::RegisterCommand(shell::kCmdRecipients,
                         [] { return EditRecipients(platform::FrameWindow()); });
}

}  // namespace recipients::ui

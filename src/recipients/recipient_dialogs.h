#pragma once

// The recipient functions the payment dialogs call, and the list dialog "ADRDB" without
// its window. Each dialog runs through platform::RunDialog, so headless callers and
// tests drive them with a scripted responder; the program's runners are registered by
// recipients/ui (RegisterRecipientDialogs).
//
//   recipients::RecipientEntry who;
//   if (recipients::ChooseRecipient(Handle(), recipients::RecipientContent::kBoth, who)) {
//     // who.IsRecipient, who.Key (kUnnamedKey for "< unbenannt >"), who.BankCode ...
//   }
//   recipients::BankChoice bank;
//   if (recipients::LookUpBankCode(Handle(), bank)) { ... bank.code, bank.name ... }

#include <string>

#include "platform/message_layer.h"
#include "platform/responder.h"
#include "recipients/bank_lookup.h"
#include "recipients/recipient_entry.h"
#include "recipients/recipient_list.h"

namespace recipients {

inline constexpr const char* kListResource = "ADRDB";
inline constexpr int kListHelpContext = 2310;
inline constexpr const char* kEditListCaption = "Empfänger bearbeiten...";
inline constexpr const char* kChooseListCaption = "Empfänger auswählen...";

// Control ids of ADRDB.
inline constexpr int kIdList = 201;
inline constexpr int kIdDetailBankName = 202;
inline constexpr int kIdDetailBankCode = 203;
inline constexpr int kIdDetailAccountNumber = 204;
inline constexpr int kIdDetailAddress = 205;
inline constexpr int kIdDetailInfo = 206;
// The IBAN derived from 203 and 204, and the BIC of the bank directory.
inline constexpr int kIdDetailIban = 207;
inline constexpr int kIdListEdit = 101;    // "bearb"
inline constexpr int kIdListNew = 102;     // "neu"
inline constexpr int kIdListDelete = 103;  // "löschen"
inline constexpr int kIdListEnd = 109;     // "ende"

// What the runners get.
class RecipientListData : public platform::DialogData {
public:
  RecipientContent content = RecipientContent::kBoth;
  bool selection = true;  // false: edit mode (command 128)
  RecipientEntry result;  // filled by OK in selection mode
};
class RecipientEntryData : public platform::DialogData {
public:
  RecipientEntry entry;  // shown, and the accepted values after OK
};
class BankLookupData : public platform::DialogData {
public:
  BankChoice choice;
};

// Selection over the own accounts, the recipients or both; true when OK took a line
// (`result` then holds it; "< unbenannt >" gives a cleared entry with kUnnamedKey).
bool ChooseRecipient(platform::WindowHandle owner, RecipientContent content,
                     RecipientEntry& result);
// Command 128 "Empfänger&liste...": the list in edit mode over accounts and recipients.
int EditRecipients(platform::WindowHandle owner);
// The entry dialog with "Neuen Empfänger eingeben..."; true when the new recipient was
// stored, `entry` then holds it with its new ADR key.
bool NewRecipient(platform::WindowHandle owner, RecipientEntry& entry);
// The entry dialog "ADRESSEINGABE" on `entry` with `caption`; true on OK (`entry` then
// holds the accepted values).
bool RunRecipientEntry(platform::WindowHandle owner, const std::string& caption,
                       RecipientEntry& entry);
// The bank-code lookup; true on OK with the bank in `result`.
bool LookUpBankCode(platform::WindowHandle owner, BankChoice& result);

// The list's behaviour, which the ADRDB window shows.
class TRecipientListLogic {
public:
  TRecipientListLogic(RecipientContent content, bool selection)
      : m_content(content), m_selection(selection) {}

  // Fills the list and selects the first line.
  void Fill();
  const TRecipientList& List() const { return m_list; }
  int Selected() const { return m_selected; }
  // Selects line i (-1: none) and answers what the fields under the list show.
  RecipientDetails Select(int i);

  struct Buttons {
    bool newEnabled = false;     // 102
    bool editEnabled = false;    // 101
    bool deleteEnabled = false;  // 103
  };
  Buttons ButtonStates() const;
  // Whether a double click on the selected line opens it for editing.
  bool SelectedIsRecipient() const;

  // "neu", "bearb", "löschen": true when the list changed (the new line is selected).
  bool New(platform::WindowHandle owner);
  bool Edit(platform::WindowHandle owner);
  bool Delete(platform::WindowHandle owner);
  // OK in selection mode: false when no line is selected (OK acts as Cancel then);
  // otherwise `result` is filled (a line that cannot be read tells so and gives a
  // cleared entry of its kind).
  bool Take(platform::WindowHandle owner, RecipientEntry& result) const;

private:
  RecipientContent m_content;
  bool m_selection;
  TRecipientList m_list;
  int m_selected = -1;
};

}  // namespace recipients

#pragma once

// The windows of the recipients: the list "ADRDB", the entry dialog "ADRESSEINGABE" and
// the bank-code lookup "BLZDB". Each only shows and collects; the rules are in the
// headless recipients library (recipient_dialogs.h, recipient_entry_check.h,
// bank_lookup.h).

#include <memory>
#include <string>

#include "qtplatform/dialog.h"
#include "recipients/bank_lookup.h"
#include "recipients/recipient_dialogs.h"
#include "recipients/recipient_sources.h"

namespace recipients::ui {

class TAdrDbDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TAdrDbDialog(QWidget* parent, RecipientListData& data);
  const TRecipientListLogic& Logic() const { return m_logic; }
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;
  bool Validate() override;

private:
  void ShowList();
  void ShowSelection();

  RecipientListData& m_data;
  TRecipientListLogic m_logic;
  bool m_filling = false;
};

class TAdressEingabeDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TAdressEingabeDialog(QWidget* parent, RecipientEntryData& data);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  RecipientEntryData& m_data;
  std::string m_shownIban;  // what SetupDialog put into the IBAN field
};

class TBlzDbDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TBlzDbDialog(QWidget* parent, BankLookupData& data);
  // Begins the access to BLZ; false (after "Konnte blz.db nicht öffnen!") when the
  // table cannot be opened: the lookup then ends at once with Cancel.
  bool OpenTable();
  bool Command(int id) override;
  BankOrder Order() const { return m_order; }
  const TBankLookup& Lookup() const { return *m_lookup; }

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;
  bool Validate() override;

private:
  void FillList();
  void TypeAhead();

  BankLookupData& m_data;
  std::unique_ptr<TBankLookup> m_lookup;
  BankOrder m_order = BankOrder::kByName;
  bool m_filling = false;
};

// The id of the list part of BLZDB (101 is its edit part).
inline constexpr int kIdLookupList = 100;

// Registers the runners of ADRDB, ADRESSEINGABE and BLZDB with the Qt responder.
void RegisterRecipientDialogs();
// Makes command 128 "Empfänger&liste..." live: registers the dialogs and the command's
// handler, and takes the program's ADR, BLZ and accounts from `sources`.
void InstallRecipients(RecipientSourcesProvider sources);

}  // namespace recipients::ui

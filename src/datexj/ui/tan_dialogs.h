#pragma once

// The TAN list of one account: the dialog "TanVerwaltung" ("Kontobeschreibung -
// Transaktionsnummern"), the last page of the account description, and "TanEingabe"
// ("Transaktionsnummer einfügen"), which "+ 1" opens and which stays open for several
// entries. Both only show and ask; the rules are datexj::TTanList's.

#include <memory>

#include "datexj/tan_list.h"
#include "qtplatform/dialog.h"
#include "store/account.h"

namespace datexj::ui {

inline constexpr const char* kTanListResource = "TanVerwaltung";
inline constexpr const char* kTanEntryResource = "TanEingabe";

namespace tan_id {
inline constexpr int kList = 110;      // the TANs, several selectable
inline constexpr int kAdd = 102;       // "+ 1"
inline constexpr int kRemove = 103;    // "- 1"
inline constexpr int kName = 112;      // "für:"
inline constexpr int kBank = 114;      // "bei:"
inline constexpr int kAccount = 116;   // "Kontonummer:"
inline constexpr int kBankCode = 118;  // "Bankleitzahl:"
inline constexpr int kCount = 122;     // "Anzahl verfügbarer Transaktionsnummern:"
inline constexpr int kEntry = 120;     // "neue Transaktionsnummer:"
inline constexpr int kClose = 109;     // "beenden"
}  // namespace tan_id

class TTanListDialog : public qtplatform::TDialog {
public:
  TTanListDialog(QWidget* parent, const store::Account& account);

  // Reads the account's list. A damaged file is replaced by an empty list only when the
  // user agrees; false (after the message) when the dialog is not to be shown.
  bool Prepare();

  bool Command(int id) override;

  // What TanEingabe hands over: the entry's text, checked and added here. Answers the
  // result; the list shows the new or the existing entry selected alone.
  datexj::TTanList::AddResult Enter(const std::string& text);

  const datexj::TTanList& List() const { return m_list; }

protected:
  void SetupDialog() override;

private:
  void Fill(int selected);
  void ShowCount();
  void RemoveSelected();
  void Finish();
  void CancelList();

  store::Account m_account;
  datexj::TTanList m_list;
};

class TTanEntryDialog : public qtplatform::TDialog {
public:
  TTanEntryDialog(QWidget* parent, TTanListDialog& list);
  bool Command(int id) override;

private:
  void TakeEntry();

  TTanListDialog& m_list;
};

// Prepares and runs TanVerwaltung for `account`; IDOK when it closed with OK, IDCANCEL
// otherwise (also when it could not be shown).
int RunTanListDialog(QWidget* parent, const store::Account& account);
// The dialog, prepared, for the account description's page chain; nullptr when it is
// not to be shown.
std::unique_ptr<TTanListDialog> MakeTanListDialog(QWidget* parent, const store::Account& account);

}  // namespace datexj::ui

#pragma once

// TTanList: the TAN list of one account as the dialog "TanVerwaltung" and kassiopa-cli's
// `tans` edit it. It carries every rule of the dialog; the dialog only shows the list and
// asks the questions the results call for.
//
//   datexj::TTanList list;
//   if (list.Open(account) == TTanList::OpenResult::kDamaged) {
//     ... ask DamagedQuestion(list); on "Ja": list.ReplaceDamaged();
//   }
//   int index = 0;
//   switch (list.Add("123456", index)) { ... }
//   list.Remove({2});
//   if (list.Changed() && !list.Save(error)) ...
//
// Saving removes the account's file when the list is empty (the account then has none)
// and otherwise writes the list under the file's name, or the first free one for an
// account that had none; both as one data-set step.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "datexj/tan_file.h"

namespace store {
class Account;
}

namespace datexj {

// The dialogs' texts.
inline constexpr std::string_view kTanFormatText =
    "Eine Transaktionsnummer muß aus genau sechs Ziffern bestehen.";
inline constexpr std::string_view kTanFormatCaption = "Eingabefehler";
inline constexpr std::string_view kTanDuplicateText =
    "Diese Transaktionsnummer ist schon eingetragen.";
inline constexpr std::string_view kTanDuplicateCaption = "Hinweis";
inline constexpr std::string_view kTanDiscardQuestion =
    "Wollen Sie wirklich alle Änderungen der Transaktionsnummernliste verwerfen?";
inline constexpr std::string_view kTanDiscardCaption = "Frage";
inline constexpr std::string_view kTanDamagedCaption = "Achtung";
inline constexpr std::string_view kTanNoIdentityText =
    "Für dieses Konto sind Kontonummer und Bankleitzahl nötig, bevor Transaktionsnummern "
    "eingetragen werden können.";

class TTanList {
public:
  enum class OpenResult : std::uint8_t {
    kOpened,      // the account's list, or an empty one for an account without a file
    kNoIdentity,  // the account has no account number or no bank code
    kDamaged,     // the account's file is damaged; the list is empty and cannot be saved
                  // until ReplaceDamaged
  };
  enum class AddResult : std::uint8_t {
    kAdded,
    kMissing,  // nothing entered
    kNotSixDigits,
    kDuplicate,  // `index` names the entry that holds it
    kFull,       // the list holds as many TANs as a file can
  };

  OpenResult Open(const store::Account& account);
  // After kDamaged, with the user's consent: an empty list whose save replaces the
  // damaged file.
  void ReplaceDamaged();

  const std::string& AccountText() const { return m_content.accountText; }
  const std::string& BankCodeText() const { return m_content.bankCodeText; }
  const std::vector<std::string>& Tans() const { return m_content.tans; }
  int Count() const { return static_cast<int>(m_content.tans.size()); }
  bool Changed() const { return m_changed; }
  bool Damaged() const { return m_damaged; }
  // "KTO_TAN\KontoTan.003" of the file the list came from ("" for a new list) and, for a
  // damaged one, what is wrong with it.
  const std::string& FileName() const { return m_shownName; }
  const std::string& DamageText() const { return m_damage; }

  // `text` trimmed of blanks at both ends must be six digits and not in the list yet; it
  // is then appended. `index`: the new entry (kAdded) or the one holding it (kDuplicate).
  AddResult Add(std::string_view text, int& index);
  // Removes the entries at the indexes `selected` (any order; unknown ones ignored).
  // Answers the entry to select alone afterwards: the one now at the place of the first
  // removed one, or the last one when that place is past the end; -1 when nothing was
  // removed or the list is now empty.
  int Remove(const std::vector<int>& selected);
  // Moves the entry at `from` to the place `to` (both 0 ... Count()-1).
  void Move(int from, int to);
  // Removes the entries holding `tan`; answers whether there was one.
  bool RemoveTan(std::string_view tan);

  // Stores the list when it was changed (see above). False with a German text in
  // `error`: nothing was changed, and the list stays as it is, still changed.
  bool Save(std::string& error);

private:
  TanFileContent m_content;
  std::filesystem::path m_path;  // the account's file; empty when it has none
  std::string m_shownName;
  std::string m_damage;
  bool m_changed = false;
  bool m_damaged = false;
  bool m_open = false;
};

// The question asked before a damaged file is replaced by an empty list.
std::string DamagedQuestion(const TTanList& list);

}  // namespace datexj

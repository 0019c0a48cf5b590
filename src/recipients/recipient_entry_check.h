#pragma once

// The entry dialog "ADRESSEINGABE" without its window: what it shows of an entry and the
// rules of its OK, over the dialog's fields by id (platform::FieldAccess).

#include "platform/field_access.h"
#include "recipients/recipient_entry.h"

namespace recipients {

inline constexpr const char* kEntryResource = "ADRESSEINGABE";
inline constexpr int kEntryHelpContext = 2315;
inline constexpr const char* kNewRecipientCaption = "Neuen Empfänger eingeben...";
inline constexpr const char* kEditRecipientCaption = "Bankverbindung bearbeiten...";

// Control ids.
inline constexpr int kIdEntryBank = 101;
inline constexpr int kIdEntryShortName = 102;
inline constexpr int kIdEntryBankCode = 103;
inline constexpr int kIdEntryLookUp = 104;  // "Datenbank"
inline constexpr int kIdEntryName = 105;
inline constexpr int kIdEntryStreet = 106;
inline constexpr int kIdEntryCity = 107;
inline constexpr int kIdEntryPhone = 108;
inline constexpr int kIdEntryInfo = 109;
inline constexpr int kIdEntryAccountNumber = 110;
// "IBAN": checked on OK (payments::TakeIbanField); a German one fills 103 and 110, a
// foreign one is stored with the "BIC" 112 in IBAN.DAT.
inline constexpr int kIdEntryIban = 111;
inline constexpr int kIdEntryBic = 112;

inline constexpr const char* kInsufficientText = "Ihre Angaben sind unzureichend!";
inline constexpr const char* kInsufficientCaption = "Fehlerhafte Eingabe...";
inline constexpr const char* kIncompleteText =
    "Sie haben keine vollständige Bankverbindung angegeben, ist das richtig?";
inline constexpr const char* kCheckCaption = "Bitte überprüfen...";
inline constexpr const char* kCheckMethodText =
    "Die Kontonummer besteht die Prüfung der Bank nicht. Trotzdem übernehmen?";

// Puts the entry into the fields (numbers as whole numbers, blank when not given).
void ShowEntry(platform::FieldAccess& fields, const RecipientEntry& entry);

// OK: reads and checks the fields. Kurzname is required; BLZ and Kontonummer are
// optional numbers under the bank-code and account-number rules; without bank code,
// bank name and name "Ihre Angaben sind unzureichend!"; with bank code and account
// number the number must pass its bank's check method or the user confirms it; with
// either missing the user confirms the incomplete bank connection. On true the values
// are in `entry` (its Key and IsRecipient stay); on false `entry` is unchanged and the
// dialog stays open. `foreignConnection`: the IBAN field holds a valid foreign IBAN,
// which is the bank connection; bank code and account number are then not asked for.
bool ReadRecipientEntry(platform::FieldAccess& fields, RecipientEntry& entry,
                        bool foreignConnection = false);

}  // namespace recipients

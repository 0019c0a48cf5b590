#pragma once

// The recipients of ADR and the own accounts as RecipientEntry. Every ADR access is one
// Acquire / Release bracket of the table. The functions that tell their failure do it
// the program's way: a beep, then a box with the program's title and the exclamation
// icon.

#include <cstdint>
#include <optional>

#include "platform/message_layer.h"
#include "recipients/recipient_entry.h"

namespace recipients {

inline constexpr const char* kAddressUnreadable = "Konnte Adresse nicht lesen!";
inline constexpr const char* kEntryUnreadable = "Konnte Eintrag nicht lesen!";
inline constexpr const char* kEntryUnwritable = "Konnte Eintrag nicht schreiben!";
inline constexpr const char* kEntryUndeletable = "Konnte Eintrag nicht löschen!";

// Without a box.
std::optional<RecipientEntry> ReadRecipient(std::int32_t key);
// The own account with this number (its name, bank name, bank code, account number);
// nothing for an unknown number or a deleted account.
std::optional<RecipientEntry> ReadOwnAccount(std::int32_t number);
// Stores the entry over the ADR record with its Key, and its foreign IBAN and BIC in
// IBAN.DAT, in one data-set step; false (nothing stored) when that fails.
bool UpdateRecipient(const RecipientEntry& entry);
// Deletes the ADR record and its entry of IBAN.DAT in one data-set step.
bool DeleteRecipient(std::int32_t key);
// Puts the recipient's foreign IBAN and BIC of IBAN.DAT into `entry` (empty for none, for
// an own account and when the file cannot be read).
void ReadForeignBankConnection(RecipientEntry& entry);

// Fills `entry` from ADR (isRecipient) or the account collection; "Konnte Adresse nicht
// lesen!" and false when the key is not found.
bool GetRecipient(std::int32_t key, bool isRecipient, RecipientEntry& entry);

// Appends `entry` to ADR with a new key, and its foreign IBAN and BIC to IBAN.DAT, in one
// data-set step, and answers the key; 0 and "Konnte Eintrag nicht schreiben!" (nothing
// stored) on failure.
std::int32_t StoreNewRecipient(const RecipientEntry& entry);

// The beep and the box of this subsystem's errors.
void ShowRecipientError(const char* text, platform::WindowHandle owner = platform::kNoWindow);

}  // namespace recipients

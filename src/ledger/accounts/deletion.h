#pragma once

// Deleting an account: its bookings with their split parts, the counter bookings of its
// transfers in the other accounts (whose later balances are recomputed), the reminders
// (FRIST) of every booking deleted, its agenda events and its entry in the account
// list; its slot in the collection keeps a placeholder so that no other number changes.
//
// The table changes and the saves of KONTO.DAT, TRANS.DAT and the user file are one
// data-set step: a cancel, a kill, a failed save or a run-time error leaves the data set
// as before. The safety copies BUCH~, KONTO~.DAT and TRANS~.DAT are still made first
// (users rely on them) and removed once the deletion succeeded; nothing restores from
// them, since the step never leaves half a deletion to undo.

#include <cstdint>
#include <string>

#include "ledger/accounts/store.h"
#include "platform/responder.h"

namespace ledger {

inline constexpr int kAccountDeleted = 1;
inline constexpr int kAccountNotDeleted = 2;

// The names of the safety copies.
inline constexpr const char* kBuchCopy = "BUCH~";
inline constexpr const char* kAccountsCopy = "KONTO~.DAT";
inline constexpr const char* kAgendaCopy = "TRANS~.DAT";

std::string DeleteConfirmText(const std::string& name);
std::string DeleteBookingsText(const std::string& name);

// Asks "Konto '<name>' wird gelöscht." (ok / cancel); when the account has bookings, asks
// again whether they go with it; then deletes. Answers kAccountDeleted or
// kAccountNotDeleted (cancelled, unknown number, a cash account, which is never deleted,
// or a step that could not be stored: `report` then has its text).
int DeleteAccount(TAccountData& data, std::int32_t number,
                  platform::WindowHandle owner = platform::kNoWindow,
                  AccountStoreReport* report = nullptr);

// The table part of the deletion, without questions: deletes every booking of the account
// (split parts included) and the counter bookings of its transfers, recomputes the later
// balances of every other account that lost a counter booking, deletes the FRIST
// records of every booking deleted, and drops the agenda events of the deleted bookings.
// Joins an open transaction or makes its own. Answers the number of bookings deleted.
int DeleteAccountBookings(store::TBookingStore& buch, store::TDbTable& frist,
                          store::TransColl& agenda, std::int32_t number);

// Whether the account has any booking.
bool AccountHasBookings(store::TBookingStore& buch, std::int32_t number);

}  // namespace ledger

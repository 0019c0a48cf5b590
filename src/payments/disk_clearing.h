#pragma once

// RunDiskClearing: the due transfers the user handed to "Disketten-Clearing" leave the
// program as DTAUS files, one per sender account, each copied to an empty diskette as
// "dtaus1" with its printed cover sheet, and kept in the clearing directory as CL and BG
// file.
//
// Entry point for the pending-bookings run's diskette channel (the ledger wires it; this
// level cannot see the ledger):
//
//   std::vector<payments::ClearingEntry> entries =
//       payments::GatherClearingEntries(buch, accounts, ownerName, bookings);
//   payments::DiskClearingHooks hooks;
//   hooks.session = &database.Session();
//   hooks.markCarriedOut = [&](std::int32_t index) {
//     ledger::ExecuteBookingWithParts(buch, index);
//   };
//   payments::RunDiskClearing(parent, entries, hooks);
//
// Order of a run: entries are taken in list order; every change of the sender account
// between consecutive entries finishes the file and begins a new one (so alternating
// accounts give several files), and so does a transfer that the E record's sums could
// no longer hold. A finished file is handed out first (drive dialog, diskette, cover
// sheet); only when both came out is it stored, in one data-set step: the CL file, the BG
// file and its bookings marked carried out together, or none of them. A kill, a full disk
// or a failed hand-out therefore never leaves a stored file whose bookings are still due
// (they would be paid twice: once from the file list, once from the next run) nor a
// booking marked without its file. Cancel in the drive dialog ends the run; the file and
// all later entries stay due. An entry that cannot go into a DTAUS file (no bank code, an
// account number of more than 10 digits, ...) is named in a message and stays due.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payments/dtaus_file.h"
#include "platform/message_layer.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TDbEngine;
}  // namespace store

namespace payments {

class TPrinterContext;

// One due transfer as the run hands it over.
struct ClearingEntry {
  std::int32_t booking = 0;  // BUCH INDEX: what markCarriedOut receives
  // False when the booking or its account could not be read (message 426; the entry is
  // neither written nor marked).
  bool found = true;
  DtausSender sender;      // the booking's account and the owner's name
  DtausTransfer transfer;  // recipient, amount, booking text
  // Foreign bank connections of IBAN.DAT (compact IBAN, BIC); empty where bank code and
  // account number give the German IBAN. Only the SEPA file uses them.
  std::string senderIban, senderBic;
  std::string recipientIban, recipientBic;
};

struct DiskClearingHooks {
  // The session the data-set step is opened on; nullptr: the program's data set.
  store::TDbEngine* session = nullptr;
  // Marks one booking carried out, inside the step (ledger::ExecuteBookingWithParts).
  std::function<void(std::int32_t booking)> markCarriedOut;
  // nullptr: the program's printer context.
  TPrinterContext* printer = nullptr;
};

struct DiskClearingResult {
  std::vector<std::string> stored;       // suffixes of the files stored
  std::vector<std::int32_t> carriedOut;  // bookings marked carried out
  bool cancelled = false;                // the drive dialog was cancelled
};

DiskClearingResult RunDiskClearing(platform::WindowHandle parent,
                                   const std::vector<ClearingEntry>& entries,
                                   const DiskClearingHooks& hooks);

// The entries of the bookings (INDEX values, in the run's order): the booking's account
// (bank code, account number, bank name), `ownerName` as sender name, the recipient of
// the recipient list, or the own account for a transfer to one, |BETRAG| and BUCHTEXT,
// and the foreign IBANs and BICs of IBAN.DAT (read once; an unreadable file gives none). The
// receiving side of a transfer gets no entry (its paying side carries the money). The
// booking store must be acquired.
std::vector<ClearingEntry> GatherClearingEntries(store::TBookingStore& buch,
                                                 const store::AccountCollection& accounts,
                                                 const std::string& ownerName,
                                                 const std::vector<std::int32_t>& bookings);

}  // namespace payments

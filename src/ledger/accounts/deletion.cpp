#include "ledger/accounts/deletion.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/file_utils.h"
#include "base/no_follow_file.h"
#include "datexj/tan_file.h"
#include "engine/engine.h"
#include "ledger/accounts/list.h"
#include "ledger/bookings/deadline_slots.h"
#include "platform/message_boxes.h"
#include "safety/account_password.h"
#include "store/acquired.h"
#include "store/booking_range.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/data_set_transaction.h"
#include "store/db_engine.h"
#include "store/deferred_balances.h"
#include "store/iban_file.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"

namespace ledger {

namespace {

using store::TBuchRecord;

[[noreturn]] void Fail(int code, const store::TDbTable& table, const std::string& what,
                       std::int32_t index) {
  store::RuntimeError(code, table.Name() + ": Buchung " + std::to_string(index) + " " + what +
                                " (" + store::DbErrorText(table.Status()) + ")");
}

void DeleteKey(store::TBookingStore& buch, std::int32_t index) {
  if (!buch.DeleteByKey(index)) {
    Fail(store::kRuntimeBookingUnwritable, buch, "nicht löschbar", index);
  }
}

// The split parts of `father` (bookings whose FATHERINDEX is it), through the index on
// FATHERINDEX.
std::vector<TBuchRecord> PartsOf(store::TBookingStore& buch, store::TDbCursor& fathers,
                                 std::int32_t father) {
  std::vector<TBuchRecord> parts;
  TBuchRecord probe = store::TBookingStore::NewBooking();
  probe.FATHERINDEX = father;
  store::TDbStatus status = fathers.Search(probe, engine::kSearchFirst, 1);
  while (status == store::kDbOk) {
    TBuchRecord part;
    if (fathers.Read(part) != store::kDbOk || part.FATHERINDEX != father) break;
    parts.push_back(part);
    status = fathers.Next();
  }
  if (status != store::kDbOk && status != store::kDbRecordNotFound &&
      status != store::kDbEndOfTable) {
    Fail(store::kRuntimeBookingUnreadable, buch, "Teilbuchungen nicht lesbar", father);
  }
  return parts;
}

// The due and repetition events of the deleted bookings, in one pass over the agenda.
void DropEvents(store::TransColl& agenda, const std::unordered_set<std::int32_t>& gone) {
  for (int i = agenda.Count() - 1; i >= 0; --i) {
    const store::TransItem* item = agenda.ItemAt(i);
    const bool bookingEvent =
        item->Kind == store::TransKind::BookingDue || item->Kind == store::TransKind::RepetitionDue;
    if (bookingEvent && gone.count(item->Ref) != 0) agenda.AtRemove(i);
  }
}

void OpenCursor(store::TBookingStore& buch, store::TDbStatus status, const char* index) {
  if (status != store::kDbOk) {
    store::RuntimeError(
        store::kRuntimeTableUnusable,
        buch.Name() + ": Index " + index + " nicht verfügbar (" + store::DbErrorText(status) + ")");
  }
}

// The safety copies of the table and the two files; a copy that fails does not stop
// the deletion (the transaction protects the data without it).
void MakeSafetyCopies(TAccountData& data) {
  store::TDbEngine& session = data.buch.Session();
  data.agenda.SaveTransColl();
  data.accounts.SaveAccounts();
  session.DeleteTable(kBuchCopy);
  base::DeleteFileIfExists(kAccountsCopy);
  base::DeleteFileIfExists(kAgendaCopy);
  session.CopyTable(store::TBookingStore::kTableName, kBuchCopy);
  const std::filesystem::path dir = base::DataDirectory();
  for (const auto& [from, to] : {std::pair{store::AccountCollection::kFileName, kAccountsCopy},
                                 std::pair{store::TransColl::kFileName, kAgendaCopy}}) {
    if (std::optional<std::filesystem::path> source = base::ResolveDataFile(from)) {
      base::CopyFileNoFollow(*source, dir / to);
    }
  }
}

void RemoveSafetyCopies(TAccountData& data) {
  data.buch.Session().DeleteTable(kBuchCopy);
  base::DeleteFileIfExists(kAccountsCopy);
  base::DeleteFileIfExists(kAgendaCopy);
}

}  // namespace

std::string DeleteConfirmText(const std::string& name) {
  return "Konto '" + name + "' wird gelöscht.";
}

std::string DeleteBookingsText(const std::string& name) {
  return "Für das Konto '" + name +
         "' existieren Buchungen.\r\nDiese werden zusammen mit dem Konto gelöscht.";
}

namespace {

// The bookings of one account, parts included, through one view held for the whole
// deletion: opening the view puts the composite index in order, which on a large table
// costs more than reading the account's bookings.
class TAccountRange {
public:
  TAccountRange(store::TBookingStore& buch, std::int32_t number) : m_buch(buch) {
    m_buch.Acquire();
    m_range = std::make_unique<store::TRangeCursor>(buch, 1, store::buch_index::kAccountByDate);
    OpenCursor(buch, m_range->Status(), "4/5/1");
    TBuchRecord key = store::TBookingStore::NewBooking();
    key.KONTO = number;
    m_range->SetKey(key);
  }
  ~TAccountRange() {
    m_range.reset();
    m_buch.Release();
  }
  TAccountRange(const TAccountRange&) = delete;
  TAccountRange& operator=(const TAccountRange&) = delete;

  bool Any() {
    TBuchRecord row;
    return m_range->First(row) != 0;
  }
  std::vector<TBuchRecord> All() {
    std::vector<TBuchRecord> own;
    TBuchRecord row;
    for (std::int32_t i = m_range->First(row); i != 0; i = m_range->Next(row)) own.push_back(row);
    return own;
  }

private:
  store::TBookingStore& m_buch;
  std::unique_ptr<store::TRangeCursor> m_range;
};

int DeleteBookings(store::TBookingStore& buch, store::TDbTable& frist, store::TransColl& agenda,
                   const std::vector<TBuchRecord>& own);

}  // namespace

bool AccountHasBookings(store::TBookingStore& buch, std::int32_t number) {
  return TAccountRange(buch, number).Any();
}

int DeleteAccountBookings(store::TBookingStore& buch, store::TDbTable& frist,
                          store::TransColl& agenda, std::int32_t number) {
  TAccountRange range(buch, number);
  return DeleteBookings(buch, frist, agenda, range.All());
}

namespace {

int DeleteBookings(store::TBookingStore& buch, store::TDbTable& frist, store::TransColl& agenda,
                   const std::vector<TBuchRecord>& own) {
  buch.Acquire();
  std::unordered_set<std::int32_t> ownIndexes;
  ownIndexes.reserve(own.size());
  for (const TBuchRecord& b : own) ownIndexes.insert(b.INDEX);

  // Every booking deleted, the account's own and the counter bookings with their parts.
  std::unordered_set<std::int32_t> gone = ownIndexes;
  {
    store::TTransactionBracket bracket(buch.Session());
    store::TDbCursor fathers;
    OpenCursor(
        buch,
        store::OpenIndexCursor(buch.Session(), buch.Name(), store::buch_index::kFather, fathers),
        "FATHERINDEX");
    // The other accounts' balances move from their deleted counter bookings on: one walk
    // for each account once all are deleted.
    store::TDeferredBalances balances(buch);
    for (const TBuchRecord& b : own) {
      const std::int32_t other = b.GEGENUEBER;
      if (base::IsEmptyLong(other) || ownIndexes.count(other) != 0) continue;
      TBuchRecord counter;
      // A counter booking that is gone already leaves nothing to undo.
      if (!buch.ReadByKey(other, counter)) continue;
      std::vector<TBuchRecord> parts = PartsOf(buch, fathers, other);
      if (store::CountsForBalance(counter)) balances.Note(counter.KONTO, counter.DATUM);
      DeleteKey(buch, other);
      gone.insert(other);
      for (const TBuchRecord& part : parts) {
        if (ownIndexes.count(part.INDEX) != 0) continue;
        DeleteKey(buch, part.INDEX);
        gone.insert(part.INDEX);
      }
    }
    for (const TBuchRecord& b : own) DeleteKey(buch, b.INDEX);
    // No reminder ("Termine") is left of a booking that is gone.
    DeleteDeadlines(frist, gone);

    balances.Finish();
    bracket.Commit();
  }
  buch.Release();
  // The agenda lives in memory: its events go once the deletion is committed.
  DropEvents(agenda, gone);
  return static_cast<int>(gone.size());
}

}  // namespace

int DeleteAccount(TAccountData& data, std::int32_t number, platform::WindowHandle owner,
                  AccountStoreReport* report) {
  AccountStoreReport local;
  AccountStoreReport& out = report != nullptr ? *report : local;
  out.number = number;
  const store::Account* account = data.accounts.At(number);
  if (account == nullptr || account->IsDeleted() || account->Kind == store::AccountKind::Cash) {
    data.accounts.TakeError();
    return kAccountNotDeleted;
  }
  const std::string name = account->Name;
  if (platform::ShowMessageBox(DeleteConfirmText(name), platform::kProgramTitle,
                               platform::BoxIcon::Stop, platform::BoxButtons::OkCancel,
                               owner) != platform::IDOK) {
    return kAccountNotDeleted;
  }
  MakeSafetyCopies(data);
  TAccountRange range(data.buch, number);
  const bool hasBookings = range.Any();
  if (hasBookings && platform::ShowMessageBox(
                         DeleteBookingsText(name), platform::kProgramTitle, platform::BoxIcon::Stop,
                         platform::BoxButtons::OkCancel, owner) != platform::IDOK) {
    // Nothing was changed yet: KONTO.DAT and TRANS.DAT were saved with the copies, and
    // the tables are untouched.
    return kAccountNotDeleted;
  }
  TAccountStepUndo undo(data);
  store::TDataSetTransaction step(data.buch.Session());
  if (hasBookings) DeleteBookings(data.buch, data.frist, data.agenda, range.All());
  // The account's TAN list goes with it, in this step: a removal the step cannot take
  // fails the step, and the account stays.
  datexj::DeleteTanFile(*account);
  // And its foreign IBAN. An IBAN.DAT that cannot be read is left as it is (its entry of a
  // deleted account pays nobody); one that cannot be written fails the step.
  store::StoreIbanSideEntry(store::IbanOwner::kAccount, number, {});

  // The placeholder has no periods: planning it removes the account's events.
  data.accounts.DeleteAccount(number);
  const store::Account& placeholder = *data.accounts.At(number);
  data.agenda.PlanItem(store::TransKind::InterestDue, placeholder, data.today);
  data.agenda.PlanItem(store::TransKind::FeesDue, placeholder, data.today);
  safety::UpgradeAccountPasswords(data.accounts);
  data.accounts.SaveAccounts();
  SaveAgenda(data.agenda);
  if (data.userRecord != nullptr) {
    const int position = FindAccountListEntry(*data.userRecord, number);
    if (position >= 0) {
      RemoveAccountListEntry(*data.userRecord, position);
      SaveUserList(data);
    }
  }
  // A step that cannot commit leaves the data set as before; the copies stay.
  if (!undo.Finish(step, out)) return kAccountNotDeleted;
  RemoveSafetyCopies(data);
  return kAccountDeleted;
}

}  // namespace ledger

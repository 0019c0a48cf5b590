#include "categories/category_deletion.h"

#include <memory>
#include <vector>

#include "categories/category_codes.h"
#include "categories/category_edit.h"
#include "categories/category_tree_check.h"
#include "engine/status.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/db_engine.h"
#include "store/kat_table.h"

namespace categories {
namespace {

using store::TBuchRecord;

// Acquires a table for the deletion and releases it at the end.
template <class Table>
struct Hold {
  explicit Hold(Table& t) : table(t) { table.Acquire(); }
  ~Hold() { table.Release(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  Table& table;
};

// A table status as the user reads it: a full disk by name, the rest by the engine's text.
std::string StatusText(store::TDbStatus status) {
  return status == engine::kDiskFull ? "kein Platz mehr auf dem Datenträger"
                                     : store::DbErrorText(status);
}

int Refuse(CategoryDeletionReport& out, std::string error) {
  out.result = kCategoryNotDeleted;
  out.error = std::move(error);
  return kCategoryNotDeleted;
}

// The copies are what users know to look for after a failed deletion; the step does
// not need them, so one that cannot be made does not stop the deletion.
void MakeSafetyCopies(store::TDbEngine& session) {
  session.DeleteTable(kBuchCopy);
  session.DeleteTable(kKatCopy);
  session.CopyTable(store::TBookingStore::kTableName, kBuchCopy);
  session.CopyTable("KAT", kKatCopy);
}

void RemoveSafetyCopies(store::TDbEngine& session) {
  session.DeleteTable(kBuchCopy);
  session.DeleteTable(kKatCopy);
}

// An account as it was before the deletion changed its categories.
struct SavedAccount {
  int number;
  store::Account before;
};

// Points every interest and fee category of the accounts that lies in the branch of
// `code` at the father; answers the number of categories changed and keeps each
// changed account's earlier state in `saved`.
int MoveAccountCategories(store::AccountCollection& accounts, const std::string& code,
                          const CategoryRow& father, std::vector<SavedAccount>& saved) {
  int moved = 0;
  for (int n = 0; n < accounts.Count(); ++n) {
    store::Account& account = *accounts.ItemAt(n);
    const store::Account before = account;
    bool changed = false;
    const auto move = [&](std::int32_t& cat, std::string& catCode) {
      if (!InBranch(catCode, code)) return;
      cat = father.index;
      catCode = father.code;
      changed = true;
      ++moved;
    };
    move(account.DebitInterestCat, account.DebitInterestCode);
    move(account.CreditInterestCat, account.CreditInterestCode);
    move(account.FeeCat, account.FeeCode);
    if (changed) saved.push_back({n, before});
  }
  return moved;
}

void RestoreAccounts(store::AccountCollection& accounts, const std::vector<SavedAccount>& saved) {
  for (const SavedAccount& s : saved) *accounts.ItemAt(s.number) = s.before;
}

// The bookings of a branch, found by one pass over BUCH in its primary order, reading
// KATEGORIE of each row. Ordering a million rows by KATEGORIE (opening that index) costs
// the engine several times what the pass does, and the pass needs no index at all; the
// rows found are then changed where they stand, so their order cannot move under it.
class TBranchBookings {
public:
  TBranchBookings(store::TBookingStore& buch, std::string code) : m_code(std::move(code)) {
    store::TDbCursor* primary = buch.Cursor();
    m_cursor = primary != nullptr ? primary->Clone(false) : nullptr;
    m_status = m_cursor ? m_row.AttachTo(*m_cursor) : store::kDbCursorNotOpen;
  }

  store::TDbStatus Status() const { return m_status; }

  // Finds every booking of the branch; false on a read failure (Status() says which).
  bool Find() {
    m_found.clear();
    if (m_status != store::kDbOk) return false;
    m_cursor->GotoBegin();
    std::string key;
    std::int32_t number = 0;
    store::TDbStatus status = m_cursor->Next();
    while (status == store::kDbOk) {
      ++number;
      if ((m_status = m_cursor->Read(m_row)) != store::kDbOk) return false;
      m_row.GetText(TBuchRecord::kKategorie, &key);
      if (InBranch(key, m_code)) m_found.push_back(number);
      status = m_cursor->Next();
    }
    if (status != store::kDbEndOfTable) {
      m_status = status;
      return false;
    }
    return true;
  }

  bool Any() const { return !m_found.empty(); }

  // Gives every booking found to `father`; answers the number moved, or -1 (with
  // `failed` the INDEX of the booking that could not be changed).
  int MoveTo(const CategoryRow& father, std::int32_t& failed) {
    int moved = 0;
    for (const std::int32_t number : m_found) {
      if ((m_status = m_cursor->GotoRecord(number)) != store::kDbOk ||
          (m_status = m_cursor->Read(m_row)) != store::kDbOk) {
        failed = 0;
        return -1;
      }
      m_row.GetLong(TBuchRecord::kIndex, &failed);
      if (m_row.PutText(TBuchRecord::kKategorie, father.code) != store::kDbOk ||
          m_row.PutLong(TBuchRecord::kKatrecid, father.index) != store::kDbOk ||
          m_row.PutText(TBuchRecord::kKatname, father.name) != store::kDbOk) {
        return -1;
      }
      m_status = m_cursor->Update(m_row);
      if (m_status != store::kDbOk && m_status != store::kDbBufferTooSmall) return -1;
      m_status = store::kDbOk;
      ++moved;
    }
    return moved;
  }

private:
  std::string m_code;
  std::unique_ptr<store::TDbCursor> m_cursor;
  store::TDbRecord m_row;
  std::vector<std::int32_t> m_found;  // record numbers in primary order
  store::TDbStatus m_status = store::kDbOk;
};

std::string ProtectedText(const CategoryRow& category, const CategoryRow& kept) {
  if (kept.index == category.index) {
    return "Die Kategorie '" + category.name +
           "' wird vom Programm selbst gebraucht (als Vorgabe für neue Konten) und kann nicht "
           "gelöscht werden.";
  }
  return "Die Kategorie '" + category.name + "' kann nicht gelöscht werden: ihre Unterkategorie '" +
         kept.name + "' wird vom Programm selbst gebraucht (als Vorgabe für neue Konten).";
}

// The father's NUMSONS after its son `deleted` left: when a son with a later letter
// remains it stays; else the letter of the highest son left (0 when none is).
int NumSonsAfter(const TCategoryTreeCheck& tree, const CategoryRow& father,
                 const CategoryRow& deleted) {
  const std::size_t at = father.code.size();
  int highest = 0;
  for (const CategoryRow* son : tree.Sons(father.index)) {
    if (son->index == deleted.index || son->code.size() <= at) continue;
    const int letter = LetterValue(son->code[at]);
    if (son->code > deleted.code) return father.sons;
    if (letter > highest) highest = letter;
  }
  return highest;
}

}  // namespace

std::string DeleteQuestionText(const std::string& name, bool hasSons) {
  return "Kategorie '" + name +
         (hasSons ? "' wird samt Unterkategorien gelöscht." : "' wird gelöscht.");
}

std::string UsageText(const std::string& name, bool hasSons, const std::string& fatherName,
                      bool usedByBookings, bool usedByAccounts) {
  const std::string tail =
      "benutzt. Überall dort wird statt dessen die Oberkategorie '" + fatherName + "' eingetragen.";
  if (usedByBookings) {
    return "Kategorie '" + name + (hasSons ? "' oder eine ihrer Unterkategorien" : "'") +
           " wird in Buchungssätzen " + (usedByAccounts ? "und Kontobeschreibungen " : "") + tail;
  }
  if (usedByAccounts) {
    return "Kategorie '" + name + (hasSons ? "' oder eine ihrer Unterkategorien " : "' ") +
           "wird in Kontobeschreibungen " + tail;
  }
  return {};
}

int DeleteCategory(const CategoryDeletionData& data, std::int32_t index,
                   const CategoryDeletionOptions& options, CategoryDeletionReport* report) {
  CategoryDeletionReport local;
  CategoryDeletionReport& out = report != nullptr ? *report : local;
  out = {};
  if (index == kRootCategory) return Refuse(out, kRootUnchangeableText);

  Hold<store::TKatTable> kat(data.kat);
  Hold<store::TBookingStore> buch(data.buch);
  TCategoryTreeCheck tree;
  if (!tree.Read(data.kat)) {
    return Refuse(
        out, "Die Kategorien in KAT können nicht gelesen werden. " + std::string(kNothingChanged));
  }
  // What the program needs stays, whatever else is wrong in the branch.
  const std::vector<const CategoryRow*> branch = tree.Branch(index);
  for (const CategoryRow* row : branch) {
    if (IsProtectedCategory(row->index)) return Refuse(out, ProtectedText(*branch[0], *row));
  }
  if (std::string damage = tree.BranchDamage(index); !damage.empty()) {
    return Refuse(out, damage);
  }
  const CategoryRow category = *tree.Find(index);
  const CategoryRow father = *tree.Find(category.father);
  out.father = father.index;
  out.fatherCode = father.code;
  out.fatherName = father.name;
  const bool hasSons = category.sons != 0;

  if (options.ask &&
      platform::ShowMessageBox(DeleteQuestionText(category.name, hasSons), platform::kProgramTitle,
                               platform::BoxIcon::Stop, platform::BoxButtons::OkCancel,
                               options.owner) != platform::IDOK) {
    out.cancelled = true;
    return kCategoryNotDeleted;
  }
  platform::WaitCursor wait;
  store::TDbEngine& session = data.kat.Session();
  MakeSafetyCopies(session);
  struct Copies {
    store::TDbEngine& session;
    ~Copies() { RemoveSafetyCopies(session); }
  } copies{session};

  std::vector<SavedAccount> saved;
  const int conditions = MoveAccountCategories(data.accounts, category.code, father, saved);
  bool ok = false;
  {
    TBranchBookings bookings(data.buch, category.code);
    if (bookings.Status() != store::kDbOk) {
      RestoreAccounts(data.accounts, saved);
      return Refuse(out, "BUCH kann nicht gelesen werden (" +
                             store::DbErrorText(bookings.Status()) + "). " + kNothingChanged);
    }
    store::TDataSetTransaction step(session);
    const bool read = bookings.Find();
    const bool used = read && bookings.Any();
    if (!read) {
      RestoreAccounts(data.accounts, saved);
      return Refuse(out, "Die Buchungen in BUCH können nicht gelesen werden (" +
                             store::DbErrorText(bookings.Status()) + "). " + kNothingChanged);
    }
    const std::string usage = UsageText(category.name, hasSons, father.name, used, conditions > 0);
    if (options.ask && !usage.empty()) {
      platform::DialogRequest request;
      request.resource = kUsageBoxResource;
      request.caption = std::string(platform::kProgramTitle);
      request.text = usage;
      request.owner = options.owner;
      if (platform::RunDialog(request) != platform::IDOK) {
        RestoreAccounts(data.accounts, saved);
        out.cancelled = true;
        return kCategoryNotDeleted;
      }
    }
    std::string failure;
    std::int32_t failedIndex = 0;
    const int moved = bookings.MoveTo(father, failedIndex);
    if (moved < 0) {
      failure = "Die Buchung " + std::to_string(failedIndex) + " kann nicht geändert werden (" +
                StatusText(bookings.Status()) + ").";
    }
    if (failure.empty()) {
      for (const CategoryRow* row : branch) {
        if (!data.kat.DeleteByKey(row->index)) {
          failure = "Die Kategorie '" + row->name + "' kann nicht gelöscht werden (" +
                    StatusText(data.kat.Status()) + ").";
          break;
        }
      }
    }
    if (failure.empty()) {
      const int sons = NumSonsAfter(tree, father, category);
      if (sons != father.sons) {
        store::TKatRecord record;
        if (!data.kat.ReadByKey(father.index, record)) {
          failure = "Die Oberkategorie '" + father.name + "' kann nicht gelesen werden.";
        } else {
          record.NUMSONS = static_cast<std::uint8_t>(sons);
          if (!data.kat.Update(record)) {
            failure = "Die Oberkategorie '" + father.name + "' kann nicht gespeichert werden (" +
                      StatusText(data.kat.Status()) + ").";
          }
        }
      }
    }
    // A failed save fails the step at Commit, with the file named in its text.
    if (failure.empty() && conditions > 0) data.accounts.SaveAccounts();
    if (failure.empty() && options.inStep && !options.inStep() && !step.Failed()) {
      failure = "Tree.Dat kann nicht geschrieben werden.";
    }
    if (failure.empty()) {
      ok = step.Commit();
      if (!ok) failure = step.ErrorText();
    }
    if (!ok) {
      out.error = failure + (failure.find(kNothingChanged) == std::string::npos &&
                                     failure.find("nicht gespeichert") == std::string::npos
                                 ? std::string(" ") + kNothingChanged
                                 : std::string());
    } else {
      out.bookingsMoved = moved;
    }
  }
  if (!ok) {
    RestoreAccounts(data.accounts, saved);
    out.result = kCategoryNotDeleted;
    return kCategoryNotDeleted;
  }
  out.conditionsMoved = conditions;
  out.categoriesDeleted = static_cast<int>(branch.size());
  out.result = kCategoryDeleted;
  return kCategoryDeleted;
}

}  // namespace categories

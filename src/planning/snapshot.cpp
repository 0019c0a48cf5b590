#include "planning/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "base/data_dir.h"
#include "base/object_stream.h"
#include "engine/engine.h"
#include "planning/snapshot_copy.h"
#include "planning/snapshot_errors.h"
#include "store/account_collection.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/trans_coll.h"

namespace planning {

namespace {

TSnapshots::PhaseHook g_phaseHook = nullptr;

void Phase(const std::string& phase) {
  if (g_phaseHook != nullptr) g_phaseHook(phase.c_str());
}

// In place of a size in the note: the commit removes the file.
constexpr const char* kRemovedMark = "-";

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

std::string TableStem(const std::string& fileName) {
  return fileName.substr(0, fileName.size() - 3);  // without ".DB"
}

}  // namespace

const std::vector<SnapshotMember>& SnapshotMembers() {
  static const std::vector<SnapshotMember> members = {
      {"BUCH.DB", "BUCH", ".DB", true, true},
      {"ADR.DB", "ADR", ".DB", true, true},
      {"FRIST.DB", "FRIST", ".DB", true, true},
      {"KAT.DB", "KAT", ".DB", true, true},
      {"KONTO.DAT", "KONTO", ".DAT", false, true},
      {"TRANS.DAT", "TRANS", ".DAT", false, true},
      // A data set without exemption orders has no FSA.DAT (an empty list): copied
      // only when present, as TREE.DAT is.
      {"FSA.DAT", "FSA", ".DAT", false, false},
      {"KASSIOPA.GRP", "KASSIOP", ".GRP", false, true},
      {"TREE.DAT", "TREE", ".DAT", false, false},
  };
  return members;
}

std::string SlotFileName(const SnapshotMember& member, int slot) {
  return std::string(member.slotStem) + std::to_string(slot) + member.extension;
}

void TSnapshots::SetPhaseHook(PhaseHook hook) {
  g_phaseHook = hook;
}

TSnapshots::TSnapshots(store::TDatabase& database, store::AccountCollection& accounts,
                       store::TransColl& agenda)
    : m_database(database), m_accounts(accounts), m_agenda(agenda) {}

std::filesystem::path TSnapshots::Directory() const {
  return m_database.Engine().Core().Directory();
}

std::filesystem::path TSnapshots::PathOf(const std::string& name) const {
  // Found whatever its case; a new file gets the upper-case name.
  return base::ResolveIn(Directory(), name).value_or(Directory() / base::UpperCaseName(name));
}

bool TSnapshots::Fail(int error, std::string detail) {
  m_error = error;
  m_detail = std::move(detail);
  return false;
}

bool TSnapshots::NoStepOpen() {
  m_error = 0;
  m_detail.clear();
  engine::TEngine& core = m_database.Engine().Core();
  if (core.InTransaction() || store::TDataSetTransaction::Current() != nullptr) {
    return Fail(engine::kTransactionActive, "ein Schritt des Datenbestands ist offen");
  }
  return true;
}

bool TSnapshots::Quiesce() {
  store::TDataSetTransaction step(m_database.Session());
  if (!m_agenda.SaveTransColl()) return Fail(kErrorSaveTrans, "TRANS.DAT");
  if (!m_accounts.SaveAccounts()) return Fail(kErrorSaveKonto, "KONTO.DAT");
  if (!step.Commit()) {
    const bool konto = step.ErrorText().find("KONTO.DAT") != std::string::npos;
    return Fail(konto ? kErrorSaveKonto : kErrorSaveTrans, step.ErrorText());
  }
  // Changes a table handle holds back belong in the copies.
  const engine::Status status = m_database.Engine().Core().PXSave();
  if (status != engine::kOk) return Fail(status, "PXSave");
  return true;
}

bool TSnapshots::Stage(const SnapshotMember& member, const std::filesystem::path& from,
                       const std::string& to, std::vector<Change>& changes) {
  const std::filesystem::path staged = base::TFileWriter::TemporaryPathFor(PathOf(to));
  const int error = member.table ? CopyTableFile(from, staged) : CopyDataFile(from, staged);
  // Listed before the result is known, so a failed copy's remains are discarded too.
  changes.push_back({PathOf(to).filename().string(), false});
  if (error != 0) {
    Discard(changes);
    return Fail(error, from.filename().string() + " -> " + staged.filename().string());
  }
  Phase("staged " + to);
  return true;
}

void TSnapshots::Discard(const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (change.remove) continue;
    // unlink: whatever else stands in the copy's place (a folder) is left alone.
    ::unlink(base::TFileWriter::TemporaryPathFor(Directory() / change.name).c_str());
  }
}

bool TSnapshots::Apply(const std::vector<Change>& changes) {
  if (changes.empty()) return true;
  const std::filesystem::path directory = Directory();
  std::string note;
  for (const Change& change : changes) {
    std::string size = kRemovedMark;
    if (!change.remove) {
      std::error_code ec;
      size = std::to_string(std::filesystem::file_size(
          base::TFileWriter::TemporaryPathFor(directory / change.name), ec));
    }
    note += change.name + "\t" + size + "\n";
  }
  // The copies' directory entries must be on disk before the note that names them.
  store::SyncDirectory(directory);
  engine::TEngine& core = m_database.Engine().Core();
  engine::Status status = core.PXTransBegin();
  if (status == engine::kOk) {
    status = core.PXTransNote(note);
    if (status == engine::kOk) {
      status = core.PXTransCommit();
    } else {
      core.PXTransRollback();
    }
  }
  if (status != engine::kOk) {
    Discard(changes);
    return Fail(status, core.LastErrorDetail());
  }
  // The point of no return: what follows, the next start finishes after a kill.
  Phase("committed");
  int error = 0;
  std::string failed;
  for (const Change& change : changes) {
    const std::filesystem::path target = directory / change.name;
    std::error_code ec;
    if (change.remove) {
      std::filesystem::remove(target, ec);
    } else {
      std::filesystem::rename(base::TFileWriter::TemporaryPathFor(target), target, ec);
    }
    if (ec) {
      if (error == 0) error = FileErrorNumber(ec.value());
      failed += (failed.empty() ? "" : ", ") + change.name + ": " + ec.message();
      continue;
    }
    Phase("renamed " + change.name);
  }
  store::SyncDirectory(directory);
  // A rename that failed keeps the note: the next start (or step) finishes it.
  if (error != 0) return Fail(error, failed);
  core.PXClearNote();
  Phase("done");
  return true;
}

bool TSnapshots::TakeSnapshot(int slot) {
  if (!NoStepOpen() || !Quiesce()) return false;
  std::vector<Change> changes;
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path from = PathOf(member.name);
    const std::string to = PathOf(SlotFileName(member, slot)).filename().string();
    if (!IsRegularFile(from)) {
      if (member.required) {
        Discard(changes);
        return Fail(kErrorFileNotFound, from.filename().string());
      }
      // No TREE.DAT (FSA.DAT): neither has the slot.
      if (IsRegularFile(Directory() / to)) changes.push_back({to, true});
      continue;
    }
    if (!Stage(member, from, to, changes)) return false;
  }
  return Apply(changes);
}

bool TSnapshots::CheckSlot(int slot) {
  engine::TEngine& core = m_database.Engine().Core();
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path path = PathOf(SlotFileName(member, slot));
    if (!IsRegularFile(path)) {
      if (member.required) return Fail(kErrorFileNotFound, path.filename().string());
      continue;
    }
    if (member.table) {
      std::vector<std::string> names;
      std::vector<std::string> types;
      int keys = 0;
      const engine::Status status =
          core.PXTblInfo(TableStem(path.filename().string()), &names, &types, &keys);
      if (status != engine::kOk) {
        return Fail(status, path.filename().string() + ": " + core.LastErrorDetail());
      }
    }
  }
  // The two files the program loads again at once must load, or it would stand on a
  // restored data set it cannot use.
  store::TransColl agenda;
  base::TFileReader agendaIn(PathOf("TRANS" + std::to_string(slot) + ".DAT"));
  if (!agendaIn.ReadObjectInto(agenda)) {
    return Fail(kErrorLoadTrans, "TRANS" + std::to_string(slot) + ".DAT");
  }
  store::AccountCollection accounts;
  base::TFileReader accountsIn(PathOf("KONTO" + std::to_string(slot) + ".DAT"));
  if (!accountsIn.ReadObjectInto(accounts)) {
    return Fail(kErrorLoadKonto, "KONTO" + std::to_string(slot) + ".DAT");
  }
  return true;
}

bool TSnapshots::RestoreSnapshot(int slot) {
  if (!NoStepOpen() || !CheckSlot(slot)) return false;
  std::vector<Change> changes;
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path from = PathOf(SlotFileName(member, slot));
    const std::string to = PathOf(member.name).filename().string();
    if (!IsRegularFile(from)) {
      // A slot without TREE.DAT (FSA.DAT): the restored data set has none either.
      if (IsRegularFile(Directory() / to)) changes.push_back({to, true});
      continue;
    }
    if (!Stage(member, from, to, changes)) return false;
  }
  // The slot goes with the same commit.
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path path = PathOf(SlotFileName(member, slot));
    if (IsRegularFile(path)) changes.push_back({path.filename().string(), true});
  }
  // Every table closed (and detached from the data set's connection) before its file
  // is replaced.
  const store::TDbStatus restarted = m_database.Restart();
  if (restarted != store::kDbOk) {
    Discard(changes);
    return Fail(restarted, "Neustart der Datenbank-Engine");
  }
  if (!Apply(changes)) return false;
  if (!m_agenda.LoadTransColl()) return Fail(kErrorLoadTrans, "TRANS.DAT");
  if (!m_accounts.LoadAccounts()) return Fail(kErrorLoadKonto, "KONTO.DAT");
  return true;
}

bool TSnapshots::SnapshotExists(int slot) const {
  for (const SnapshotMember& member : SnapshotMembers()) {
    if (member.required && !IsRegularFile(PathOf(SlotFileName(member, slot)))) return false;
  }
  return true;
}

bool TSnapshots::CheckSnapshot(int slot) {
  return NoStepOpen() && CheckSlot(slot);
}

bool TSnapshots::SetSnapshotAside(int slot, std::vector<std::string>& kept) {
  kept.clear();
  if (!NoStepOpen()) return false;
  std::vector<std::filesystem::path> members;
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path path = PathOf(SlotFileName(member, slot));
    if (IsRegularFile(path)) members.push_back(path);
  }
  // One suffix for all members, free for every one of them, so the kept files belong
  // together and none replaces a file kept before.
  std::string suffix;
  for (int n = 1;; ++n) {
    suffix = n == 1 ? ".defekt" : ".defekt" + std::to_string(n);
    const bool free = std::none_of(members.begin(), members.end(), [&](const auto& path) {
      std::error_code ec;
      return std::filesystem::exists(std::filesystem::symlink_status(
          path.parent_path() / (path.filename().string() + suffix), ec));
    });
    if (free) break;
  }
  for (const std::filesystem::path& path : members) {
    const std::filesystem::path target = path.parent_path() / (path.filename().string() + suffix);
    if (::rename(path.c_str(), target.c_str()) != 0) {
      return Fail(FileErrorNumber(errno),
                  path.filename().string() + " -> " + target.filename().string());
    }
    kept.push_back(target.filename().string());
    Phase("renamed " + path.filename().string());
  }
  // The renames outlast a crash only once the directory is synced.
  const int dir = ::open(Directory().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool TSnapshots::DeleteSnapshot(int slot) {
  if (!NoStepOpen()) return false;
  std::vector<Change> changes;
  for (const SnapshotMember& member : SnapshotMembers()) {
    const std::filesystem::path path = PathOf(SlotFileName(member, slot));
    if (IsRegularFile(path)) changes.push_back({path.filename().string(), true});
  }
  return Apply(changes);
}

}  // namespace planning

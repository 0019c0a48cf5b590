#pragma once

// Data-set snapshots: the whole data set (the tables BUCH, ADR, FRIST, KAT, the files
// KONTO.DAT, TRANS.DAT, KASSIOPA.GRP and, when there are, FSA.DAT and TREE.DAT) copied
// aside into slot n of the data directory (BUCH<n>.DB, ..., KONTO<n>.DAT, KASSIOP<n>.GRP,
// TREE<n>.DAT), and put back. Slot 1 holds the data set before a simulation, slot 2 the
// one before the latest forecast (simulation.h).
//
// Every operation is all-or-nothing, whatever ends it (a kill, a full disk, a damaged
// copy): each member is first copied whole, synced, beside its target as "<name>~new";
// then one commit of the data set's file stores the note of the operation (the renames
// and removals it makes, docs/formats/data_set_step.md); then the renames are made and
// the note cleared. A kill before that commit leaves the old slot (or none) and the old
// data set, and the next start deletes the "~new" files; a kill after it is finished by
// the next start, which makes the noted renames and removals before any table opens. A
// restore therefore leaves the data set before or restored, never a mixture, and the
// slot it restored is gone with the same commit.
//
// The copies of the tables are taken while no step of the data set is open (the
// operations refuse to run inside one), each under a shared lock of SQLite on its file,
// so each holds the table as of its last commit; with no step open, all four hold the
// same state of the data set (this process is the directory's only writer).
//
//   planning::TSnapshots snapshots(database, accounts, agenda);
//   if (!snapshots.TakeSnapshot(1)) ShowError(snapshots.LastError());

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace store {
class AccountCollection;
class TDatabase;
class TransColl;
}  // namespace store

namespace planning {

// One member of the data set.
struct SnapshotMember {
  const char* name;      // in the data directory ("BUCH.DB", "KONTO.DAT")
  const char* slotStem;  // the slot's name is stem + n + extension ("KASSIOP" -> KASSIOP1.GRP)
  const char* extension;
  bool table;
  bool required;  // FSA.DAT and TREE.DAT are copied only when present
};

// The members in the order they are copied.
const std::vector<SnapshotMember>& SnapshotMembers();
// "BUCH1.DB", "KONTO2.DAT", "KASSIOP1.GRP".
std::string SlotFileName(const SnapshotMember& member, int slot);

class TSnapshots {
public:
  TSnapshots(store::TDatabase& database, store::AccountCollection& accounts,
             store::TransColl& agenda);

  // Saves TRANS.DAT and KONTO.DAT (4001, 4002), then copies the data set into slot n,
  // replacing what the slot held. The table access brackets stay as they are.
  bool TakeSnapshot(int slot);
  // Puts slot n back as the data set and removes the slot: the slot is checked whole
  // first (every required member there; tables, KONTO and TRANS readable), the engine is
  // restarted (every access bracket ends; the caller acquires again), TRANS.DAT (5001)
  // and KONTO.DAT (5002) are loaded again. A slot that is missing or damaged fails
  // before anything of the data set changed.
  bool RestoreSnapshot(int slot);
  // The four slot tables and KONTO n.DAT, TRANS n.DAT, KASSIOP n.GRP exist.
  bool SnapshotExists(int slot) const;
  // Removes every member of slot n that exists (all of them, or none after a kill).
  bool DeleteSnapshot(int slot);
  // Checks slot n as RestoreSnapshot does before it changes anything (LastError and
  // LastDetail name the missing or damaged file); changes nothing.
  bool CheckSnapshot(int slot);
  // Keeps a damaged slot n: every member of it that exists is renamed to its slot name
  // plus `SetAsideSuffix` (BUCH1.DB -> BUCH1.DB.defekt; ".defekt2", ... when such names
  // are taken), so the slot no longer exists and nothing of it is deleted. `kept` gets
  // the new names. A failed rename stops there (LastDetail names the file); the members
  // renamed before keep their new names and the rest their old ones.
  bool SetSnapshotAside(int slot, std::vector<std::string>& kept);

  // 0 after success; otherwise the number of the failure (snapshot_errors.h).
  int LastError() const { return m_error; }
  // The file and cause of the last failure, for the log ("" when none).
  const std::string& LastDetail() const { return m_detail; }

  // Called at the points where a kill matters: "staged <name>" after each copy,
  // "committed", "renamed <name>" after each rename or removal, "done". For the kill
  // test; nullptr (the default) for none.
  using PhaseHook = void (*)(const char* phase);
  static void SetPhaseHook(PhaseHook hook);

private:
  struct Change {
    std::string name;     // relative to the data directory, as on disk
    bool remove = false;  // removed; else "<name>~new" renamed over it
  };

  std::filesystem::path Directory() const;
  std::filesystem::path PathOf(const std::string& name) const;
  bool Fail(int error, std::string detail);
  bool NoStepOpen();
  bool Quiesce();
  bool CheckSlot(int slot);
  // Copies `from` to "<to>~new"; adds the change.
  bool Stage(const SnapshotMember& member, const std::filesystem::path& from, const std::string& to,
             std::vector<Change>& changes);
  void Discard(const std::vector<Change>& changes);
  // Commits the note of `changes`, then makes them and clears the note.
  bool Apply(const std::vector<Change>& changes);

  store::TDatabase& m_database;
  store::AccountCollection& m_accounts;
  store::TransColl& m_agenda;
  int m_error = 0;
  std::string m_detail;
};

}  // namespace planning

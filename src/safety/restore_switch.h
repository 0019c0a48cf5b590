#pragma once

// Making a loaded backup effective in one all-or-nothing step, and settling at the start
// what a kill left of it.
//
// The backup lies whole and checked in the staging folder "import.$$$" of the data
// directory (same file system, so every move is a rename). The switch then:
//
//   1. writes the plan into the marker "KASSIOPA.RST" (first as "KASSIOPA.RS$", synced,
//      then renamed; the directory synced): which staged file replaces which file, and
//      which files of the old data set go (TAN files the backup does not hold, bb.dat and
//      tree.dat, journals beside the tables, "~new" files of no committed step, data
//      files the backup holds as empty). Once the marker is there the restore counts as
//      made: that rename is the point of no return.
//   2. carries out the plan: the deletions, then one rename per file; syncs the folders.
//   3. deletes the marker, syncs, and removes the staging folder.
//
// The plan can be carried out again from any point (a done rename finds its staged file
// gone and its target there), so SettleRestoreAtStart finishes a marked restore after a
// kill, and discards an unmarked one (the old data set was never touched). Either way it
// removes the staging folder and a half-written marker. A full disk can only hit the
// marker (renames and deletions need no space): the old data set then stays.

#include <string>
#include <vector>

namespace safety {

inline constexpr const char* kRestoreMarkerName = "KASSIOPA.RST";
inline constexpr const char* kRestoreMarkerDraftName = "KASSIOPA.RS$";

struct RestorePlan {
  struct Move {
    std::string staged;  // plain name in the staging folder
    std::string target;  // path relative to the data directory ("KONTO.DAT", "KTO_TAN/x")
  };
  std::vector<Move> moves;
  std::vector<std::string> deletions;  // paths relative to the data directory
};

// The plan for what lies in the staging folder now.
RestorePlan PlanRestore();

enum class SwitchOutcome {
  kOldKept,       // nothing changed (the marker could not be written)
  kRestored,      // the restored data set is in place
  kFinishAtStart  // marked, but a rename or deletion failed: the next start finishes it
};

// Carries out steps 1-3. `error` gets a German text for kOldKept and kFinishAtStart.
SwitchOutcome SwitchToRestored(std::string* error);

// At the start, before anything opens the data set: finishes a marked restore, discards
// an unmarked one, clears a stale staging folder. Answers a line for KASSIOPA.LOG, ""
// when there was nothing to settle.
std::string SettleRestoreAtStart();

// SettleRestoreAtStart under the data directory's lock, for a program that is not the
// one starting (kassiopa-cli): false with a German text when another program holds the
// lock (it may be in the middle of a switch). `line` gets what settling did.
bool SettleRestoreLocked(std::string* line, std::string* error);

// Whether a restore is marked but not carried out (the next start finishes it).
bool RestorePending();

// For the kill test: called with "marked" (the marker in place), "moved" (after each
// rename) and "done" (the marker gone). nullptr: none.
using RestorePhaseHook = void (*)(const char* phase);
void SetRestorePhaseHook(RestorePhaseHook hook);
void CallRestorePhase(const char* phase);

// Removes the staging folder with everything in it; a link in its place is removed
// itself, never followed. True when it is gone.
bool RemoveStagingFolder();

}  // namespace safety

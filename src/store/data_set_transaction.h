#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/obj_file.h"
#include "store/db_status.h"
#include "store/runtime_error.h"

namespace store {

class TDbEngine;

// "Der Datenträger ist voll (<file>). ..." for a step that could not be stored.
std::string DiskFullText(const std::string& file);

// One all-or-nothing step over the data set: the rows it changes in any table and the
// object-stream files it saves (KONTO.DAT, TRANS.DAT, FSA.DAT, Kassiopa.grp, ...) are
// all there afterwards, or none of them, whatever ends the step (an error, a kill, a
// full disk). docs/formats/data_set_step.md describes what lies on the disk.
//
//   store::TDataSetTransaction step(database.Session());
//   ... table changes through cursors and tables of the session ...
//   accounts.SaveAccounts();          // any TObjFile::Save of the data directory joins
//   agenda.SaveTransColl();
//   if (!step.Commit()) ShowMessage(step.ErrorText());   // nothing of the step is stored
//
// While the bracket is open, every TObjFile::Save of a file in the session's data
// directory (on this thread) writes the whole file to "<name>~new" and answers whether
// that worked; Save(file) does the same for a file object at hand. A save that fails
// fails the step: Commit then rolls everything back and answers false. Commit writes the
// list of saved files into the table commit, commits every table at once (one SQLite
// commit over all table files), then renames each "~new" file over its file. A kill
// before the commit leaves the old data set; after it, the next start finishes the
// renames (RecoverDataSetStep).
//
// Nesting: a bracket opened while another is open on the thread joins it: its saves go
// to the outer step, its Commit commits nothing and answers whether the step is still
// sound, its end without Commit leaves the decision to the outer bracket. A bracket that
// began the step and ends without Commit rolls the tables back and deletes its "~new"
// files. While it lives, a run-time error rolls it back before the error box shows.
//
// A transaction that cannot begin ends the program with run-time error
// kRuntimeTransactionFailed (as every write bracket of the tables does).
class TDataSetTransaction : private base::TSaveStage {
public:
  explicit TDataSetTransaction(TDbEngine& session);
  // On the program's data set (SetProgramSession), for callers that hold no session
  // (the password and settings saves, the calculators' dialogs). Without one (a tool or
  // a test without tables) the step holds files only: they are written to their "~new"
  // files and put in place together at Commit, or none of them.
  TDataSetTransaction();
  ~TDataSetTransaction() override;
  TDataSetTransaction(const TDataSetTransaction&) = delete;
  TDataSetTransaction& operator=(const TDataSetTransaction&) = delete;

  // Saves `file` as part of the step (file.Save() inside the bracket). False when it
  // could not be written; the step has then failed.
  bool Save(base::TObjFile& file);

  // Removes the file at `path` (inside the step's data directory) as part of the step:
  // it stays until the tables committed and goes with the renames (the note marks it
  // "-", so a kill after the commit still removes it at the next start). A save of the
  // same file earlier in the step is dropped; a later one takes the place of the
  // removal. False (the step has failed) for a path outside the data directory.
  bool Remove(const std::filesystem::path& path);

  // Ends the step: true when everything is stored. On false nothing of the step is
  // stored and ErrorText() says why in German, naming the file. (One exception: a file
  // that cannot be renamed after the tables committed; the step then counts as stored,
  // the text says the file is put in place at the next start, which does so.) A joined
  // bracket answers whether the step can still commit.
  bool Commit();

  // Whether this bracket began the step (false: it joined an open one).
  bool Owns() const { return m_owns; }
  // Whether a save of the step failed, or its commit did (a table change that failed
  // makes the engine's transaction fail at Commit).
  bool Failed() const;
  // The German text of the failure ("" while none).
  const std::string& ErrorText() const;
  // After a Commit that answered false: whether the step is stored nevertheless (its
  // tables committed, a file could not be put in place yet), and whether that cannot be
  // told (the disk failed while it was being asked; the next start tells).
  bool Stored() const { return m_stored; }
  bool Unknown() const { return m_unknown; }

  // How many steps this process has committed (a run-time error after one must not say
  // that nothing was stored).
  static int CommittedSteps();
  // How many steps of this process ended without knowing whether they are stored.
  static int UncertainSteps();

  // The step open on this thread (its outermost bracket), or nullptr.
  static TDataSetTransaction* Current();

  // The session of the program's data set (TDatabase::Start sets it, its end clears it).
  static void SetProgramSession(TDbEngine* session);
  static TDbEngine* ProgramSession();

  // Called at the points of a commit where a kill matters most: "staged" (every file
  // written, the tables not yet committed), "committed", "renamed" after each rename,
  // "done" (the note cleared). For the kill test; nullptr (the default) for none.
  using PhaseHook = void (*)(const char* phase);
  static void SetPhaseHook(PhaseHook hook);

private:
  struct StagedFile {
    std::filesystem::path path;  // the file's place
    std::string name;            // its name relative to the data directory
    bool remove = false;         // the step removes the file instead of replacing it
  };

  bool Takes(const std::filesystem::path& path) const override;
  std::filesystem::path StagedPathFor(const std::filesystem::path& path) const override;
  // After a commit that answered `status`: true when the step is on the disk anyway,
  // else false with the error set.
  bool CommitFailed(TDbStatus status, const std::string& token);
  void Staged(const std::filesystem::path& path, bool ok, base::StreamStatus status) override;
  void Fail(std::string text);
  void Rollback();
  void EndStage();
  void DiscardStaged();
  bool InstallStaged();

  void Begin();

  TDbEngine* m_session = nullptr;
  TDataSetTransaction* m_outer = nullptr;  // the step this bracket joined
  base::TSaveStage* m_previousStage = nullptr;
  bool m_owns = false;
  bool m_stageInstalled = false;
  bool m_done = false;
  bool m_failed = false;
  bool m_stored = false;
  bool m_unknown = false;
  std::string m_error;
  std::filesystem::path m_directory;
  std::vector<StagedFile> m_staged;
  std::optional<ScopedRuntimeRollback> m_onRuntimeError;
};

}  // namespace store

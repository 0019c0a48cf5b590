#pragma once

// The disk side of a data-set step (TDataSetTransaction): the note its table commit
// stores, and the settling of a step that a kill or a failed rename left half done.
// docs/formats/data_set_step.md describes the protocol.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/db_engine.h"
#include "store/db_status.h"
#include "store/px_engine.h"

namespace store {

// The data set's own file beside the tables: the main database of the connection the
// tables are attached to. It holds the note of the last step.
inline constexpr const char* kDataSetFileName = "KASSIOPA.SET";

// A name for one step that no other step of the data set has had (its note's first
// line), so that its note read back after a failed commit tells this step's commit.
std::string NewStepToken();

// The note of a step: its token, the files (names relative to the data directory) whose
// "~new" files the step renames after its commit, and those it removes (`removed`, noted
// with "-"). Inside the open transaction. Every step writes one, with or without files, so
// that each commit goes over the data set's file (a reader's read lock on it then holds
// every step off).
TDbStatus WriteStepNote(TDbEngine& session, const std::string& token,
                        const std::vector<std::string>& names,
                        const std::vector<std::string>& removed = {});
// Removes the note once every rename is done (a commit of its own).
void ClearStepNote(TDbEngine& session);

// One file line of a note: the file and the bytes of its "~new" file.
struct TNotedFile {
  std::string name;  // relative to the data directory, checked: no "..", not absolute
  std::uintmax_t size = 0;
  bool remove = false;  // "-" in place of the size: the committed step removes the file
};
std::vector<TNotedFile> NotedFiles(std::string_view note);

// Whether a step whose commit answered an error is on the disk: its note, as a fresh
// connection reads it, carries its token (kCommitted) or not (kNotCommitted); kUnknown
// when the note cannot be read (`detail` says why).
enum class TStepOnDisk { kCommitted, kNotCommitted, kUnknown };
TStepOnDisk CommittedOnDisk(TDbEngine& session, const std::string& token, std::string* detail);

// What settling found.
struct TStepRecovery {
  std::vector<std::string> finished;   // files put in place from the committed step
  std::vector<std::string> discarded;  // "~new" files of no committed step, deleted
  std::vector<std::string> failed;     // what could not be renamed or deleted
  // The line for KASSIOPA.LOG, or "" when there was nothing to settle.
  std::string LogLine() const;
};

// Finishes the renames of a committed step whose note is still there and clears the
// note; with `sweep` it first settles every journal of the directory and removes the
// super-journals no journal names, and at the end deletes every other "~new" file of
// the data directory (the start-up: no save can be under way then). Outside a
// transaction.
TStepRecovery FinishOpenStep(TDbEngine& session, bool sweep = false);

// The German text for a committed step whose files could not all be put in place
// (`failed` of FinishOpenStep): no step may begin on top of it.
std::string UnsettledStepText(const std::vector<std::string>& failed);

// Makes the renames in `directory` durable (fsync of the directory); false when the
// sync failed.
bool SyncDirectory(const std::filesystem::path& directory);

// The data set opened for writing by a program other than the main one (kassiopa-cli's
// writing commands): the directory lock taken, a half-done step settled, and a session
// to open steps on. The tables need not exist.
class TDataSetWriter {
public:
  // nullptr with a German text in `error` (naming the holder when another process
  // writes in the directory); `client` names this program for others' messages.
  static std::unique_ptr<TDataSetWriter> Open(const std::filesystem::path& directory,
                                              std::string_view client, std::string* error);
  ~TDataSetWriter();
  TDbEngine& Session() { return *m_session; }
  // What settling found (TStepRecovery::LogLine()).
  const std::string& SettledLine() const { return m_settled; }

private:
  TDataSetWriter() = default;
  std::unique_ptr<TPxEngine> m_engine;
  std::unique_ptr<TDbEngine> m_session;
  std::string m_settled;
};

}  // namespace store

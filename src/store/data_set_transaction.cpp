#include "store/data_set_transaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/data_dir.h"
#include "base/object_stream.h"
#include "store/data_set_step.h"
#include "store/db_engine.h"
#include "store/db_status.h"

namespace store {

namespace {

// fsync of one file by its path; false when it cannot be opened or synced.
bool SyncFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

thread_local TDataSetTransaction* t_current = nullptr;
TDbEngine* g_programSession = nullptr;
int g_committedSteps = 0;
int g_uncertainSteps = 0;

bool IsDiskFull(int error) {
  return error == ENOSPC || error == EDQUOT;
}
TDataSetTransaction::PhaseHook g_phaseHook = nullptr;

void Phase(const char* phase) {
  if (g_phaseHook != nullptr) g_phaseHook(phase);
}

std::string FileNameOf(const std::filesystem::path& path) {
  return path.filename().string();
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// `path` relative to `directory` (both absolute and normal); empty when outside it.
std::filesystem::path Inside(const std::filesystem::path& path,
                             const std::filesystem::path& directory) {
  const std::filesystem::path relative = Absolute(path).lexically_relative(directory);
  if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") return {};
  return relative;
}

}  // namespace

std::string DiskFullText(const std::string& file) {
  return "Der Datenträger ist voll (" + file + "). Die Änderungen wurden nicht gespeichert.";
}

int TDataSetTransaction::CommittedSteps() {
  return g_committedSteps;
}

int TDataSetTransaction::UncertainSteps() {
  return g_uncertainSteps;
}

TDataSetTransaction* TDataSetTransaction::Current() {
  return t_current;
}

void TDataSetTransaction::SetPhaseHook(PhaseHook hook) {
  g_phaseHook = hook;
}

void TDataSetTransaction::SetProgramSession(TDbEngine* session) {
  g_programSession = session;
}

TDbEngine* TDataSetTransaction::ProgramSession() {
  return g_programSession;
}

TDataSetTransaction::TDataSetTransaction(TDbEngine& session) : m_session(&session) {
  Begin();
}

TDataSetTransaction::TDataSetTransaction() : m_session(g_programSession) {
  Begin();
}

void TDataSetTransaction::Begin() {
  if (t_current != nullptr) {
    m_outer = t_current;
    return;
  }
  if (m_session == nullptr) {
    // Files only, in base's data directory.
    m_directory = Absolute(base::DataDirectory());
    m_owns = true;
    t_current = this;
    m_previousStage = base::SetSaveStage(this);
    m_stageInstalled = true;
    return;
  }
  if (engine::TEngine* core = m_session->Core()) m_directory = Absolute(core->Directory());
  if (m_session->InTransaction()) {
    // Tables in a transaction nobody bracketed (a caller of the session's own
    // BeginTransaction): join it as TTransactionBracket always did, without files.
    m_done = true;
    return;
  }
  // A step whose renames failed after its commit is finished first, so that its files
  // cannot mix with this step's.
  const TStepRecovery unsettled = FinishOpenStep(*m_session);
  const TDbStatus status = m_session->BeginTransaction();
  if (status != kDbOk) {
    RuntimeError(kRuntimeTransactionFailed,
                 "Transaktion: " + DbErrorText(status) + " " + m_session->LastErrorDetail());
  }
  m_owns = true;
  t_current = this;
  m_previousStage = base::SetSaveStage(this);
  m_stageInstalled = true;
  m_onRuntimeError.emplace([this] { Rollback(); });
  // The changes the caller makes still go into the transaction, which Commit then rolls
  // back: no second step lands on top of an unfinished one.
  if (!unsettled.failed.empty()) Fail(UnsettledStepText(unsettled.failed));
}

TDataSetTransaction::~TDataSetTransaction() {
  // A bracket left early (an answer of false, an exception of a test's trap) undoes what
  // it began.
  if (m_owns && !m_done) Rollback();
  EndStage();
}

bool TDataSetTransaction::Failed() const {
  return m_outer != nullptr ? m_outer->Failed() : m_failed;
}

const std::string& TDataSetTransaction::ErrorText() const {
  return m_outer != nullptr ? m_outer->ErrorText() : m_error;
}

void TDataSetTransaction::Fail(std::string text) {
  if (m_outer != nullptr) {
    m_outer->Fail(std::move(text));
    return;
  }
  if (m_failed) return;  // the first failure is the cause
  m_failed = true;
  m_error = std::move(text);
}

bool TDataSetTransaction::Takes(const std::filesystem::path& path) const {
  if (m_done || m_directory.empty()) return false;
  return !Inside(path, m_directory).empty();
}

void TDataSetTransaction::Staged(const std::filesystem::path& path, bool ok,
                                 base::StreamStatus status) {
  if (!ok) {
    if (status != base::StreamStatus::kTooManyItems && IsDiskFull(errno)) {
      Fail(DiskFullText(FileNameOf(path)));
      return;
    }
    Fail("Die Datei " + FileNameOf(path) + " kann nicht geschrieben werden (" +
         base::StreamStatusName(status) + "). Die Änderungen wurden nicht gespeichert.");
    return;
  }
  const std::string name = Inside(path, m_directory).generic_string();
  const auto known = std::find_if(m_staged.begin(), m_staged.end(),
                                  [&](const StagedFile& f) { return f.name == name; });
  if (known == m_staged.end()) {
    m_staged.push_back(StagedFile{path, name});
  } else {
    known->remove = false;
  }
}

bool TDataSetTransaction::Remove(const std::filesystem::path& path) {
  if (m_outer != nullptr) return m_outer->Remove(path);
  if (m_done) {
    // As Save: a step that holds no files (tables only) removes at once.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !ec;
  }
  const std::string name = Inside(path, m_directory).generic_string();
  if (name.empty()) {
    Fail("Die Datei " + FileNameOf(path) +
         " kann nicht gelöscht werden. Die Änderungen wurden nicht gespeichert.");
    return false;
  }
  const auto known = std::find_if(m_staged.begin(), m_staged.end(),
                                  [&](const StagedFile& f) { return f.name == name; });
  if (known == m_staged.end()) {
    m_staged.push_back(StagedFile{path, name, true});
    return true;
  }
  std::error_code ec;
  std::filesystem::remove(base::TFileWriter::TemporaryPathFor(known->path), ec);
  known->remove = true;
  return true;
}

std::filesystem::path TDataSetTransaction::StagedPathFor(const std::filesystem::path& path) const {
  if (m_done || m_staged.empty()) return {};
  const std::string name = Inside(path, m_directory).generic_string();
  if (name.empty()) return {};
  for (const StagedFile& f : m_staged) {
    if (f.name == name) return base::TFileWriter::TemporaryPathFor(f.path);
  }
  return {};
}

bool TDataSetTransaction::Save(base::TObjFile& file) {
  if (m_outer != nullptr) return m_outer->Save(file);
  if (m_done) return file.Save();
  base::TSaveStage* const installed = base::SetSaveStage(this);
  const bool saved = file.Save();
  base::SetSaveStage(installed);
  if (!saved && !m_failed) {
    // The file was refused before anything was written (a name outside the data
    // directory, a path that cannot be resolved).
    Fail("Die Datei " + file.Name() +
         " kann nicht geschrieben werden. Die Änderungen wurden nicht gespeichert.");
  }
  return saved;
}

bool TDataSetTransaction::Commit() {
  if (m_outer != nullptr) return !m_outer->Failed();
  if (!m_owns || m_done) return !m_failed;
  EndStage();
  if (m_onRuntimeError && m_onRuntimeError->RolledBack()) m_failed = true;
  if (m_failed || (m_session != nullptr && !m_session->InTransaction())) {
    Rollback();
    return false;
  }
  // Every staged file on the disk before the commit that makes it count.
  for (const StagedFile& f : m_staged) {
    if (f.remove) continue;
    if (!SyncFile(base::TFileWriter::TemporaryPathFor(f.path))) {
      const int error = errno;
      Fail(IsDiskFull(error)
               ? DiskFullText(FileNameOf(f.path))
               : "Die Datei " + FileNameOf(f.path) + " kann nicht geschrieben werden (" +
                     std::strerror(error) + "). Die Änderungen wurden nicht gespeichert.");
      Rollback();
      return false;
    }
  }
  m_done = true;
  Phase("staged");
  if (m_session != nullptr) {
    std::vector<std::string> names;
    std::vector<std::string> removed;
    for (const StagedFile& f : m_staged) (f.remove ? removed : names).push_back(f.name);
    const std::string token = NewStepToken();
    TDbStatus status = WriteStepNote(*m_session, token, names, removed);
    if (status == kDbOk) status = m_session->CommitTransaction();
    if (status != kDbOk && !CommitFailed(status, token)) return false;
  }
  m_onRuntimeError.reset();
  ++g_committedSteps;
  Phase("committed");
  return InstallStaged();
}

bool TDataSetTransaction::CommitFailed(TDbStatus status, const std::string& token) {
  const std::string detail = m_session->LastErrorDetail();
  // The engine has rolled the connection back, and read every table it wrote anew from
  // its file: the memory holds what is on the disk, whichever that is.
  if (m_session->InTransaction()) m_session->RollbackTransaction();
  m_onRuntimeError.reset();
  // A commit over several files can fail after its point of no return (a sync after the
  // super-journal was deleted): what counts is what the disk holds, and the note, which
  // commits with the tables, says it.
  std::string why;
  switch (CommittedOnDisk(*m_session, token, &why)) {
    case TStepOnDisk::kCommitted:
      return true;
    case TStepOnDisk::kNotCommitted:
      m_failed = true;
      m_error =
          status == engine::kDiskFull
              ? DiskFullText(detail.substr(0, detail.find(':')))  // without SQLite's words
              : "Die Änderungen wurden nicht gespeichert: " + engine::TEngine::PXErrMsg(status) +
                    " (" + detail + ").";
      DiscardStaged();
      return false;
    case TStepOnDisk::kUnknown:
      break;
  }
  // Neither is known: the staged files stay for the next start, which finishes the step
  // when its note is there and deletes them when not.
  m_failed = true;
  m_unknown = true;
  ++g_uncertainSteps;
  m_error = "Ob die Änderungen gespeichert wurden, lässt sich nicht feststellen: " +
            engine::TEngine::PXErrMsg(status) + " (" + detail + "; " + why +
            "). Der nächste Start des Datenbestands stellt es fest und schließt ihn ab.";
  m_staged.clear();
  return false;
}

bool TDataSetTransaction::InstallStaged() {
  for (const StagedFile& f : m_staged) {
    std::error_code ec;
    if (f.remove) {
      // Already gone is as good as removed.
      std::filesystem::remove(f.path, ec);
    } else {
      std::filesystem::rename(base::TFileWriter::TemporaryPathFor(f.path), f.path, ec);
    }
    if (ec) {
      // The step is committed: its note keeps the rename for the next writer.
      m_failed = true;
      m_stored = true;
      m_error = "Die Änderungen sind gespeichert, aber die Datei " + FileNameOf(f.path) +
                " kann nicht ersetzt werden (" + ec.message() +
                "); das geschieht beim nächsten Öffnen des Datenbestands, und bis dahin wird "
                "nichts Neues gespeichert.";
      return false;
    }
    Phase("renamed");
  }
  // A directory that cannot be synced keeps the note: the next start syncs again.
  const bool synced = m_staged.empty() || SyncDirectory(m_directory);
  // A step of tables only has nothing to finish: its note stays until the next one.
  if (m_session != nullptr && !m_staged.empty() && synced) ClearStepNote(*m_session);
  m_staged.clear();
  Phase("done");
  return true;
}

void TDataSetTransaction::DiscardStaged() {
  for (const StagedFile& f : m_staged) {
    if (f.remove) continue;
    std::error_code ec;
    std::filesystem::remove(base::TFileWriter::TemporaryPathFor(f.path), ec);
  }
  m_staged.clear();
}

void TDataSetTransaction::Rollback() {
  if (m_done) return;
  m_done = true;
  if (!m_failed) Fail("Die Änderungen wurden nicht gespeichert.");
  EndStage();
  if (m_session != nullptr && m_session->InTransaction()) m_session->RollbackTransaction();
  DiscardStaged();
}

void TDataSetTransaction::EndStage() {
  if (!m_stageInstalled) return;
  m_stageInstalled = false;
  base::SetSaveStage(m_previousStage);
  if (t_current == this) t_current = nullptr;
}

}  // namespace store

#include "store/data_set_step.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>

#include "base/object_stream.h"
#include "base/outside_link.h"
#include "engine/engine.h"
#include "store/db_engine.h"

namespace store {

namespace {

constexpr std::string_view kTemporarySuffix = "~new";
// In place of a size: the committed step removes the file.
constexpr std::string_view kRemovedMark = "-";

constexpr std::string_view kTokenPrefix = "Schritt ";

// The token line, then one line a file: "<name>\t<bytes of its ~new file>" (or "\t-" for a
// file the step removes, which the snapshots write).
std::string NoteText(const std::filesystem::path& directory, const std::string& token,
                     const std::vector<std::string>& names) {
  std::string text = std::string(kTokenPrefix) + token + "\n";
  for (const std::string& name : names) {
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::file_size(base::TFileWriter::TemporaryPathFor(directory / name), ec);
    text += name + "\t" + std::to_string(ec ? 0 : size) + "\n";
  }
  return text;
}

std::string_view TokenOf(std::string_view note) {
  if (!note.starts_with(kTokenPrefix)) return {};
  note.remove_prefix(kTokenPrefix.size());
  return note.substr(0, note.find('\n'));
}

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  const std::filesystem::path path{std::string(name)};
  for (const auto& part : path) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string NewStepToken() {
  std::random_device random;
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  char text[64];
  std::snprintf(text, sizeof text, "%08x%08x-%llx-%d", random(), random(),
                static_cast<unsigned long long>(now), static_cast<int>(::getpid()));
  return text;
}

TDbStatus WriteStepNote(TDbEngine& session, const std::string& token,
                        const std::vector<std::string>& names,
                        const std::vector<std::string>& removed) {
  engine::TEngine* core = session.Core();
  if (core == nullptr) return kDbEngineNotStarted;
  std::string note = NoteText(core->Directory(), token, names);
  for (const std::string& name : removed) note += name + "\t" + std::string(kRemovedMark) + "\n";
  return core->PXTransNote(note);
}

void ClearStepNote(TDbEngine& session) {
  if (engine::TEngine* core = session.Core()) core->PXClearNote();
}

std::vector<TNotedFile> NotedFiles(std::string_view note) {
  std::vector<TNotedFile> files;
  while (!note.empty()) {
    const std::size_t end = note.find('\n');
    const std::string_view line = note.substr(0, end);
    note = end == std::string_view::npos ? std::string_view() : note.substr(end + 1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;  // the token line
    TNotedFile file;
    file.name = std::string(line.substr(0, tab));
    const std::string_view sizeText = line.substr(tab + 1);
    file.remove = sizeText == kRemovedMark;
    std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), file.size);
    if (IsSafeName(file.name)) files.push_back(std::move(file));
  }
  return files;
}

TStepOnDisk CommittedOnDisk(TDbEngine& session, const std::string& token, std::string* detail) {
  engine::TEngine* core = session.Core();
  if (core == nullptr) return TStepOnDisk::kUnknown;
  std::string note;
  if (core->PXCommittedNote(&note) != engine::kOk) {
    *detail = core->LastErrorDetail();
    return TStepOnDisk::kUnknown;
  }
  return TokenOf(note) == token ? TStepOnDisk::kCommitted : TStepOnDisk::kNotCommitted;
}

std::string UnsettledStepText(const std::vector<std::string>& failed) {
  std::string names;
  for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
  return "Der letzte Schritt ist gespeichert, aber die Datei " + names +
         " kann nicht an ihren Platz gebracht werden (" + names +
         "~new bleibt liegen; bitte prüfen Sie die Schreibrechte der Datei). Es wird nichts "
         "Neues gespeichert, bis das gelungen ist.";
}

std::string TStepRecovery::LogLine() const {
  if (finished.empty() && discarded.empty() && failed.empty()) return "";
  const auto list = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
  };
  std::string line = "DataSet:";
  if (!finished.empty()) line += " abgeschlossen " + list(finished) + ";";
  if (!discarded.empty()) line += " verworfen " + list(discarded) + ";";
  if (!failed.empty()) line += " FEHLER " + list(failed) + ";";
  line.pop_back();
  return line;
}

TStepRecovery FinishOpenStep(TDbEngine& session, bool sweep) {
  TStepRecovery result;
  engine::TEngine* core = session.Core();
  if (core == nullptr) return result;
  const std::filesystem::path& directory = core->Directory();
  if (sweep) {
    // The journals first: they decide whether the note's step committed in every file.
    std::vector<std::string> removed;
    if (core->PXSettleJournals(&removed) != engine::kOk) {
      result.failed.push_back(core->LastErrorDetail());
    }
    for (std::string& name : removed) result.discarded.push_back(std::move(name));
  }
  std::string note;
  if (core->PXStoredNote(&note) != engine::kOk) note.clear();
  bool renamed = false;
  const std::vector<TNotedFile> files = NotedFiles(note);
  for (const TNotedFile& file : files) {
    const std::string& name = file.name;
    const std::filesystem::path target = directory / name;
    std::error_code ec;
    if (file.remove) {
      // The step removes the file (a snapshot member the new state does not have).
      if (std::filesystem::remove(target, ec)) {
        result.finished.push_back(name);
        renamed = true;
      } else if (ec) {
        result.failed.push_back(name);
      }
      continue;
    }
    const std::filesystem::path staged = base::TFileWriter::TemporaryPathFor(target);
    // Renamed already when the step got that far; a "~new" of another size is not the
    // committed one (a later save rewrote it) and is left to the sweep.
    if (!std::filesystem::is_regular_file(staged, ec) ||
        std::filesystem::file_size(staged, ec) != file.size) {
      continue;
    }
    std::filesystem::rename(staged, target, ec);
    if (ec) {
      result.failed.push_back(name);
    } else {
      result.finished.push_back(name);
      renamed = true;
    }
  }
  // A directory that cannot be synced keeps the note: the next settling syncs again.
  const bool synced = !renamed || SyncDirectory(directory);
  // A note without files (a step of tables only) has nothing to finish and stays.
  if (!files.empty() && result.failed.empty() && synced) core->PXClearNote();
  if (!sweep) return result;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    std::error_code fileEc;
    if (!EndsWith(entry, kTemporarySuffix) || !it->is_regular_file(fileEc)) continue;
    // The committed file of a rename that failed is the step's data: it stays for the
    // next settling.
    const std::string target = entry.substr(0, entry.size() - kTemporarySuffix.size());
    if (std::find(result.failed.begin(), result.failed.end(), target) != result.failed.end()) {
      continue;
    }
    std::filesystem::remove(it->path(), fileEc);
    if (fileEc) {
      result.failed.push_back(entry);
    } else {
      result.discarded.push_back(entry);
    }
  }
  return result;
}

std::unique_ptr<TDataSetWriter> TDataSetWriter::Open(const std::filesystem::path& directory,
                                                     std::string_view client, std::string* error) {
  // As at the start of the tables: nothing is opened through a link out of the directory.
  if (const std::optional<base::OutsideLink> link = base::FindOutsideLink(directory)) {
    *error = base::OutsideLinkText(*link);
    return nullptr;
  }
  std::unique_ptr<TDataSetWriter> writer(new TDataSetWriter());
  TEngineConfig config;
  config.clientName = std::string(client);
  writer->m_engine = TPxEngine::Make(directory, config, {});
  if (!writer->m_engine || writer->m_engine->Status() != kDbOk) {
    *error = "Die Datenbank-Engine kann nicht gestartet werden.";
    return nullptr;
  }
  engine::TEngine& core = writer->m_engine->Core();
  const engine::Status status = core.PXDataSetOpen(kDataSetFileName);
  if (status == engine::kDirectoryLocked) {
    std::string holder;
    core.PXNetErrUser(&holder);
    *error = "Die Daten werden gerade von einem anderen Programm bearbeitet: " + holder +
             ". Es wurde nichts geändert.";
    return nullptr;
  }
  if (status != engine::kOk) {
    *error = "Das Datenverzeichnis kann nicht geöffnet werden: " + core.PXErrMsg(status) + " (" +
             core.LastErrorDetail() + ").";
    return nullptr;
  }
  writer->m_session = std::make_unique<TDbEngine>(writer->m_engine.get());
  writer->m_session->Open();
  const TStepRecovery settled = FinishOpenStep(*writer->m_session, true);
  writer->m_settled = settled.LogLine();
  if (!settled.failed.empty()) {
    *error = UnsettledStepText(settled.failed);
    return nullptr;
  }
  return writer;
}

TDataSetWriter::~TDataSetWriter() {
  if (m_session) m_session->Close();
  m_session.reset();
  m_engine.reset();
}

bool SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace store

#include "safety/restore_run.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/data_dir.h"
#include "base/object_stream.h"
#include "platform/responder.h"
#include "safety/backup_copy.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_messages.h"
#include "safety/restore_switch.h"
#include "safety/user_file.h"
#include "store/account_collection.h"
#include "store/database.h"
#include "store/db_engine.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"
#include "store/trans_coll.h"

namespace safety {
namespace {

namespace fs = std::filesystem;

fs::path StagingPath() {
  return base::DataDirectory() / std::string(kStagingDirectory);
}

void Hint(const char* text, platform::WindowHandle owner) {
  platform::MessageBoxRequest request{
      kHintCaption, text, platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, owner, true};
  platform::ShowMessageBox(request);
}

bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A fresh, empty staging folder; a link or file in its place is removed, not followed.
bool PrepareStaging() {
  if (!RemoveStagingFolder()) return false;
  std::error_code error;
  return fs::create_directory(StagingPath(), error) && !error;
}

// Puts the data directory at the staging folder for the loaders that read by name.
class ScopedDataDirectory {
public:
  explicit ScopedDataDirectory(const fs::path& path) : m_previous(base::DataDirectorySetting()) {
    base::SetDataDirectory(path);
  }
  ~ScopedDataDirectory() { base::SetDataDirectory(m_previous); }
  ScopedDataDirectory(const ScopedDataDirectory&) = delete;
  ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;

private:
  fs::path m_previous;
};

std::string Damaged(std::string_view name, std::string_view why) {
  return "Die Datei " + std::string(name) + " der Sicherungskopie ist beschädigt (" +
         std::string(why) +
         "). Die Sicherungskopie wird nicht wirksam gemacht; die bisherigen Daten sind "
         "unverändert.";
}

bool Empty(const fs::path& path) {
  std::error_code error;
  return fs::file_size(path, error) == 0 || error;
}

}  // namespace

std::optional<std::string> StagingName(std::string_view name) {
  if (!base::IsPlainFileName(name) || HasControlCharacter(name)) return std::nullopt;
  if (const int index = DataFileIndex(name); index >= 0) {
    return std::string(kBackupDataFiles[static_cast<std::size_t>(index)]);
  }
  for (std::string_view optional : kBackupOptionalFiles) {
    if (base::SameNameIgnoringCase(name, optional)) return std::string(optional);
  }
  std::string result(name);
  if (IsTanFileName(name)) {
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return result;
}

TRestoreLoad::TRestoreLoad(TBackupMedia& media, TMediaQuestions& questions,
                           platform::WindowHandle owner)
    : m_media(media), m_questions(questions), m_owner(owner) {
  for (std::string_view name : kBackupDataFiles) m_missing.emplace_back(name);
}

bool TRestoreLoad::Run() {
  if (!LoadAll()) {
    Hint(kRestoreIncompleteText, m_owner);
    RemoveStagingFolder();
    return false;
  }
  if (const std::optional<std::string> fault = CheckStaged()) {
    Hint(fault->c_str(), m_owner);
    RemoveStagingFolder();
    return false;
  }
  return true;
}

bool TRestoreLoad::LoadAll() {
  if (!PrepareStaging()) {
    Hint(kDiskWriteErrorText, m_owner);
    return false;
  }
  while (!m_missing.empty()) {
    if (!LoadMedium()) return false;
    if (m_missing.empty()) break;
    if (!m_questions.NextMedia(MediaMode::kRead, m_media.DriveText())) return false;
    if (!m_media.Advance()) return false;
  }
  return true;
}

bool TRestoreLoad::LoadMedium() {
  std::optional<fs::path> folder;
  for (;;) {
    folder = m_media.Space() ? m_media.Folder() : std::nullopt;
    if (folder) break;
    if (!m_questions.NoMedia(MediaMode::kRead, m_media.DriveText())) return false;
  }
  if (IsDataDirectory(*folder)) return false;

  // The medium's ordinary files, in name order.
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::directory_iterator(*folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    std::error_code typeError;
    const fs::file_status status = it->symlink_status(typeError);
    if (typeError || !fs::is_regular_file(status)) continue;
    names.push_back(it->path().filename().string());
  }
  if (error) {
    Hint(kMediumReadErrorText, m_owner);
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::optional<std::string> staged = StagingName(name);
    if (!staged) continue;
    m_questions.Copying(*staged);
    const CopyResult result = CopyWholeFile(*folder / name, StagingPath() / *staged, m_questions);
    if (!result) {
      if (result.failure == CopyFailure::kRead) Hint(kMediumReadErrorText, m_owner);
      if (result.failure == CopyFailure::kWrite) Hint(kDiskWriteErrorText, m_owner);
      return false;
    }
    m_questions.Copied(*staged, StagingPath() / *staged);
    if (std::find(m_staged.begin(), m_staged.end(), *staged) == m_staged.end()) {
      m_staged.push_back(*staged);
    }
    m_missing.erase(std::remove(m_missing.begin(), m_missing.end(), *staged), m_missing.end());
  }
  return true;
}

std::optional<std::string> CheckStaged() {
  const fs::path staging = StagingPath();
  for (std::string_view required : kStartDataFiles) {
    if (Empty(staging / std::string(required))) {
      return Damaged(required, "die Datei ist leer");
    }
  }
  {
    // The tables as the start opens them: a table engine on the staging folder, each
    // table with its schema.
    const store::TEngineConfig config = store::TDatabase::ProgramConfig();
    std::unique_ptr<store::TPxEngine> engine = store::TPxEngine::Make(staging, config);
    if (!engine || !engine->Started())
      return Damaged("BUCH.DB", "die Tabellen lassen sich nicht öffnen");
    store::TDbEngine session(engine.get());
    session.Open();
    const store::TTableId tables[] = {store::TTableId::kAdr, store::TTableId::kBuch,
                                      store::TTableId::kFrist, store::TTableId::kKat};
    for (std::size_t i = 0; i < std::size(tables); ++i) {
      std::string detail;
      const store::TDbStatus status = store::CheckTableSchema(session, tables[i], &detail);
      if (status != store::kDbOk) {
        session.Close();
        return Damaged(kBackupTables[i], detail.empty() ? session.ErrorText(status) : detail);
      }
    }
    session.Close();
  }
  UserRecord record;
  if (LoadUserFile(staging.string(), record) != base::StreamStatus::kOk) {
    return Damaged("KASSIOPA.GRP", "die Benutzerdatei ist unlesbar");
  }
  ScopedDataDirectory inStaging(staging);
  store::AccountCollection accounts;
  if (!accounts.LoadAccounts()) return Damaged("KONTO.DAT", "die Konten sind unlesbar");
  if (!Empty(staging / "Trans.Dat")) {
    store::TransColl agenda;
    if (!agenda.LoadTransColl()) return Damaged("Trans.Dat", "die Termine sind unlesbar");
  }
  return std::nullopt;
}

}  // namespace safety

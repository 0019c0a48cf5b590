#include "store/database.h"

#include <cstdint>

#include "base/data_dir.h"
#include "base/outside_link.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"

namespace store {

namespace {

std::string Flag(bool value) {
  return value ? "TRUE" : "FALSE";
}

// The directory lock and the data set's connection, before any table opens.
TDbStatus OpenDataSet(TPxEngine& engine, std::string* text, std::string* detail) {
  const engine::Status status = engine.Core().PXDataSetOpen(kDataSetFileName);
  if (status == engine::kOk) return kDbOk;
  *detail = engine.Core().LastErrorDetail();
  if (status == engine::kDirectoryLocked) {
    *text = LockedText(engine.Core());
  } else {
    *text = DbErrorText(status);
  }
  return status;
}

}  // namespace

std::string LockedText(engine::TEngine& core) {
  std::string holder;
  core.PXNetErrUser(&holder);
  return "Die Daten werden gerade von einem anderen Programm bearbeitet: " + holder +
         ". Bitte warten Sie, bis es fertig ist, oder beenden Sie es, und versuchen Sie es "
         "dann noch einmal.";
}

TEngineConfig TDatabase::ProgramConfig() {
  TEngineConfig config;
  config.engineType = kWindowsEngine;
  config.maxTables = 16;
  config.sortOrder = 1;
  return config;
}

std::unique_ptr<TDatabase> TDatabase::Start(const TDatabaseOptions& options,
                                            TStartupReport* report) {
  TStartupReport local;
  TStartupReport& r = report != nullptr ? *report : local;
  r = TStartupReport();
  std::unique_ptr<TDatabase> db(new TDatabase());
  db->m_options = options;
  if (db->m_options.directory.empty()) db->m_options.directory = base::DataDirectory();
  if (!db->m_options.resolver) {
    db->m_options.resolver = [](const std::filesystem::path& directory, std::string_view name) {
      return base::ResolveIn(directory, name);
    };
  }

  const auto fail = [&](TDbStatus status, std::string detail) -> std::unique_ptr<TDatabase> {
    r.ok = false;
    r.status = status;
    r.fatalText = DbErrorText(status);
    r.detail = std::move(detail);
    return nullptr;
  };

  // A link out of the data directory is refused before the lock file, a journal or a
  // table is opened through it.
  if (const std::optional<base::OutsideLink> link =
          base::FindOutsideLink(db->m_options.directory)) {
    fail(engine::kAccessDenied, base::OutsideLinkText(*link));
    r.fatalText = r.detail;
    return nullptr;
  }

  // The configuration block lives until the engine has copied it.
  auto config = std::make_unique<TEngineConfig>(ProgramConfig());
  config->clientName = db->m_options.clientName;
  r.envLine = "Env: " + std::to_string(reinterpret_cast<std::uintptr_t>(config.get()));
  db->m_engine = TPxEngine::Make(db->m_options.directory, *config, db->m_options.resolver);
  config.reset();
  if (!db->m_engine) {
    r.engLine = "Eng: nil";
    return fail(kDbOutOfMemory, "");
  }
  TPxEngine& engine = *db->m_engine;
  r.engLine = "Eng: ok " + Flag(engine.Started()) + " " + std::to_string(engine.Status()) + " " +
              engine.ErrorText(engine.Status());
  if (engine.Status() != kDbOk || !engine.Started()) {
    return fail(engine.Status() != kDbOk ? engine.Status() : kDbEngineNotStarted,
                engine.Core().LastErrorDetail());
  }

  if (db->m_options.dataSet) {
    std::string text;
    std::string detail;
    const TDbStatus status = OpenDataSet(engine, &text, &detail);
    if (status != kDbOk) {
      fail(status, detail);
      r.fatalText = text;
      return nullptr;
    }
  } else if (db->m_options.readCommitted) {
    std::string text;
    std::string detail;
    db->m_reader = TDataSetReader::Begin(engine, db->m_options.clientName, &text, &detail);
    if (!db->m_reader) {
      fail(engine::kIoError, detail);
      r.fatalText = text;
      return nullptr;
    }
    r.dataSetLine = db->m_reader->SettledLine();
  }

  db->m_session = std::make_unique<TDbEngine>(db->m_engine.get());
  TDbEngine& session = *db->m_session;
  session.Open();
  r.dbLine = "Db: " + Flag(session.IsOpen()) + " " + std::to_string(session.Status()) + " " +
             session.ErrorText(session.Status());
  if (session.Status() != kDbOk) return fail(session.Status(), session.LastErrorDetail());
  // A step a kill left half done is finished or undone before anything reads the data.
  if (db->m_options.dataSet) {
    const TStepRecovery settled = FinishOpenStep(session, true);
    r.dataSetLine = settled.LogLine();
    if (!settled.failed.empty()) {
      fail(engine::kAccessDenied, r.dataSetLine);
      r.fatalText = UnsettledStepText(settled.failed);
      return nullptr;
    }
    TDataSetTransaction::SetProgramSession(&session);
  }

  static constexpr const char* kLogNames[] = {"BuchTab", "KatTab", "AdrTab", "BlzTab", "FristTab"};
  TDbStatus firstFailure = kDbOk;
  std::string failureDetail;
  for (std::size_t i = 0; i < std::size(kAllTables); ++i) {
    const TTableId id = kAllTables[i];
    const std::string name(TableName(id));
    switch (id) {
      case TTableId::kBuch:
        db->m_buch = db->m_options.makeBuchTable ? db->m_options.makeBuchTable(session)
                                                 : std::make_unique<TDbTable>(session, name);
        break;
      case TTableId::kKat:
        db->m_kat = std::make_unique<TKatTable>(session);
        break;
      case TTableId::kAdr:
        db->m_adr = std::make_unique<TDbTable>(session, name);
        break;
      case TTableId::kBlz:
        db->m_blz = std::make_unique<TBlzTable>(session);
        break;
      case TTableId::kFrist:
        db->m_frist = std::make_unique<TDbTable>(session, name);
        break;
    }
    std::string detail;
    TDbStatus status = kDbOk;
    if (db->m_options.createMissingTables && !session.TableExists(name) &&
        session.Status() == kDbOk) {
      status = CreateTableWithSchema(session, id);
      if (status != kDbOk) detail = session.LastErrorDetail();
    }
    if (status == kDbOk) status = CheckTableSchema(session, id, &detail);
    r.tableLines.push_back(std::string(kLogNames[i]) + ": ok " + std::to_string(status) + " " +
                           session.ErrorText(status));
    if (status != kDbOk && firstFailure == kDbOk) {
      firstFailure = status;
      failureDetail = detail;
    }
  }
  if (firstFailure != kDbOk) return fail(firstFailure, failureDetail);
  r.ok = true;
  return db;
}

TDatabase::~TDatabase() {
  if (m_session && TDataSetTransaction::ProgramSession() == m_session.get()) {
    TDataSetTransaction::SetProgramSession(nullptr);
  }
  // Reverse order of the start.
  m_frist.reset();
  m_blz.reset();
  m_adr.reset();
  m_kat.reset();
  m_buch.reset();
  if (m_session) {
    m_session->Close();
    m_session.reset();
  }
  m_reader.reset();
  m_engine.reset();
}

TDbTable& TDatabase::Table(TTableId id) const {
  switch (id) {
    case TTableId::kBuch:
      return *m_buch;
    case TTableId::kKat:
      return *m_kat;
    case TTableId::kAdr:
      return *m_adr;
    case TTableId::kBlz:
      return *m_blz;
    case TTableId::kFrist:
      return *m_frist;
  }
  return *m_buch;
}

void TDatabase::ReleaseTables() {
  for (TDbTable* t : std::initializer_list<TDbTable*>{m_frist.get(), m_blz.get(), m_adr.get(),
                                                      m_kat.get(), m_buch.get()}) {
    if (t != nullptr) t->ReleaseAll();
  }
}

TDbStatus TDatabase::Restart() {
  ReleaseTables();
  m_session->Close();
  m_session->SetEngine(nullptr);
  m_engine.reset();
  TEngineConfig config = ProgramConfig();
  config.clientName = m_options.clientName;
  m_engine = TPxEngine::Make(m_options.directory, config, m_options.resolver);
  if (!m_engine) return kDbOutOfMemory;
  if (m_engine->Status() != kDbOk) return m_engine->Status();
  if (m_options.dataSet) {
    std::string text;
    std::string detail;
    const TDbStatus status = OpenDataSet(*m_engine, &text, &detail);
    if (status != kDbOk) return status;
  }
  m_session->SetEngine(m_engine.get());
  return m_session->Open();
}

}  // namespace store

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "store/blz_table.h"
#include "store/data_set_reader.h"
#include "store/db_engine.h"
#include "store/db_table.h"
#include "store/kat_table.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"

namespace store {

struct TDatabaseOptions {
  // The data directory; empty: base::DataDirectory().
  std::filesystem::path directory;
  // Finds table files whatever the case of their names; empty: base::ResolveIn.
  engine::TEngine::NameResolver resolver;
  // Creates a missing table empty with its schema (the demo data directory starts
  // without BUCH, ADR and FRIST rows).
  bool createMissingTables = false;
  // Makes the BUCH table object (the booking store's class); empty: a plain TDbTable.
  std::function<std::unique_ptr<TDbTable>(TDbEngine&)> makeBuchTable;
  // Puts the tables on one connection with the data set's file (data_set_step.h) and
  // takes the directory lock; false leaves every table file on its own (a reader).
  bool dataSet = true;
  // Without the data set: reads one committed state of it beside a writer
  // (data_set_reader.h) until the database ends.
  bool readCommitted = false;
  // The program's name in the directory's lock ("kassiopa-cli"); empty: "Kassiopa".
  std::string clientName;
};

// The German text for a directory another process holds: the holder as it named
// itself, and what to do.
std::string LockedText(engine::TEngine& core);

// What the start-up writes to the diagnostic log, line by line (without CR LF), and
// whether the database can be used. On failure `fatalText` is the engine's error text
// for the box "FATALER FEHLER BEI Db-Init", and `detail` names the file and cause.
struct TStartupReport {
  std::string envLine;                  // "Env: 140735..." or "Env: nil"
  std::string engLine;                  // "Eng: ok TRUE 0 DB-Error   0" or "Eng: nil"
  std::string dbLine;                   // "Db: TRUE 0 DB-Error   0"
  std::vector<std::string> tableLines;  // "BuchTab: ok 0 DB-Error   0", ... "FristTab: ..."
  // What settling a half-done data-set step did ("DataSet: ..."), "" when nothing.
  std::string dataSetLine;
  bool ok = false;
  TDbStatus status = kDbOk;
  std::string fatalText;
  std::string detail;
};

// The program's database: the engine started with the program's configuration (engine
// type 2, at most 16 tables, international sort order, every other value the engine's
// default), the session, and the five table objects BUCH, KAT, ADR, BLZ, FRIST. The
// engine holds the lock of the data directory (a second writer is refused with the
// holder's name) and has settled a data-set step a kill left half done before any
// table or file is read. Each
// table's file is checked at the start (it exists and has its schema), so a bad data
// set is told at once and not at the first use of a table.
class TDatabase {
public:
  // nullptr when the engine, the session or a table cannot be used; `report` has the
  // log lines in every case.
  static std::unique_ptr<TDatabase> Start(const TDatabaseOptions& options, TStartupReport* report);
  // Closes the tables in reverse order (FRIST, BLZ, ADR, KAT, BUCH), then the session,
  // then the engine.
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Ends every access bracket of the five tables, closes the session, stops the
  // engine and starts both anew (the snapshots and the reorganisation need it). The
  // tables stay the same objects; callers acquire them again.
  TDbStatus Restart();

  TPxEngine& Engine() const { return *m_engine; }
  TDbEngine& Session() const { return *m_session; }
  TDbTable& Buch() const { return *m_buch; }
  TKatTable& Kat() const { return *m_kat; }
  TDbTable& Adr() const { return *m_adr; }
  TBlzTable& Blz() const { return *m_blz; }
  TDbTable& Frist() const { return *m_frist; }
  TDbTable& Table(TTableId id) const;

  // The configuration the program starts its engine with.
  static TEngineConfig ProgramConfig();

private:
  TDatabase() = default;
  void ReleaseTables();

  TDatabaseOptions m_options;
  std::unique_ptr<TPxEngine> m_engine;
  std::unique_ptr<TDataSetReader> m_reader;
  std::unique_ptr<TDbEngine> m_session;
  std::unique_ptr<TDbTable> m_buch;
  std::unique_ptr<TKatTable> m_kat;
  std::unique_ptr<TDbTable> m_adr;
  std::unique_ptr<TBlzTable> m_blz;
  std::unique_ptr<TDbTable> m_frist;
};

}  // namespace store

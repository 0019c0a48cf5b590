#include "engine/table_file_p.h"

#include <sched.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "engine/collation_p.h"
#include "engine/date_number.h"
#include "engine/engine.h"

namespace engine {

namespace {

constexpr const char* kFormatVersion = "1";

std::string JournalOf(const std::filesystem::path& path) {
  return path.string() + "-journal";
}

std::string FileLabel(const std::filesystem::path& path) {
  return path.filename().string();
}

const char* ColumnType(const FieldSpec& shape) {
  switch (shape.type) {
    case FieldType::kAlpha:
    case FieldType::kDate:
      return "TEXT";
    case FieldType::kShort:
      return "INTEGER";
    case FieldType::kNumber:
    case FieldType::kCurrency:
      return "REAL";
    default:
      return "BLOB";
  }
}

}  // namespace

void DateText(std::int32_t day, char out[11]) {
  int m = 1;
  int d = 1;
  int y = 1;
  PXDateDecode(day, &m, &d, &y);
  // By hand rather than snprintf: every appended or updated booking writes two dates,
  // and formatting them was a tenth of a bulk append. Years are 1 ... 9999.
  const auto digits = [](char* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      at[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  digits(out, y, 4);
  out[4] = '-';
  digits(out + 5, m, 2);
  out[7] = '-';
  digits(out + 8, d, 2);
  out[10] = '\0';
}

bool ParseDateText(std::string_view text, std::int32_t* day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // By hand rather than from_chars: loading a million bookings parses two million dates.
  const auto number = [&](std::size_t at, std::size_t count, int* value) {
    *value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      *value = *value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  if (!number(0, 4, &year) || !number(5, 2, &month) || !number(8, 2, &dayOfMonth)) return false;
  return PXDateEncode(month, dayOfMonth, year, day) == kOk;
}

namespace {

bool IsValidTableIdentifier(std::string_view name) {
  // The same rule as for field names keeps every identifier in SQL text quotable as is.
  return IsValidFieldName(name);
}

bool SplitFields(std::string_view text, int fieldCount, std::vector<int>* fields) {
  fields->clear();
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    int n = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (ec != std::errc() || end != part.data() + part.size() || n < 1 || n > fieldCount) {
      return false;
    }
    fields->push_back(n);
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
    if (text.empty()) return false;
  }
  return !fields->empty();
}

}  // namespace

Status StatusFromSqlite(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return kOk;
    case SQLITE_NOMEM:
      return kOutOfMemory;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return kTableDamaged;
    case SQLITE_FULL:
      return kDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return kAccessDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kTableBusy;
    case SQLITE_IOERR:
      return kIoError;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:
      return kSchemaMismatch;
    default:
      return kIoError;
  }
}

TableFile::~TableFile() {
  m_insert = Statement();
  m_update = Statement();
  m_updateKeepingKey = Statement();
  m_delete = Statement();
  if (m_db == nullptr) return;
  if (m_attached) {
    // The engine closes a table only outside a transaction of its connection.
    const std::string sql = "DETACH DATABASE " + Quoted(m_schemaName);
    sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    return;
  }
  if (InTransaction()) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_db);
}

std::string TableFile::Qualified(std::string_view name) const {
  return Quoted(m_schemaName) + "." + Quoted(name);
}

std::string TableFile::LastError() const {
  return FileLabel(m_path) + ": " + (m_db != nullptr ? sqlite3_errmsg(m_db) : "nicht geöffnet");
}

namespace {

std::mutex g_fullMutex;
std::string g_fullFile;

}  // namespace

void NoteIfDiskFull(int rc, const std::filesystem::path& path) {
  if ((rc & 0xFF) != SQLITE_FULL) return;
  const std::lock_guard<std::mutex> lock(g_fullMutex);
  g_fullFile = FileLabel(path);
}

std::string TEngine::DiskFullFile() {
  const std::lock_guard<std::mutex> lock(g_fullMutex);
  return g_fullFile;
}

Status TableFile::Exec(const char* sql) {
  const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
  NoteIfDiskFull(rc, m_path);
  return StatusFromSqlite(rc);
}

Status TableFile::StepBound(Statement& stmt) {
  const int rc = sqlite3_step(stmt.Get());
  NoteIfDiskFull(rc, m_path);
  const Status status = rc == SQLITE_DONE || rc == SQLITE_ROW ? kOk : StatusFromSqlite(rc);
  stmt.ResetKeepingBindings();
  return status;
}

Status TableFile::Step(Statement& stmt) {
  const int rc = sqlite3_step(stmt.Get());
  NoteIfDiskFull(rc, m_path);
  const Status status = rc == SQLITE_DONE || rc == SQLITE_ROW ? kOk : StatusFromSqlite(rc);
  stmt.Reset();
  return status;
}

// A process killed in a transaction before anything reached the database file leaves a
// journal that is not hot: SQLite ignores it but does not remove it. Once this
// connection holds the write lock (taking it rolls back a hot journal first), a journal
// still there belongs to no writer and is removed, so a closed table is one file again.
void RemoveStaleJournal(sqlite3* db, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path journal = JournalOf(path);
  if (!std::filesystem::exists(journal, ec)) return;
  // Without waiting: a journal beside a writer's open transaction is the writer's, and a
  // reader beside it reads the last commit at once rather than wait for the write lock.
  sqlite3_busy_timeout(db, 0);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    std::filesystem::remove(journal, ec);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_busy_timeout(db, kBusyMilliseconds);
}

namespace {

Status OpenConnection(const std::filesystem::path& path, int flags, sqlite3** db,
                      std::string* detail) {
  const int rc = sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (detail != nullptr) {
      *detail = FileLabel(path) + ": " + (*db != nullptr ? sqlite3_errmsg(*db) : "kein Speicher");
    }
    sqlite3_close(*db);
    *db = nullptr;
    return StatusFromSqlite(rc);
  }
  sqlite3_busy_timeout(*db, kBusyMilliseconds);
  // The pragmas read the file header; a file that is no database fails here.
  const char* pragmas =
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-32768;";
  char* message = nullptr;
  const int prc = sqlite3_exec(*db, pragmas, nullptr, nullptr, &message);
  if (prc != SQLITE_OK) {
    if (detail != nullptr) {
      *detail = FileLabel(path) + ": " + (message != nullptr ? message : sqlite3_errstr(prc));
    }
    sqlite3_free(message);
    sqlite3_close(*db);
    *db = nullptr;
    const Status s = StatusFromSqlite(prc);
    return s == kSchemaMismatch ? kTableDamaged : s;
  }
  RemoveStaleJournal(*db, path);
  return kOk;
}

}  // namespace

namespace {

// A file whose layout is not a table file's: kSchemaMismatch with the cause.
Status Mismatch(const std::filesystem::path& path, std::string* detail, const std::string& why) {
  if (detail != nullptr) *detail = FileLabel(path) + ": " + why;
  return kSchemaMismatch;
}

// SQLite's failure while reading the file's own tables (a damaged page, an I/O error):
// the table cannot be used, and the file is named.
Status ReadFailure(sqlite3* db, const std::filesystem::path& path, int rc, std::string* detail) {
  if (detail != nullptr) *detail = FileLabel(path) + ": " + sqlite3_errmsg(db);
  const Status status = StatusFromSqlite(rc);
  return status == kSchemaMismatch ? kTableDamaged : status;
}

// The settings of _px_table: format, table name, key length, sort order, password.
Status ReadMeta(sqlite3* db, const std::filesystem::path& path, TableSchema* s,
                std::string* detail) {
  Statement stmt;
  const int rc = stmt.Prepare(db, "SELECT key, value FROM _px_table");
  if (rc != SQLITE_OK) {
    if (StatusFromSqlite(rc) == kSchemaMismatch) {
      return Mismatch(path, detail, "keine Tabellendatei (die Tabelle _px_table fehlt)");
    }
    return ReadFailure(db, path, rc, detail);
  }
  bool haveFormat = false;
  int row;
  while ((row = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1));
    const std::string key = k != nullptr ? k : "";
    const std::string value = v != nullptr ? v : "";
    if (key == "format") {
      if (value != kFormatVersion)
        return Mismatch(path, detail, "unbekanntes Tabellenformat " + value);
      haveFormat = true;
    } else if (key == "table") {
      s->sqlName = value;
    } else if (key == "key_fields") {
      const auto [end, e] =
          std::from_chars(value.data(), value.data() + value.size(), s->keyFieldCount);
      if (e != std::errc() || end != value.data() + value.size()) {
        return Mismatch(path, detail, "ungültige Schlüssellänge");
      }
    } else if (key == "sort_order") {
      if (value.size() != 1 || !IsKnownSortOrder(value[0])) {
        return Mismatch(path, detail, "unbekannte Sortierfolge");
      }
      s->sortOrder = value[0];
    } else if (key == "password") {
      s->password = value;
    }
  }
  if (row != SQLITE_DONE) return ReadFailure(db, path, row, detail);
  if (!haveFormat) return Mismatch(path, detail, "keine Formatangabe");
  if (!IsValidTableIdentifier(s->sqlName)) return Mismatch(path, detail, "ungültiger Tabellenname");
  return kOk;
}

// The field definitions of _px_fields, numbered 1 ... n without a gap.
Status ReadFields(sqlite3* db, const std::filesystem::path& path, TableSchema* s,
                  std::string* detail) {
  Statement stmt;
  const int rc = stmt.Prepare(db, "SELECT number, name, type FROM _px_fields ORDER BY number");
  if (rc != SQLITE_OK) {
    if (StatusFromSqlite(rc) != kSchemaMismatch) return ReadFailure(db, path, rc, detail);
    return Mismatch(path, detail, "die Felddefinitionen fehlen");
  }
  std::set<std::string> seen;
  int row;
  while ((row = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
    const int number = sqlite3_column_int(stmt.Get(), 0);
    const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1));
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 2));
    const std::string name = n != nullptr ? n : "";
    const auto shape = ParseTypeLetters(t != nullptr ? t : "");
    if (number != static_cast<int>(s->fields.size()) + 1 || !IsValidFieldName(name) || !shape) {
      return Mismatch(path, detail, "ungültige Felddefinition " + std::to_string(number));
    }
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!seen.insert(upper).second) return Mismatch(path, detail, "doppelter Feldname " + name);
    s->fields.push_back({name, *shape});
  }
  if (row != SQLITE_DONE) return ReadFailure(db, path, row, detail);
  const int count = static_cast<int>(s->fields.size());
  if (count == 0 || count > kMaxFields) return Mismatch(path, detail, "keine Felder");
  if (s->keyFieldCount < 0 || s->keyFieldCount > count) {
    return Mismatch(path, detail, "ungültige Schlüssellänge");
  }
  for (int i = 0; i < s->keyFieldCount; ++i) {
    if (s->fields[static_cast<std::size_t>(i)].shape.IsBlob()) {
      return Mismatch(path, detail, "Memofeld im Primärschlüssel");
    }
  }
  return kOk;
}

// The secondary index definitions of _px_indexes, each on fields of the table.
Status ReadIndexes(sqlite3* db, const std::filesystem::path& path, TableSchema* s,
                   std::string* detail) {
  Statement stmt;
  const int rc = stmt.Prepare(db, "SELECT id, name, fields, mode FROM _px_indexes ORDER BY id");
  if (rc != SQLITE_OK) {
    if (StatusFromSqlite(rc) != kSchemaMismatch) return ReadFailure(db, path, rc, detail);
    return Mismatch(path, detail, "die Indexdefinitionen fehlen");
  }
  int row;
  while ((row = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
    IndexDef def;
    def.id = sqlite3_column_int(stmt.Get(), 0);
    const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1));
    const auto* f = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 2));
    def.name = n != nullptr ? n : "";
    def.mode = sqlite3_column_int(stmt.Get(), 3);
    const int count = static_cast<int>(s->fields.size());
    bool ok = SplitFields(f != nullptr ? f : "", count, &def.fields) &&
              (def.mode == kSecondaryMode || def.mode == kMaintainedSecondaryMode);
    if (ok && def.id < kFirstCompositeIndexId) {
      ok = def.fields.size() == 1 && def.fields[0] == def.id;
    } else if (ok) {
      ok = def.fields.size() > 1 && def.id <= 0x7FFF;
    }
    for (int field : def.fields) {
      if (ok && s->fields[static_cast<std::size_t>(field - 1)].shape.IsBlob()) ok = false;
    }
    if (!ok) return Mismatch(path, detail, "ungültige Indexdefinition " + std::to_string(def.id));
    s->indexes.push_back(std::move(def));
  }
  if (row != SQLITE_DONE) return ReadFailure(db, path, row, detail);
  return kOk;
}

// The row table must have exactly the defined columns, in field order.
Status CheckColumns(sqlite3* db, const std::filesystem::path& path, const TableSchema& s,
                    std::string* detail) {
  Statement stmt;
  const int rc = stmt.Prepare(db, "SELECT name FROM pragma_table_info(?1)");
  if (rc != SQLITE_OK) return ReadFailure(db, path, rc, detail);
  sqlite3_bind_text(stmt.Get(), 1, s.sqlName.c_str(), -1, SQLITE_TRANSIENT);
  const std::string wrong = "die Spalten der Tabelle " + s.sqlName + " passen nicht zu den Feldern";
  std::size_t i = 0;
  int row;
  while ((row = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
    const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
    if (i >= s.fields.size() || n == nullptr || s.fields[i].name != n) {
      return Mismatch(path, detail, wrong);
    }
    ++i;
  }
  if (row != SQLITE_DONE) return ReadFailure(db, path, row, detail);
  if (i != s.fields.size()) return Mismatch(path, detail, wrong);
  return kOk;
}

}  // namespace

Status TableFile::Attach(sqlite3* shared, std::string* detail) {
  // Checked on a connection of its own (which also rolled back a journal a killed
  // process left); from now on the file is one schema of the shared connection. A file
  // that cannot join it would commit apart from the other tables of a step, so the
  // table is not opened at all.
  static std::atomic<unsigned long> counter{0};
  const std::string alias = "t" + std::to_string(++counter);
  Statement attach;
  int rc = attach.Prepare(shared, "ATTACH DATABASE ?1 AS " + Quoted(alias));
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(attach.Get(), 1, m_path.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(attach.Get());
  }
  if (rc != SQLITE_DONE) {
    if (detail != nullptr) {
      *detail = FileLabel(m_path) + ": kann nicht zum Datenbestand hinzugenommen werden (" +
                sqlite3_errmsg(shared) +
                "); die Tabelle wird nicht geöffnet, damit jeder Schritt alles oder nichts "
                "speichert";
    }
    const Status status = StatusFromSqlite(rc);
    return status == kSchemaMismatch ? kLimitExceeded : status;
  }
  sqlite3_close(m_db);
  m_db = shared;
  m_attached = true;
  m_schemaName = alias;
  return kOk;
}

Status TableFile::Open(const std::filesystem::path& path, std::unique_ptr<TableFile>* out,
                       TableSchema* schema, std::string* detail, sqlite3* shared) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (detail != nullptr) *detail = FileLabel(path) + ": Tabelle nicht gefunden";
    return kTableNotFound;
  }
  std::unique_ptr<TableFile> file(new (std::nothrow) TableFile());
  if (!file) return kOutOfMemory;
  file->m_path = path;
  Status status = OpenConnection(path, SQLITE_OPEN_READWRITE, &file->m_db, detail);
  TableSchema s;
  if (status == kOk) status = ReadMeta(file->m_db, path, &s, detail);
  if (status == kOk) status = ReadFields(file->m_db, path, &s, detail);
  if (status == kOk) status = ReadIndexes(file->m_db, path, &s, detail);
  if (status == kOk) status = CheckColumns(file->m_db, path, s, detail);
  if (status == kOk) status = EnsureKeyIndex(file->m_db, "main", s, detail);
  if (status == kOk && shared != nullptr) status = file->Attach(shared, detail);
  if (status != kOk) return status;
  status = file->Prepare(s);
  if (status != kOk) {
    if (detail != nullptr) *detail = file->LastError();
    return status;
  }
  *schema = std::move(s);
  *out = std::move(file);
  return kOk;
}

Status TableFile::Prepare(const TableSchema& schema) {
  m_shapes.clear();
  m_columns.clear();
  m_sqlName = schema.sqlName;
  for (const FieldDef& f : schema.fields) {
    m_shapes.push_back(f.shape);
    m_columns.push_back(f.name);
  }
  const std::string table = Qualified(schema.sqlName);
  std::string columns;
  std::string params;
  std::string sets;
  for (std::size_t i = 0; i < schema.fields.size(); ++i) {
    const std::string col = Quoted(schema.fields[i].name);
    const std::string param = "?" + std::to_string(i + 1);
    if (i > 0) {
      columns += ", ";
      params += ", ";
      sets += ", ";
    }
    columns += col;
    params += param;
    sets += col + " = " + param;
  }
  const std::string rowidParam = "?" + std::to_string(schema.fields.size() + 1);
  int rc =
      m_insert.Prepare(m_db, "INSERT INTO " + table + " (" + columns + ") VALUES (" + params + ")");
  if (rc == SQLITE_OK) {
    rc =
        m_update.Prepare(m_db, "UPDATE " + table + " SET " + sets + " WHERE rowid = " + rowidParam);
  }
  if (rc == SQLITE_OK) rc = m_delete.Prepare(m_db, "DELETE FROM " + table + " WHERE rowid = ?1");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  return PrepareUpdateKeepingKey(schema.keyFieldCount);
}

Status TableFile::PrepareUpdateKeepingKey(int keyFieldCount) {
  m_updateKeepingKey = Statement();
  if (keyFieldCount == 0 || static_cast<std::size_t>(keyFieldCount) >= m_columns.size()) {
    return kOk;
  }
  // The key columns stay out of the SET list, so SQLite leaves the key index alone; the
  // parameters keep their field numbers (the key's are bound and not used).
  std::string sets;
  for (std::size_t i = static_cast<std::size_t>(keyFieldCount); i < m_columns.size(); ++i) {
    if (!sets.empty()) sets += ", ";
    sets += Quoted(m_columns[i]) + " = ?" + std::to_string(i + 1);
  }
  const std::string sql = "UPDATE " + Qualified(m_sqlName) + " SET " + sets + " WHERE rowid = ?" +
                          std::to_string(m_columns.size() + 1);
  return StatusFromSqlite(m_updateKeepingKey.Prepare(m_db, sql));
}

Status TableFile::Create(const std::filesystem::path& path, const TableSchema& schema,
                         std::string* detail) {
  if (!IsValidTableIdentifier(schema.sqlName)) return kInvalidTableName;
  sqlite3* db = nullptr;
  Status status = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db, detail);
  if (status != kOk) return status;
  std::string sql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE _px_table (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE _px_fields (number INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "type TEXT NOT NULL);"
      "CREATE TABLE _px_indexes (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "fields TEXT NOT NULL, mode INTEGER NOT NULL);"
      "CREATE TABLE " +
      Quoted(schema.sqlName) + " (";
  for (std::size_t i = 0; i < schema.fields.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += Quoted(schema.fields[i].name) + " " + ColumnType(schema.fields[i].shape);
  }
  sql += ");";
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const auto fail = [&](int code) {
    if (detail != nullptr) {
      *detail = FileLabel(path) + ": " + (message != nullptr ? message : sqlite3_errmsg(db));
    }
    sqlite3_free(message);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return StatusFromSqlite(code);
  };
  if (rc != SQLITE_OK) return fail(rc);
  {
    Statement put;
    rc = put.Prepare(db, "INSERT INTO _px_table (key, value) VALUES (?1, ?2)");
    if (rc != SQLITE_OK) return fail(rc);
    const std::pair<std::string, std::string> settings[] = {
        {"format", kFormatVersion},
        {"table", schema.sqlName},
        {"key_fields", std::to_string(schema.keyFieldCount)},
        {"sort_order", std::string(1, schema.sortOrder)},
        {"password", schema.password},
    };
    for (const auto& [k, v] : settings) {
      sqlite3_bind_text(put.Get(), 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(put.Get(), 2, v.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(put.Get());
      put.Reset();
      if (rc != SQLITE_DONE) return fail(rc);
    }
    Statement field;
    rc = field.Prepare(db, "INSERT INTO _px_fields (number, name, type) VALUES (?1, ?2, ?3)");
    if (rc != SQLITE_OK) return fail(rc);
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
      const std::string letters = TypeLetters(schema.fields[i].shape);
      sqlite3_bind_int(field.Get(), 1, static_cast<int>(i + 1));
      sqlite3_bind_text(field.Get(), 2, schema.fields[i].name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(field.Get(), 3, letters.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(field.Get());
      field.Reset();
      if (rc != SQLITE_DONE) return fail(rc);
    }
  }
  rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, &message);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_close(db);
  return kOk;
}

Status TableFile::Settle(const std::filesystem::path& path, std::string* detail) {
  sqlite3* db = nullptr;
  const Status status = OpenConnection(path, SQLITE_OPEN_READWRITE, &db, detail);
  if (status != kOk) return status;
  // Reading the schema takes a shared lock, which rolls back a hot journal.
  const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  Status result = StatusFromSqlite(rc);
  if (result != kOk && detail != nullptr) *detail = FileLabel(path) + ": " + sqlite3_errmsg(db);
  sqlite3_close(db);
  return result;
}

Status TableFile::Check(const std::filesystem::path& path, std::vector<std::string>* problems,
                        std::string* detail) {
  problems->clear();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    Statement stmt;
    // integrity_check, not quick_check: it also finds an index that lost or gained rows
    // against its table, which a cursor in index order would show as fewer or other
    // bookings. At a million bookings (BUCH.DB of 124 MB) it takes 350 ms against 184 ms
    // for quick_check (bench/tools/file_check_bench.cpp).
    rc = stmt.Prepare(db, "PRAGMA integrity_check(20)");
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
      const std::string text = line != nullptr ? line : "";
      if (text != "ok") problems->push_back(text);
      rc = SQLITE_OK;
    }
  }
  Status status = kOk;
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    // A file SQLite cannot even check (no database, unreadable) is damaged as a whole.
    problems->push_back(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    status = StatusFromSqlite(rc);
    if (status == kSchemaMismatch) status = kTableDamaged;
  }
  if (detail != nullptr && !problems->empty()) *detail = FileLabel(path) + ": " + problems->front();
  sqlite3_close(db);
  return problems->empty() ? kOk : (status == kOk ? kTableDamaged : status);
}

Status TableFile::Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string* detail) {
  Status status = Settle(from, detail);
  if (status != kOk) return status;
  sqlite3* src = nullptr;
  status = OpenConnection(from, SQLITE_OPEN_READWRITE, &src, detail);
  if (status != kOk) return status;
  // The copy is written under a temporary name and renamed over the target only when it
  // is complete, so a failed copy leaves the old target as it was.
  const std::filesystem::path temp = to.string() + "-copy";
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  std::filesystem::remove(JournalOf(temp), ec);
  sqlite3* dst = nullptr;
  status = OpenConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &dst, detail);
  if (status != kOk) {
    sqlite3_close(src);
    std::filesystem::remove(temp, ec);
    return status;
  }
  sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
  int rc = SQLITE_ERROR;
  if (backup != nullptr) {
    rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) rc = finish;
  } else {
    rc = sqlite3_errcode(dst);
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    if (detail != nullptr) *detail = FileLabel(to) + ": " + sqlite3_errmsg(dst);
    sqlite3_close(dst);
    sqlite3_close(src);
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(JournalOf(temp), ec);
    return StatusFromSqlite(rc);
  }
  sqlite3_close(dst);
  sqlite3_close(src);
  // A journal of the file being replaced belongs to the old contents only.
  std::filesystem::remove(JournalOf(to), ec);
  std::filesystem::rename(temp, to, ec);
  if (ec) {
    if (detail != nullptr) *detail = FileLabel(to) + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return kIoError;
  }
  return kOk;
}

namespace {

// Appends the rows of `stmt` (SELECT rowid, <every column in field order> ...) to `rows`.
// kTableDamaged with `detail` for a value of the wrong kind; on a failure of SQLite
// `*rc` holds its code and `detail` is left to the caller, who has the connection.
Status ReadRows(sqlite3_stmt* stmt, const std::vector<FieldSpec>& shapes, const RowLayout& layout,
                const std::filesystem::path& path, std::vector<StoredRow>* rows,
                std::string* detail, int* rc) {
  Values values(shapes.size());
  while ((*rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::int64_t rowid = sqlite3_column_int64(stmt, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      Cell& cell = values[i];
      cell.Clear();
      // One column call a cell, then the value's own accessors: every column call
      // looks the column up again, and a million rows of 22 fields make 22 million.
      // (The connection has no mutex, so the unprotected value is safe to read.)
      sqlite3_value* const value = sqlite3_column_value(stmt, static_cast<int>(i + 1));
      const int kind = sqlite3_value_type(value);
      if (kind == SQLITE_NULL) continue;
      bool ok = true;
      const FieldSpec& shape = shapes[i];
      switch (shape.type) {
        case FieldType::kShort: {
          const double v = sqlite3_value_double(value);
          // The range is checked on the double: casting 1e300 or a NaN is undefined.
          ok = (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && v >= -32768 && v <= 32767 &&
               v == std::floor(v);
          cell.integer = ok ? static_cast<std::int32_t>(v) : 0;
          break;
        }
        case FieldType::kNumber:
        case FieldType::kCurrency:
          ok = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
          cell.number = sqlite3_value_double(value);
          break;
        case FieldType::kDate:
          if (kind == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int n = sqlite3_value_bytes(value);
            ok = ParseDateText({t, static_cast<std::size_t>(n)}, &cell.integer);
          } else {
            ok = false;
          }
          break;
        default: {
          const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
          const int n = sqlite3_value_bytes(value);
          cell.bytes.assign(p != nullptr ? p : "", static_cast<std::size_t>(n));
          break;
        }
      }
      if (!ok) {
        if (detail != nullptr) {
          *detail = FileLabel(path) + ": Zeile " + std::to_string(rowid) + ", Feld " +
                    std::to_string(i + 1) + " hat keinen gültigen Wert";
        }
        return kTableDamaged;
      }
      cell.blank = shape.type == FieldType::kAlpha && cell.bytes.empty();
    }
    rows->push_back({rowid, layout.Encode(values)});
  }
  return *rc == SQLITE_DONE ? kOk : StatusFromSqlite(*rc);
}

// The cores this process may run on: the machine's, or fewer where it is bound to some
// (taskset, a container), which hardware_concurrency does not tell.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// The rows of one range of row ids, read by a connection of its own.
struct LoadPart {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::vector<StoredRow> rows;
  Status status = kOk;
  std::string detail;
  bool readHere = true;  // not (or not fully) read elsewhere: read it on the file's connection
};

// Reads `part` on a read-only connection of its own. On any failure of SQLite (the file
// busy, a lock refused) the part stays for the file's own connection, which then gives
// the status and detail a load on it alone gives.
void ReadPartAlone(const std::filesystem::path& path, const std::string& select,
                   const std::vector<FieldSpec>& shapes, const RowLayout& layout, LoadPart* part) {
  sqlite3* db = nullptr;
  try {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
      Statement stmt;
      if (stmt.Prepare(db, select) == SQLITE_OK) {
        sqlite3_bind_int64(stmt.Get(), 1, part->first);
        sqlite3_bind_int64(stmt.Get(), 2, part->last);
        int rc = SQLITE_OK;
        part->status = ReadRows(stmt.Get(), shapes, layout, path, &part->rows, &part->detail, &rc);
        // Stopped at a wrong value (rc still SQLITE_ROW): that is the file's content, the
        // same answer on any connection. A failure of SQLite is left for the file's own.
        part->readHere = rc != SQLITE_DONE && rc != SQLITE_ROW;
      }
    }
  } catch (const std::bad_alloc&) {
    part->status = kOutOfMemory;
    part->readHere = false;
  }
  sqlite3_close(db);
  if (part->readHere) {
    part->rows.clear();
    part->status = kOk;
    part->detail.clear();
  }
}

}  // namespace

Status TableFile::Load(const RowLayout& layout, std::vector<StoredRow>* rows, std::string* detail,
                       int readers) {
  rows->clear();
  std::string columns = "SELECT rowid";
  for (const std::string& column : m_columns) columns += ", " + Quoted(column);
  const auto fail = [&](int rc) {
    if (detail != nullptr) *detail = LastError();
    return StatusFromSqlite(rc);
  };

  // The bounds of the row ids. While this statement stands after its row, the
  // connection holds the file's read lock (unless a transaction holds more already).
  Statement bounds;
  // (Each bound in a query of its own: SQLite finds a lone min or max in the b-tree,
  // but scans every row for the two together.)
  const std::string table = Qualified(m_sqlName);
  int rc = bounds.Prepare(m_db, "SELECT (SELECT min(rowid) FROM " + table +
                                    "), (SELECT max(rowid) FROM " + table + ")");
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(bounds.Get());
  if (rc != SQLITE_ROW) return fail(rc);
  if (sqlite3_column_type(bounds.Get(), 0) == SQLITE_NULL) return kOk;  // no rows
  const std::int64_t low = sqlite3_column_int64(bounds.Get(), 0);
  const std::int64_t high = sqlite3_column_int64(bounds.Get(), 1);

  // How many connections: one per core up to kMaxLoadReaders, each with a range of at
  // least kRowsPerReader row ids, about 14 ms of reading on one connection: far more
  // than a thread and a connection cost to start (100,000 bookings came to 30 ms on five
  // connections, 50 ms on two). Tables under 40,000 rows are read on the file's
  // connection alone, as before.
  // Row ids are counted in unsigned arithmetic: the span of all int64 wraps to 0.
  constexpr std::uint64_t kRowsPerReader = 20000;
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
  std::uint64_t count = 1;
  if (readers > 0) {
    count = static_cast<std::uint64_t>(std::min(readers, kMaxLoadReaders));
    if (span != 0 && span < count) count = span;
  } else if (sqlite3_threadsafe() != 0) {
    count = std::min<std::uint64_t>(kMaxLoadReaders, UsableCores());
    if (span != 0) count = std::min(count, span / kRowsPerReader);
    count = std::max<std::uint64_t>(count, 1);
  }
  // Inside a transaction the rows are as this connection sees them: read them on it.
  if (!sqlite3_get_autocommit(m_db) || sqlite3_threadsafe() == 0) count = 1;

  std::vector<LoadPart> parts(count);
  const std::uint64_t step = (span == 0 ? ~std::uint64_t{0} : span) / count;
  for (std::uint64_t i = 0; i < count; ++i) {
    parts[i].first = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + i * step);
    parts[i].last =
        i + 1 == count
            ? high
            : static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + (i + 1) * step - 1);
  }
  const std::string range = columns + " FROM \"main\"." + Quoted(m_sqlName) +
                            " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
  std::vector<std::thread> threads;
  // Every thread ends before the parts and the read lock (the bounds statement) go,
  // whichever way this function is left.
  struct JoinAll {
    std::vector<std::thread>& threads;
    ~JoinAll() {
      for (std::thread& t : threads) {
        if (t.joinable()) t.join();
      }
    }
  } joinAll{threads};
  try {
    threads.reserve(parts.size());
    for (std::size_t i = 1; i < parts.size(); ++i) {
      threads.emplace_back(ReadPartAlone, std::cref(m_path), std::cref(range), std::cref(m_shapes),
                           std::cref(layout), &parts[i]);
    }
  } catch (const std::system_error&) {
    // No thread to be had: the parts left stay for this connection.
  }
  const std::string here =
      columns + " FROM " + Qualified(m_sqlName) + " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
  Statement stmt;
  rc = stmt.Prepare(m_db, here);
  Status status = rc == SQLITE_OK ? kOk : fail(rc);
  for (std::size_t i = 0; status == kOk && i < parts.size(); ++i) {
    LoadPart& part = parts[i];
    if (i > 0 && i - 1 < threads.size()) threads[i - 1].join();
    if (!part.readHere) {
      status = part.status;
      if (status != kOk && detail != nullptr) *detail = part.detail;
      continue;
    }
    part.rows.clear();
    stmt.Reset();
    sqlite3_bind_int64(stmt.Get(), 1, part.first);
    sqlite3_bind_int64(stmt.Get(), 2, part.last);
    status = ReadRows(stmt.Get(), m_shapes, layout, m_path, &part.rows, detail, &rc);
    if (status != kOk && rc != SQLITE_ROW) status = fail(rc);  // not a wrong value
  }
  if (status != kOk) return status;
  std::size_t total = 0;
  for (const LoadPart& part : parts) total += part.rows.size();
  rows->reserve(total);
  for (LoadPart& part : parts) {
    for (StoredRow& row : part.rows) rows->push_back(std::move(row));
  }
  return kOk;
}

void TableFile::Bind(Statement& stmt, const Values& values) {
  sqlite3_stmt* s = stmt.Get();
  if (m_dateTexts.size() != m_shapes.size() * 11) m_dateTexts.assign(m_shapes.size() * 11, '\0');
  for (std::size_t i = 0; i < m_shapes.size(); ++i) {
    const int param = static_cast<int>(i + 1);
    const Cell& cell = values[i];
    if (cell.blank) {
      sqlite3_bind_null(s, param);
      continue;
    }
    switch (m_shapes[i].type) {
      case FieldType::kShort:
        sqlite3_bind_int(s, param, cell.integer);
        break;
      case FieldType::kNumber:
      case FieldType::kCurrency:
        sqlite3_bind_double(s, param, cell.number);
        break;
      case FieldType::kDate: {
        char* text = &m_dateTexts[i * 11];
        DateText(cell.integer, text);
        sqlite3_bind_text(s, param, text, 10, SQLITE_STATIC);
        break;
      }
      case FieldType::kAlpha:
        sqlite3_bind_text(s, param, cell.bytes.data(), static_cast<int>(cell.bytes.size()),
                          SQLITE_STATIC);
        break;
      default:
        sqlite3_bind_blob(s, param, cell.bytes.data(), static_cast<int>(cell.bytes.size()),
                          SQLITE_STATIC);
        break;
    }
  }
}

Status TableFile::Insert(const Values& values, std::int64_t* rowid) {
  m_written = true;
  Bind(m_insert, values);
  Status status = StepBound(m_insert);
  if (status == kSchemaMismatch && sqlite3_errcode(m_db) == SQLITE_CONSTRAINT) {
    status = kKeyViolation;  // the unique key index: another process stored the key
  }
  if (status == kOk) *rowid = sqlite3_last_insert_rowid(m_db);
  return status;
}

Status TableFile::ExpectOneRow(Status status) {
  if (status == kOk && sqlite3_changes(m_db) != 1) return kRowMissing;
  if (status == kSchemaMismatch && sqlite3_errcode(m_db) == SQLITE_CONSTRAINT) return kKeyViolation;
  return status;
}

Status TableFile::Update(std::int64_t rowid, const Values& values, bool keyKept) {
  m_written = true;
  Statement& stmt = keyKept && m_updateKeepingKey ? m_updateKeepingKey : m_update;
  Bind(stmt, values);
  sqlite3_bind_int64(stmt.Get(), static_cast<int>(m_shapes.size() + 1), rowid);
  return ExpectOneRow(StepBound(stmt));
}

Status TableFile::Delete(std::int64_t rowid) {
  m_written = true;
  sqlite3_bind_int64(m_delete.Get(), 1, rowid);
  return ExpectOneRow(Step(m_delete));
}

Status TableFile::DeleteAll() {
  m_written = true;
  Statement stmt;
  const int rc = stmt.Prepare(m_db, "DELETE FROM " + Qualified(m_sqlName));
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  return Step(stmt);
}

Status TableFile::EnsureKeyIndex(sqlite3* db, const std::string& schemaName,
                                 const TableSchema& schema, std::string* detail) {
  if (schema.keyFieldCount == 0) return kOk;
  Statement probe;
  if (probe.Prepare(db, "SELECT 1 FROM " + Quoted(schemaName) +
                            ".sqlite_schema WHERE type = 'index' AND name = '_px_key'") !=
      SQLITE_OK) {
    return kOk;
  }
  if (sqlite3_step(probe.Get()) == SQLITE_ROW) return kOk;
  probe = Statement();
  std::string sql = "CREATE UNIQUE INDEX " + Quoted(schemaName) + ".\"_px_key\" ON " +
                    Quoted(schema.sqlName) + " (";
  for (int i = 0; i < schema.keyFieldCount; ++i) {
    if (i > 0) sql += ", ";
    sql += Quoted(schema.fields[static_cast<std::size_t>(i)].name);
  }
  sql += ")";
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  Status status = kOk;
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
    // Rows with one key twice: the load tells it in its words.
    status = kOk;
  } else if ((rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_CANTOPEN ||
             (rc & 0xFF) == SQLITE_PERM || (rc & 0xFF) == SQLITE_BUSY) {
    // A file that cannot be written here cannot get a second key from here either.
    status = kOk;
  } else if (rc != SQLITE_OK) {
    status = StatusFromSqlite(rc);
    if (detail != nullptr) *detail = "_px_key: " + std::string(message != nullptr ? message : "");
  }
  sqlite3_free(message);
  return status;
}

Status TableFile::WriteKeyIndex(int keyFieldCount) {
  m_written = true;
  const std::string drop = "DROP INDEX IF EXISTS " + Qualified("_px_key");
  Status status = Exec(drop.c_str());
  if (status == kOk && keyFieldCount == 0) status = PrepareUpdateKeepingKey(0);
  if (status != kOk || keyFieldCount == 0) return status;
  std::string sql =
      "CREATE UNIQUE INDEX " + Qualified("_px_key") + " ON " + Quoted(m_sqlName) + " (";
  for (int i = 0; i < keyFieldCount; ++i) {
    if (i > 0) sql += ", ";
    sql += Quoted(m_columns[static_cast<std::size_t>(i)]);
  }
  sql += ")";
  const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) return kKeyViolation;
  status = StatusFromSqlite(rc);
  if (status == kOk) status = PrepareUpdateKeepingKey(keyFieldCount);
  return status;
}

Status TableFile::WriteIndexes(const std::vector<IndexDef>& indexes) {
  m_written = true;
  const std::string clear = "DELETE FROM " + Qualified("_px_indexes");
  Status status = Exec(clear.c_str());
  if (status != kOk) return status;
  Statement stmt;
  const int rc = stmt.Prepare(m_db, "INSERT INTO " + Qualified("_px_indexes") +
                                        " (id, name, fields, mode) VALUES (?1, ?2, ?3, ?4)");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  for (const IndexDef& def : indexes) {
    const std::string fields = CompositeIndexName(def.fields);
    sqlite3_bind_int(stmt.Get(), 1, def.id);
    sqlite3_bind_text(stmt.Get(), 2, def.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt.Get(), 3, fields.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt.Get(), 4, def.mode);
    status = Step(stmt);
    if (status != kOk) return status;
  }
  return kOk;
}

Status TableFile::WriteSetting(const std::string& key, const std::string& value) {
  m_written = true;
  Statement stmt;
  const int rc = stmt.Prepare(
      m_db, "INSERT OR REPLACE INTO " + Qualified("_px_table") + " (key, value) VALUES (?1, ?2)");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  sqlite3_bind_text(stmt.Get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt.Get(), 2, value.c_str(), -1, SQLITE_TRANSIENT);
  return Step(stmt);
}

Status TableFile::WriteSchemaSettings(const TableSchema& schema) {
  Status status = WriteSetting("key_fields", std::to_string(schema.keyFieldCount));
  if (status == kOk) status = WriteSetting("password", schema.password);
  if (status == kOk) status = WriteSetting("format", kFormatVersion);
  return status;
}

Status TableFile::Begin() {
  return Exec("BEGIN IMMEDIATE");
}
Status TableFile::Commit() {
  const Status status = Exec("COMMIT");
  if (status == kOk) m_written = false;
  return status;
}
Status TableFile::Rollback() {
  if (!InTransaction()) return kOk;
  return Exec("ROLLBACK");
}

}  // namespace engine

#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/row_store_p.h"
#include "engine/sqlite_util_p.h"
#include "engine/status.h"
#include "engine/table_schema_p.h"

namespace engine {

// "YYYY-MM-DD" of a day number, as a date field is stored, and its reading (false for a
// text that is no such date).
void DateText(std::int32_t day, char out[11]);
bool ParseDateText(std::string_view text, std::int32_t* day);

// One table file: an SQLite database with the rows in a table named after the table
// (columns named after the fields), the field definitions, the index definitions and a
// few settings. See docs/formats/tables.md. Every statement is prepared and takes its
// values as bound parameters; only checked identifiers become SQL text.
//
// The file runs in rollback-journal mode (journal_mode=DELETE) with synchronous=FULL: a
// commit is on the disk when it returns, a process killed at any moment leaves the file
// as of its last commit (the journal left behind is rolled back on the next open), and
// a closed table leaves no file beside it.
class TableFile {
public:
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // Opens an existing table file and reads its schema. kTableNotFound when it does not
  // exist, kTableDamaged when it is no SQLite database, kSchemaMismatch when it is one
  // but not laid out as a table file. `detail` names the file and the cause.
  //
  // With `shared` (the data set's connection) the file is attached to that connection
  // once it is checked, so that its changes commit together with every other file on
  // it; a file that cannot be attached (SQLite's limit of attached files) is not opened
  // (kLimitExceeded, or SQLite's cause, with a German `detail`). Either way the primary key is made
  // a unique index of the file (where the file can be written), so no second row with a key can be
  // stored whatever the memory of some process holds.
  static Status Open(const std::filesystem::path& path, std::unique_ptr<TableFile>* out,
                     TableSchema* schema, std::string* detail, sqlite3* shared = nullptr);

  // Writes a new, empty table file (the caller made sure none exists).
  static Status Create(const std::filesystem::path& path, const TableSchema& schema,
                       std::string* detail);

  // A consistent copy of the committed state of `from` as `to` (SQLite's backup API;
  // `to` is replaced). Rolls back a journal left by a crash first.
  static Status Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* detail);

  // SQLite's integrity check of the whole file (every b-tree page, every index against
  // its table): kOk, or kTableDamaged (or the cause of a file that cannot be read) with
  // up to 20 of SQLite's findings in `problems`.
  static Status Check(const std::filesystem::path& path, std::vector<std::string>* problems,
                      std::string* detail);

  // Opens and closes the file, so that a journal left by a killed process is rolled back
  // and the table is one file again before it is renamed or deleted.
  static Status Settle(const std::filesystem::path& path, std::string* detail);

  // Reads every row, in row-id order, into `rows` (packed by `layout`).
  //
  // A large table is read in row-id ranges over up to kMaxLoadReaders connections at
  // once (read-only connections of their own to the file, one thread each), but only
  // where that cannot change the result: this file's connection has no transaction open
  // (else the rows must be read as it sees them, its uncommitted changes included), and
  // this connection holds the file's read lock from before the first range is read until
  // the last one is done, so no writer can commit in between and every connection reads
  // the same committed state. A range another connection cannot read (the file busy,
  // no thread to be had) is read on this connection. `readers`: 0 lets the table's size
  // and the machine's cores decide; a number forces at most that many (for tests).
  Status Load(const RowLayout& layout, std::vector<StoredRow>* rows, std::string* detail,
              int readers = 0);
  // Reading scales almost with the connections (a million bookings: 0.7 s on one,
  // 0.2 s on four, 0.11 s on eight), and no more of them are opened than there are cores.
  static constexpr int kMaxLoadReaders = 8;

  // kKeyViolation when the file holds the key already.
  Status Insert(const Values& values, std::int64_t* rowid);
  // Writes the whole row. (An UPDATE of only the changed columns costs SQLite more:
  // it then reads every other column of the old record and copies its texts.)
  // Update and Delete answer kRowMissing when the file no longer has the row (it was
  // changed behind this engine): never a silent success that changed nothing.
  // `keyKept`: the key fields hold what the row holds already (bit for bit), so the key
  // index need not be touched.
  Status Update(std::int64_t rowid, const Values& values, bool keyKept = false);
  Status Delete(std::int64_t rowid);
  // Makes fields 1 ... keyFieldCount the file's unique index (none for 0).
  Status WriteKeyIndex(int keyFieldCount);
  Status DeleteAll();
  Status WriteIndexes(const std::vector<IndexDef>& indexes);
  Status WriteSetting(const std::string& key, const std::string& value);

  // ---- Indexes kept in the file (table_file_index.cpp) ----
  // A secondary index over shorts, numbers and dates can be kept in the file as well: the
  // SQLite index named by FileIndexName over its fields and then the primary key fields,
  // which SQLite keeps up to date with every change. Its ranges are then read from the
  // file without the table's rows in memory. Texts cannot be such an index: SQLite orders
  // them by their bytes, not by the table's sort order.
  static std::string FileIndexName(const std::vector<int>& fields, int keyFieldCount);
  bool HasFileIndex(const std::vector<int>& fields, int keyFieldCount);
  Status WriteFileIndex(const std::vector<int>& fields, int keyFieldCount);
  Status DropFileIndex(const std::vector<int>& fields, int keyFieldCount);
  // Every index kept in the file (their key fields change).
  Status DropFileIndexes();

  // Walks backward (or forward), in the order of the file's index over `indexFields`
  // (then the key, then the row id), over the rows whose first `equalCount` index fields
  // equal those of `probe` and, when `probe` has one field more, whose next field is not
  // greater (forward: not smaller) than that one; blanks sort first. Each row's
  // `readFields` (field numbers from 1) go to `visit`, which answers false to stop.
  // kIndexNotFound when the file keeps no such index.
  Status ReadIndexRange(const std::vector<int>& indexFields, int keyFieldCount,
                        const std::vector<FileValue>& probe, int equalCount, bool forward,
                        const std::vector<int>& readFields, const FileRecordVisit& visit,
                        std::string* detail);
  // Every row's `readFields`, in row-id order, to `visit` (which answers false to stop).
  Status ReadAll(const std::vector<int>& readFields, const FileRecordVisit& visit,
                 std::string* detail);
  Status WriteSchemaSettings(const TableSchema& schema);

  // On the shared connection these act on the whole connection: every file attached
  // to it begins, commits or rolls back together.
  Status Begin();
  Status Commit();
  Status Rollback();
  bool InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }
  // Whether this file was written since its connection's last commit or rollback (the
  // engine reloads the memory of exactly those after a rollback).
  bool Written() const { return m_written; }
  void ClearWritten() { m_written = false; }
  sqlite3* Connection() const { return m_db; }
  bool Attached() const { return m_attached; }

  // SQLite's message for the last failure, with the file name.
  std::string LastError() const;
  const std::filesystem::path& Path() const { return m_path; }

private:
  TableFile() = default;
  Status Prepare(const TableSchema& schema);
  // Moves the checked file onto the data set's connection `shared`.
  Status Attach(sqlite3* shared, std::string* detail);
  Status PrepareUpdateKeepingKey(int keyFieldCount);
  Status Exec(const char* sql);
  Status Step(Statement& stmt);
  // Step for m_insert and m_update, which Bind fills completely before every step.
  Status StepBound(Statement& stmt);
  void Bind(Statement& stmt, const Values& values);
  // The status of an UPDATE or DELETE of one row: kRowMissing when no row changed.
  Status ExpectOneRow(Status status);
  // Steps `stmt` (SELECT rowid, <readFields> ...) and hands each row to `visit`;
  // *stopped tells whether the visit stopped it. Resets the statement.
  Status VisitRows(sqlite3_stmt* stmt, const std::vector<int>& readFields,
                   const FileRecordVisit& visit, bool* stopped, std::string* detail);

  // "<schema>."<name>": the name qualified by the file's schema on its connection.
  std::string Qualified(std::string_view name) const;
  static Status EnsureKeyIndex(sqlite3* db, const std::string& schemaName,
                               const TableSchema& schema, std::string* detail);

  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
  bool m_attached = false;            // m_db is the shared connection, not owned
  std::string m_schemaName = "main";  // the file's schema on m_db
  bool m_written = false;
  std::string m_sqlName;               // checked identifier
  std::vector<std::string> m_columns;  // checked identifiers, in field order
  std::vector<FieldSpec> m_shapes;
  Statement m_insert;
  Statement m_update;
  Statement m_updateKeepingKey;  // without the key columns; empty without a key
  Statement m_delete;
  // The date texts of the values being bound, 11 bytes per field: they must live until
  // the statement has run, and a buffer of our own spares SQLite a copy of each.
  std::vector<char> m_dateTexts;
  // The statements of ReadIndexRange by their SQL text.
  std::map<std::string, Statement> m_indexReads;
};

}  // namespace engine

#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/row_store_p.h"
#include "engine/sqlite_util_p.h"
#include "engine/status.h"
#include "engine/table_schema_p.h"

namespace engine {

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
  static Status Open(const std::filesystem::path& path, std::unique_ptr<TableFile>* out,
                     TableSchema* schema, std::string* detail);

  // Writes a new, empty table file (the caller made sure none exists).
  static Status Create(const std::filesystem::path& path, const TableSchema& schema,
                       std::string* detail);

  // A consistent copy of the committed state of `from` as `to` (SQLite's backup API;
  // `to` is replaced). Rolls back a journal left by a crash first.
  static Status Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* detail);

  // Opens and closes the file, so that a journal left by a killed process is rolled back
  // and the table is one file again before it is renamed or deleted.
  static Status Settle(const std::filesystem::path& path, std::string* detail);

  // Calls `sink` for every row in row-id order.
  Status Load(const std::function<Status(std::int64_t rowid, Values& values)>& sink,
              std::string* detail);

  Status Insert(const Values& values, std::int64_t* rowid);
  // Writes the whole row. (An UPDATE of only the changed columns costs SQLite more:
  // it then reads every other column of the old record and copies its texts.)
  Status Update(std::int64_t rowid, const Values& values);
  Status Delete(std::int64_t rowid);
  Status DeleteAll();
  Status WriteIndexes(const std::vector<IndexDef>& indexes);
  Status WriteSetting(const std::string& key, const std::string& value);
  Status WriteSchemaSettings(const TableSchema& schema);

  Status Begin();
  Status Commit();
  Status Rollback();
  bool InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

  // SQLite's message for the last failure, with the file name.
  std::string LastError() const;
  const std::filesystem::path& Path() const { return m_path; }

private:
  TableFile() = default;
  Status Prepare(const TableSchema& schema);
  Status Exec(const char* sql);
  Status Step(Statement& stmt);
  // Step for m_insert and m_update, which Bind fills completely before every step.
  Status StepBound(Statement& stmt);
  void Bind(Statement& stmt, const Values& values);

  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
  std::string m_sqlName;               // checked identifier
  std::vector<std::string> m_columns;  // checked identifiers, in field order
  std::vector<FieldSpec> m_specs;
  Statement m_insert;
  Statement m_update;
  Statement m_delete;
  // The date texts of the values being bound, 11 bytes per field: they must live until
  // the statement has run, and a buffer of our own spares SQLite a copy of each.
  std::vector<char> m_dateTexts;
};

}  // namespace engine

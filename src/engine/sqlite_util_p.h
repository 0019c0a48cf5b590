#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine {

// A prepared statement that finalizes itself.
class Statement {
public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
  Statement& operator=(Statement&& other) noexcept {
    if (this != &other) {
      sqlite3_finalize(m_stmt);
      m_stmt = other.m_stmt;
      other.m_stmt = nullptr;
    }
    return *this;
  }

  // SQLite's result code.
  int Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  }
  sqlite3_stmt* Get() const { return m_stmt; }
  explicit operator bool() const { return m_stmt != nullptr; }
  void Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }
  // For a statement whose every parameter is bound again before each step: the old
  // bindings are never used, so clearing them is wasted work.
  void ResetKeepingBindings() { sqlite3_reset(m_stmt); }

private:
  sqlite3_stmt* m_stmt = nullptr;
};

// How long a connection waits for another's lock on a file: a writer's commit holds
// its files for a moment, a reader's load holds KASSIOPA.SET for as long as it reads.
inline constexpr int kBusyMilliseconds = 30000;

// Removes the journal a killed process left beside `path` when it is not hot (SQLite
// leaves such a journal where it is), when `db` on that file gets the write lock at once
// (beside a writer's transaction the journal is the writer's and stays).
void RemoveStaleJournal(sqlite3* db, const std::filesystem::path& path);

// Remembers `path` as the file the disk had no room for when `rc` is SQLITE_FULL
// (TEngine::DiskFullFile).
void NoteIfDiskFull(int rc, const std::filesystem::path& path);

// The engine status for an SQLite result code.
Status StatusFromSqlite(int code);

// An identifier in double quotes. Only names that passed IsValidFieldName or the table
// name check reach SQL text, so there is nothing to escape; the quotes make keywords
// such as INDEX usable as column names.
inline std::string Quoted(std::string_view identifier) {
  std::string q;
  q.reserve(identifier.size() + 2);
  q += '"';
  q += identifier;
  q += '"';
  return q;
}

}  // namespace engine

// The indexes a table file keeps as SQLite indexes, and the walks over one of them.

#include <cmath>

#include "engine/table_file_p.h"

namespace engine {

namespace {

// Fields of a probe at most (more than any index of the program has).
constexpr int kMaxProbe = 16;

bool IsFileIndexType(FieldType type) {
  return type == FieldType::kShort || type == FieldType::kNumber || type == FieldType::kCurrency ||
         type == FieldType::kDate;
}

}  // namespace

std::string TableFile::FileIndexName(const std::vector<int>& fields, int keyFieldCount) {
  // "_px_i4_17_18_5_k1": the fields, then how many key fields follow them.
  std::string name = "_px_i";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) name += '_';
    name += std::to_string(fields[i]);
  }
  return name + "_k" + std::to_string(keyFieldCount);
}

bool TableFile::HasFileIndex(const std::vector<int>& fields, int keyFieldCount) {
  Statement stmt;
  if (stmt.Prepare(m_db, "SELECT 1 FROM " + Quoted(m_schemaName) +
                             ".sqlite_schema WHERE type = 'index' AND name = ?1") != SQLITE_OK) {
    return false;
  }
  const std::string name = FileIndexName(fields, keyFieldCount);
  sqlite3_bind_text(stmt.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(stmt.Get()) == SQLITE_ROW;
}

Status TableFile::WriteFileIndex(const std::vector<int>& fields, int keyFieldCount) {
  if (fields.empty()) return kInvalidIndex;
  std::vector<int> columns = fields;
  for (int k = 1; k <= keyFieldCount; ++k) columns.push_back(k);
  for (int f : columns) {
    if (f < 1 || static_cast<std::size_t>(f) > m_shapes.size() ||
        !IsFileIndexType(m_shapes[static_cast<std::size_t>(f - 1)].type)) {
      return kInvalidIndex;
    }
  }
  m_written = true;
  std::string sql = "CREATE INDEX IF NOT EXISTS " +
                    Qualified(FileIndexName(fields, keyFieldCount)) + " ON " + Quoted(m_sqlName) +
                    " (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += Quoted(m_columns[static_cast<std::size_t>(columns[i] - 1)]);
  }
  sql += ")";
  return Exec(sql.c_str());
}

Status TableFile::DropFileIndex(const std::vector<int>& fields, int keyFieldCount) {
  if (!HasFileIndex(fields, keyFieldCount)) return kOk;
  m_written = true;
  m_indexReads.clear();
  const std::string sql = "DROP INDEX IF EXISTS " + Qualified(FileIndexName(fields, keyFieldCount));
  return Exec(sql.c_str());
}

Status TableFile::DropFileIndexes() {
  std::vector<std::string> names;
  {
    Statement stmt;
    const int rc = stmt.Prepare(m_db, "SELECT name FROM " + Quoted(m_schemaName) +
                                          ".sqlite_schema WHERE type = 'index' AND "
                                          "substr(name, 1, 5) = '_px_i'");
    if (rc != SQLITE_OK) return StatusFromSqlite(rc);
    while (sqlite3_step(stmt.Get()) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0)));
    }
  }
  m_indexReads.clear();
  for (const std::string& name : names) {
    // Only names of the form FileIndexName makes reach SQL text.
    const bool plain = name.find_first_not_of("_pxik0123456789") == std::string::npos;
    if (!plain) continue;
    m_written = true;
    const std::string sql = "DROP INDEX IF EXISTS " + Qualified(name);
    const Status status = Exec(sql.c_str());
    if (status != kOk) return status;
  }
  return kOk;
}

Status TableFile::ReadIndexRange(const std::vector<int>& indexFields, int keyFieldCount,
                                 const std::vector<FileValue>& probe, int equalCount, bool forward,
                                 const std::vector<int>& readFields, const FileRecordVisit& visit,
                                 std::string* detail) {
  const int probeCount = static_cast<int>(probe.size());
  if (equalCount < 0 || probeCount < equalCount || probeCount > equalCount + 1 ||
      probeCount > static_cast<int>(indexFields.size()) || probeCount > kMaxProbe) {
    return kInvalidParameter;
  }
  const auto validField = [&](int f) {
    return f >= 1 && static_cast<std::size_t>(f) <= m_shapes.size();
  };
  for (int f : readFields) {
    if (!validField(f)) return kInvalidFieldNumber;
  }
  for (int f : indexFields) {
    if (!validField(f) || !IsFileIndexType(m_shapes[static_cast<std::size_t>(f - 1)].type)) {
      return kInvalidIndex;
    }
  }
  if (!HasFileIndex(indexFields, keyFieldCount)) return kIndexNotFound;

  std::vector<int> order = indexFields;
  for (int k = 1; k <= keyFieldCount; ++k) order.push_back(k);
  const auto column = [&](int f) { return Quoted(m_columns[static_cast<std::size_t>(f - 1)]); };
  std::string select = "SELECT rowid";
  for (int f : readFields) select += ", " + column(f);
  select += " FROM " + Qualified(m_sqlName) + " INDEXED BY " +
            Quoted(FileIndexName(indexFields, keyFieldCount)) + " WHERE 1";
  for (int i = 0; i < equalCount; ++i) {
    select += " AND " + column(indexFields[static_cast<std::size_t>(i)]) + " IS ?" +
              std::to_string(i + 1);
  }
  // SQLite sorts NULL (a blank) before every value, as the engine's indexes do.
  const char* const direction = forward ? " ASC, " : " DESC, ";
  std::string orderBy = " ORDER BY ";
  for (int f : order) orderBy += column(f) + direction;
  orderBy += forward ? "rowid ASC" : "rowid DESC";

  // With a bound on the next field, backward: first the values up to it, then the blanks,
  // which sort before every value. Each part is one range of the index.
  struct Part {
    std::string sql;
    int parameters;  // the probe's fields bound
  };
  std::vector<Part> parts;
  if (probeCount == equalCount || (forward && probe.back().blank)) {
    // No bound, or a blank lower bound, which every value and every blank meets.
    parts.push_back({select + orderBy, equalCount});
  } else if (forward) {
    // A lower bound that is a value: the blanks lie before it.
    const std::string bounded = column(indexFields[static_cast<std::size_t>(equalCount)]);
    parts.push_back(
        {select + " AND " + bounded + " >= ?" + std::to_string(probeCount) + orderBy, probeCount});
  } else {
    const std::string bounded = column(indexFields[static_cast<std::size_t>(equalCount)]);
    if (!probe.back().blank) {
      parts.push_back({select + " AND " + bounded + " <= ?" + std::to_string(probeCount) + orderBy,
                       probeCount});
    }
    parts.push_back({select + " AND " + bounded + " IS NULL" + orderBy, equalCount});
  }

  char dates[11 * kMaxProbe];
  for (const Part& part : parts) {
    const std::string& sql = part.sql;
    auto it = m_indexReads.find(sql);
    if (it == m_indexReads.end()) {
      Statement stmt;
      const int rc = stmt.Prepare(m_db, sql);
      if (rc != SQLITE_OK) {
        if (detail != nullptr) *detail = LastError();
        return StatusFromSqlite(rc);
      }
      it = m_indexReads.emplace(sql, std::move(stmt)).first;
    }
    sqlite3_stmt* const s = it->second.Get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (int i = 0; i < part.parameters; ++i) {
      const FileValue& v = probe[static_cast<std::size_t>(i)];
      const FieldType type =
          m_shapes[static_cast<std::size_t>(indexFields[static_cast<std::size_t>(i)] - 1)].type;
      if (v.blank) {
        sqlite3_bind_null(s, i + 1);
      } else if (type == FieldType::kDate) {
        DateText(static_cast<std::int32_t>(v.number), &dates[i * 11]);
        sqlite3_bind_text(s, i + 1, &dates[i * 11], 10, SQLITE_STATIC);
      } else if (type == FieldType::kShort) {
        sqlite3_bind_int(s, i + 1, static_cast<int>(v.number));
      } else {
        sqlite3_bind_double(s, i + 1, v.number);
      }
    }
    bool stop = false;
    const Status status = VisitRows(s, readFields, visit, &stop, detail);
    if (status != kOk) return status;
    if (stop) break;
  }
  return kOk;
}

Status TableFile::VisitRows(sqlite3_stmt* s, const std::vector<int>& readFields,
                            const FileRecordVisit& visit, bool* stopped, std::string* detail) {
  std::vector<FileValue> values(readFields.size());
  int rc = SQLITE_OK;
  bool stop = false;
  while (!stop && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::int64_t rowid = sqlite3_column_int64(s, 0);
    for (std::size_t i = 0; i < readFields.size(); ++i) {
      FileValue& out = values[i];
      out.blank = true;
      out.number = 0.0;
      out.text.clear();
      sqlite3_value* const value = sqlite3_column_value(s, static_cast<int>(i + 1));
      const int kind = sqlite3_value_type(value);
      if (kind == SQLITE_NULL) continue;
      bool ok = true;
      const FieldType type = m_shapes[static_cast<std::size_t>(readFields[i] - 1)].type;
      switch (type) {
        case FieldType::kShort: {
          const double v = sqlite3_value_double(value);
          ok = (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && v >= -32768 && v <= 32767 &&
               v == std::floor(v);
          out.number = ok ? v : 0.0;
          break;
        }
        case FieldType::kNumber:
        case FieldType::kCurrency:
          ok = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
          out.number = sqlite3_value_double(value);
          break;
        case FieldType::kDate: {
          std::int32_t day = 0;
          const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(value));
          const int n = sqlite3_value_bytes(value);
          ok = kind == SQLITE_TEXT && ParseDateText({t, static_cast<std::size_t>(n)}, &day);
          out.number = day;
          break;
        }
        default: {
          const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
          const int n = sqlite3_value_bytes(value);
          out.text.assign(p != nullptr ? p : "", static_cast<std::size_t>(n));
          break;
        }
      }
      if (!ok) {
        sqlite3_reset(s);
        if (detail != nullptr) {
          *detail = m_path.filename().string() + ": Zeile " + std::to_string(rowid) + ", Feld " +
                    std::to_string(readFields[i]) + " hat keinen gültigen Wert";
        }
        return kTableDamaged;
      }
      // An empty alpha text is stored blank.
      out.blank = type == FieldType::kAlpha && out.text.empty();
    }
    stop = !visit(values);
  }
  // Reset at once: a statement left stepping would hold the file's read lock.
  sqlite3_reset(s);
  *stopped = stop;
  if (!stop && rc != SQLITE_DONE) {
    NoteIfDiskFull(rc, m_path);
    if (detail != nullptr) *detail = LastError();
    return StatusFromSqlite(rc);
  }
  return kOk;
}

Status TableFile::ReadAll(const std::vector<int>& readFields, const FileRecordVisit& visit,
                          std::string* detail) {
  for (int f : readFields) {
    if (f < 1 || static_cast<std::size_t>(f) > m_shapes.size()) return kInvalidFieldNumber;
  }
  std::string sql = "SELECT rowid";
  for (int f : readFields) sql += ", " + Quoted(m_columns[static_cast<std::size_t>(f - 1)]);
  sql += " FROM " + Qualified(m_sqlName) + " ORDER BY rowid";
  Statement stmt;
  const int rc = stmt.Prepare(m_db, sql);
  if (rc != SQLITE_OK) {
    if (detail != nullptr) *detail = LastError();
    return StatusFromSqlite(rc);
  }
  bool stopped = false;
  return VisitRows(stmt.Get(), readFields, visit, &stopped, detail);
}

}  // namespace engine

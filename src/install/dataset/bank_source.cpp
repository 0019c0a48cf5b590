/*
 * Reads bank entries from a text or an SQLite source into one vector and collects the faults in
 * another. ReadBankSource loads the whole file and looks at its first 16 bytes; ReadBankDatabase
 * then opens the file again by its path, while ParseBankText works on the bytes already loaded.
 * Both put their entries through CheckEntry and go on after a bad one, so a single run reports all
 * bad entries. Good entries stay in the vector even when the result is false.
 */
#include "install/dataset/bank_source.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "base/blanks.h"
#include "base/text_lines.h"
#include "base/utf8.h"
#include "install/dataset/latin9.h"

namespace dataset {

namespace {

// The length is given because the literal holds a NUL as its 16th byte; measured as a C string it
// would end after 15.
constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);

bool IsBankCode(std::string_view code) {
  if (code.size() != 8) return false;
  for (const char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Checks the code and name of an entry; an empty answer means it is good.
std::string CheckEntry(const BankSourceEntry& entry) {
  if (!IsBankCode(entry.Code)) return "bank code \"" + entry.Code + "\" is not 8 digits";
  if (entry.Name.empty()) return "bank " + entry.Code + " has no name";
  return {};
}

// sqlite3_close refuses to close a connection that still has statements, so a Statement must be
// declared after its Database and thus be destroyed before it.
struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null on failure; the cause stays with the connection, where the caller can fetch it with
// sqlite3_errmsg.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  return Statement(stmt);
}

// An SQL NULL becomes an empty string: CheckEntry then rejects a missing code or name, while a
// missing town passes.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  // The text is asked for before its size, so that the size is that of the UTF-8 form. The copy is
  // needed because SQLite's buffer lasts only until the next step.
  const std::string value(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  // The database is meant to hold UTF-8; a text that is not is taken as the text form's
  // encoding rather than passed on broken.
  return std::string(base::TrimBlanks(base::IsValidUtf8(value) ? value : Latin9ToUtf8(value)));
}

bool HasColumn(sqlite3* db, const char* table, std::string_view column) {
  const Statement info = Prepare(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
  if (!info) return false;
  while (sqlite3_step(info.get()) == SQLITE_ROW) {
    if (ColumnText(info.get(), 1) == column) return true;
  }
  return false;
}

bool ReadBankDatabase(const std::filesystem::path& path, std::vector<BankSourceEntry>* entries,
                      std::vector<SourceError>* errors) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Owned before the result is checked, since SQLite usually hands out a connection even when
  // opening fails, and that one must be closed too.
  const Database db(raw);
  if (opened != SQLITE_OK) {
    errors->push_back({0, std::string("cannot be opened: ") + sqlite3_errmsg(raw)});
    return false;
  }
  const char* table = "institutions";
  for (const char* column : {"bankcode", "name", "location"}) {
    if (!HasColumn(db.get(), table, column)) {
      errors->push_back(
          {0, std::string("the database has no table institutions with a column ") + column});
      return false;
    }
  }
  std::string sql = "SELECT bankcode, name, location FROM institutions";
  // The column is optional: without it every row counts as current.
  if (HasColumn(db.get(), table, "valid_upto")) sql += " WHERE valid_upto IS NULL";
  const Statement select = Prepare(db.get(), sql.c_str());
  if (!select) {
    errors->push_back({0, std::string("cannot be read: ") + sqlite3_errmsg(db.get())});
    return false;
  }
  // The vector may already hold errors of the caller, so success is measured by growth, not by
  // emptiness.
  const std::size_t errorsBefore = errors->size();
  int position = 0;
  int step = SQLITE_OK;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    // The position goes up before the check, so rejected rows count as well: after a bad row 2 the
    // next entry is 3.
    BankSourceEntry entry{ColumnText(select.get(), 0), ColumnText(select.get(), 1),
                          ColumnText(select.get(), 2), ++position};
    if (const std::string fault = CheckEntry(entry); !fault.empty()) {
      errors->push_back({entry.Line, fault});
      continue;
    }
    entries->push_back(std::move(entry));
  }
  // The loop also ends when a step fails midway; without this check a partly read table would pass
  // as complete.
  if (step != SQLITE_DONE) {
    errors->push_back({0, std::string("cannot be read: ") + sqlite3_errmsg(db.get())});
  }
  return errors->size() == errorsBefore;
}

}  // namespace

// Appends to `entries` without clearing it; ReadBankSource does that for its own callers.
bool ParseBankText(std::string_view text, std::vector<BankSourceEntry>* entries,
                   std::vector<SourceError>* errors) {
  const std::size_t errorsBefore = errors->size();
  // ktoblzcheck writes this form in ISO-8859-15 and has announced UTF-8 for later; a
  // Latin-9 text with umlauts is never valid UTF-8, so the bytes tell which one it is.
  const bool utf8 = base::IsValidUtf8(text);
  const auto decode = [utf8](std::string_view field) {
    return utf8 ? std::string(field) : Latin9ToUtf8(field);
  };
  base::TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    const int lineNumber = lines.Number();
    if (base::TrimBlanks(line).empty()) continue;
    // The untrimmed line is split, so a line that begins with a tab keeps its empty first column
    // and the others do not shift.
    const std::vector<std::string_view> fields = base::SplitFields(line, '\t');
    if (fields.size() < 3) {
      errors->push_back({lineNumber,
                         "expected bank code, check method, name and town "
                         "separated by tabs"});
      continue;
    }
    // The check method in fields[1] is not used. The code needs no decoding, as CheckEntry lets
    // only ASCII digits through, and a line of three fields gives an empty town.
    BankSourceEntry entry{
        std::string(base::TrimBlanks(fields[0])), decode(base::TrimBlanks(fields[2])),
        fields.size() > 3 ? decode(base::TrimBlanks(fields[3])) : std::string(), lineNumber};
    if (const std::string fault = CheckEntry(entry); !fault.empty()) {
      errors->push_back({lineNumber, fault});
      continue;
    }
    entries->push_back(std::move(entry));
  }
  return errors->size() == errorsBefore;
}

bool ReadBankSource(const std::filesystem::path& path, std::vector<BankSourceEntry>* entries,
                    std::vector<SourceError>* errors) {
  entries->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors->push_back({0, "cannot be read"});
    return false;
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    errors->push_back({0, "cannot be read"});
    return false;
  }
  // substr stops at the end of the content, so a file shorter than 16 bytes compares unequal and
  // is parsed as text.
  const bool good = std::string_view(content).substr(0, kSqliteMagic.size()) == kSqliteMagic
                        ? ReadBankDatabase(path, entries, errors)
                        : ParseBankText(content, entries, errors);
  // Asked only when nothing else failed, so a source whose entries were all rejected reports just
  // those faults.
  if (good && entries->empty()) {
    errors->push_back({0, "holds no banks"});
    return false;
  }
  return good;
}

}  // namespace dataset

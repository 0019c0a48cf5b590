#include "install/dataset/table_writer.h"

#include <cstdint>
#include <utility>

#include "store/blz_record.h"
#include "store/buch_record.h"
#include "store/db_cursor.h"
#include "store/db_engine.h"
#include "store/kat_record.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"

namespace dataset {

namespace {

using store::TDbStatus;

// The maintained single-field secondary indexes the program opens on each table.
std::vector<int> SecondaryIndexes(store::TTableId table) {
  switch (table) {
    case store::TTableId::kBuch:
      return {store::TBuchRecord::kKategorie};
    case store::TTableId::kKat:
      return {store::TKatRecord::kFatherindex, store::TKatRecord::kAlphaindex};
    case store::TTableId::kBlz:
      return {store::TBlzRecord::kBlz1, store::TBlzRecord::kName2};
    case store::TTableId::kAdr:
    case store::TTableId::kFrist:
      return {};
  }
  return {};
}

// The configuration of the program's own session: the tables it creates sort texts in
// the international order, and the delivered ones must sort as the program's searches
// expect.
store::TEngineConfig SessionConfig() {
  store::TEngineConfig config;
  config.maxTables = 16;
  config.sortOrder = 1;        // international
  config.clientShareMode = 2;  // exclusive: nobody else works on a folder being made
  config.clientName = "kassiopa-make-tables";
  return config;
}

// Runs the table-layer calls and keeps the first failure with its place.
class Writer {
public:
  explicit Writer(const std::filesystem::path& directory)
      : m_engine(directory, SessionConfig()), m_session(&m_engine) {}

  ~Writer() {
    if (m_session.InTransaction()) m_session.RollbackTransaction();
  }

  bool Check(TDbStatus status, const std::string& what) {
    if (status == store::kDbOk) return true;
    if (m_error.empty()) {
      m_error = what + ": " + m_session.ErrorText(status);
      const std::string detail = m_session.LastErrorDetail();
      if (!detail.empty()) m_error += " (" + detail + ")";
    }
    return false;
  }

  bool Start() {
    return Check(m_engine.Status(), "engine start") && Check(m_session.Open(), "session");
  }

  bool Create(store::TTableId table) {
    const std::string name(store::TableName(table));
    if (!Check(store::CreateTableWithSchema(m_session, table), name + ": create")) return false;
    for (const int field : SecondaryIndexes(table)) {
      if (!Check(m_session.AddKey(name, field, store::kIndexMaintained),
                 name + ": index on field " + std::to_string(field))) {
        return false;
      }
    }
    return true;
  }

  bool Begin() { return Check(m_session.BeginTransaction(), "transaction"); }
  bool Commit() { return Check(m_session.CommitTransaction(), "commit"); }
  bool Stop() { return Check(m_session.Close(), "session close"); }

  bool FillCategories(const std::vector<CategoryRow>& rows) {
    store::TDbCursor cursor;
    if (!Check(cursor.Open(m_session, "KAT"), "KAT: open")) return false;
    for (const CategoryRow& row : rows) {
      store::TKatRecord record;
      record.INDEX = row.Index;
      record.FATHERINDEX = row.FatherIndex;
      record.NUMSONS = static_cast<std::uint8_t>(row.NumSons);
      record.ALPHAINDEX = row.AlphaIndex;
      record.NAME = row.Name;
      record.PRIVAT = static_cast<std::uint8_t>(row.Privat);
      record.STEUERRELEVANT = static_cast<std::uint8_t>(row.SteuerRelevant);
      record.BUDGETART = static_cast<std::uint8_t>(row.BudgetArt);
      record.STEUERSATZ = row.SteuerSatz;
      record.ZAHLUNGSEITRA = row.ZahlungsEitra;
      record.BUDGET = row.Budget;
      if (!Check(cursor.Append(record), "KAT: category " + row.AlphaIndex)) return false;
    }
    return Check(cursor.Close(), "KAT: close");
  }

  bool FillBanks(const std::vector<BankEntry>& banks) {
    // First pass: record i holds the i-th bank in code order in both halves; the index
    // on NAME2 then lists the banks in the table's name order, equal names by INDEX,
    // i.e. by code.
    store::TDbCursor cursor;
    if (!Check(cursor.Open(m_session, "BLZ"), "BLZ: open")) return false;
    for (std::size_t i = 0; i < banks.size(); ++i) {
      store::TBlzRecord record;
      record.INDEX = static_cast<std::int32_t>(i + 1);
      record.BLZ1 = record.BLZ2 = banks[i].Code;
      record.NAME1 = record.NAME2 = banks[i].Name;
      if (!Check(cursor.Append(record), "BLZ: bank " + banks[i].Code)) return false;
    }

    std::vector<std::pair<std::string, std::string>> byName;
    byName.reserve(banks.size());
    {
      store::TDbCursor names;
      if (!Check(names.Open(m_session, "BLZ", store::TBlzRecord::kName2), "BLZ: open on NAME2")) {
        return false;
      }
      TDbStatus step = names.Next();
      while (step == store::kDbOk) {
        store::TBlzRecord record;
        if (!Check(names.Read(record), "BLZ: name order")) return false;
        byName.emplace_back(std::move(record.BLZ2), std::move(record.NAME2));
        step = names.Next();
      }
      if (step != store::kDbEndOfTable && !Check(step, "BLZ: name order")) return false;
      if (!Check(names.Close(), "BLZ: close")) return false;
    }
    if (byName.size() != banks.size()) {
      m_error = "BLZ: the index on NAME2 lists " + std::to_string(byName.size()) + " of " +
                std::to_string(banks.size()) + " banks";
      return false;
    }

    // Second pass: record i takes the i-th bank of the name order as its second half.
    for (std::size_t i = 0; i < byName.size(); ++i) {
      const std::string where = "BLZ: record " + std::to_string(i + 1);
      store::TBlzRecord record;
      if (!Check(cursor.GotoRecord(static_cast<std::int32_t>(i + 1)), where) ||
          !Check(cursor.Read(record), where)) {
        return false;
      }
      record.BLZ2 = byName[i].first;
      record.NAME2 = byName[i].second;
      if (!Check(cursor.Update(record), where)) return false;
    }
    return Check(cursor.Close(), "BLZ: close");
  }

  const std::string& Error() const { return m_error; }

private:
  store::TPxEngine m_engine;
  store::TDbEngine m_session;
  std::string m_error;
};

}  // namespace

bool WriteDeliveredTables(const std::filesystem::path& directory,
                          const std::vector<CategoryRow>& categories,
                          const std::vector<BankEntry>& banks, std::string* error) {
  Writer writer(directory);
  bool good = writer.Start();
  for (const store::TTableId table : store::kAllTables) good = good && writer.Create(table);
  good = good && writer.Begin() && writer.FillCategories(categories) && writer.FillBanks(banks) &&
         writer.Commit() && writer.Stop();
  if (!good) *error = writer.Error();
  return good;
}

}  // namespace dataset

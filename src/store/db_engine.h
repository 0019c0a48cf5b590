#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "store/db_status.h"
#include "store/field_def.h"

namespace store {

class TDbCursor;
class TPxEngine;

// Index modes of AddKey / AddKeys / CreateIndex.
inline constexpr int kIndexPrimary = 0;
inline constexpr int kIndexSecondary = 1;
inline constexpr int kIndexMaintained = 2;

// The session: owns the open cursors and performs the whole-table operations. Every
// table operation first requires the session to be open (404).
class TDbEngine {
public:
  explicit TDbEngine(TPxEngine* engine);

  // In slot order.
  virtual ~TDbEngine();       // Close
  virtual TDbStatus Open();   // 403 when open, 402 without a started engine
  virtual TDbStatus Close();  // 404 when not open; closes every cursor still open
  virtual bool TableExists(std::string_view name);
  virtual TDbStatus CreateTable(std::string_view name, const std::vector<TFieldDef>& fields);
  virtual TDbStatus CopyTable(std::string_view from, std::string_view to);
  virtual TDbStatus AppendTable(std::string_view from, std::string_view to);
  virtual TDbStatus RenameTable(std::string_view from, std::string_view to);
  virtual TDbStatus EncryptTable(std::string_view name, std::string_view password);
  virtual TDbStatus DecryptTable(std::string_view name);
  virtual TDbStatus EmptyTable(std::string_view name);
  virtual TDbStatus UpgradeTable(std::string_view name);
  // 120 when there is no such table: nothing was deleted.
  virtual TDbStatus DeleteTable(std::string_view name);
  virtual bool IsProtected(std::string_view name);
  virtual int FieldCount(std::string_view name);
  virtual std::vector<TFieldDef> FieldDefs(std::string_view name);
  // The id of the composite index over `fields` (named "4/17/5"): its id when it exists,
  // else the id AddKeys will give it; 0 with the status on failure. Adds nothing.
  virtual int CreateIndex(std::string_view name, const std::vector<int>& fields, int mode);
  virtual TDbStatus AddKey(std::string_view name, int field, int mode);
  virtual TDbStatus AddKeys(std::string_view name, const std::vector<int>& fields, int mode);
  virtual TDbStatus DropIndex(std::string_view name, int indexId);
  virtual int KeyFieldCount(std::string_view name);
  // Name and fields of an index by id, and id and fields by name ("KATEGORIE", "2/5").
  virtual TDbStatus IndexInfo(std::string_view name, int indexId, std::string* indexName,
                              std::vector<int>* fields);
  virtual TDbStatus IndexInfo(std::string_view name, std::string_view indexName, int* indexId,
                              std::vector<int>* fields);
  virtual TDbStatus LockFile(std::string_view name, int mode);
  virtual TDbStatus UnlockFile(std::string_view name, int mode);
  virtual TDbStatus Save();
  virtual std::string LastLockUser();

  // One transaction over every table changed until Commit or Rollback (the runs that
  // change many rows use it, so a crash leaves the tables as before the run).
  TDbStatus BeginTransaction();
  TDbStatus CommitTransaction();
  TDbStatus RollbackTransaction();
  bool InTransaction() const;

  // Puts the closed session on another engine object (a restarted engine); 403 while
  // open.
  TDbStatus SetEngine(TPxEngine* engine);

  TDbStatus Status() const { return m_status; }
  bool IsOpen() const { return m_open; }
  TPxEngine* Engine() const { return m_engine; }
  engine::TEngine* Core() const;
  // The engine's error text for `code` ("DB-Error  89"), and the detail of the last
  // engine failure (file and cause).
  std::string ErrorText(int code) const;
  std::string LastErrorDetail() const;

private:
  friend class TDbCursor;
  friend class TPxEngine;
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    return status;
  }
  TDbStatus Check();
  void AddCursor(TDbCursor* cursor) { m_cursors.push_back(cursor); }
  void RemoveCursor(TDbCursor* cursor);
  void EngineGone() {
    m_open = false;
    m_engine = nullptr;
  }

  TDbStatus m_status = kDbOk;
  bool m_open = false;
  TPxEngine* m_engine = nullptr;
  std::vector<TDbCursor*> m_cursors;
};

}  // namespace store

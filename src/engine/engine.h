#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/date_number.h"
#include "engine/field_type.h"
#include "engine/status.h"

namespace engine {

// A field value read straight from a table's file (TEngine::PXFileIndexReadBack): blank,
// or the number of a short, number or date (a date as its day number), or the text of an
// alpha, memo or binary field.
struct FileValue {
  bool blank = true;
  double number = 0.0;
  std::string text;
};
// Gets the fields read of one record; answers false to stop the walk.
using FileRecordVisit = std::function<bool(const std::vector<FileValue>& fields)>;

// The table engine: the operations of the old table library, each under its name, on
// tables that are SQLite files of the data directory (docs/formats/tables.md).
//
// An opened table lies in memory whole: its rows, and one ordered index per index in
// use, so positions, record numbers and searches are logarithmic, and every handle of
// the engine sees the same rows. Every change is written through to the file before
// memory follows; with save-every-change it is committed when the call returns. A run
// that changes many rows brackets them with PXTransBegin / PXTransCommit (or
// PXTransRollback), so a crash in the middle leaves each table as of its last commit.
// With a data set (PXDataSetOpen) the tables share one transaction: changes held back by
// a handle without save-every-change are committed with the next committed change of
// any table of the data set.
//
// Handles (16-bit, from 1) name open tables ("table handles": each has its own current
// record and index order), record buffers and record locks. One TEngine belongs to one
// thread.
//
// Positions: a table handle stands on a current record, or on none when the table is
// empty. After PXTblOpen it stands on the first record; PXRecNext on the last record
// answers kEndOfTable and PXRecPrev on the first kStartOfTable, both without moving.
// PXRecFirst and PXRecLast on an empty table answer kEndOfTable. After a delete the
// handle stands on the record that followed the deleted one, or on the new last record
// when the deleted one was the last. An append, insert or update leaves the handle on
// the record written (in its new place in the order). Other handles stay on their
// records; a handle whose record another handle deleted moves as the deleting one does.
//
// Search (PXSrchKey on the primary index, PXSrchFld on any index): the probe is the
// first n fields of the index taken from a record buffer.
// - mode 0 (kSearchFirst): the first record whose fields equal the probe; kRecordNotFound
//   without moving when none does.
// - mode 1 (kSearchNext): the first such record after the current one.
// - mode 2 (kClosestRecord): the first record whose key is not smaller than the probe;
//   kOk when it matches, kRecordNotFound when it is greater (the handle still moves
//   there), kEndOfTable without moving when every key is smaller.
// Texts compare in the table's sort order (collation_p.h); blanks sort before values.
class TEngine {
public:
  using TableHandle = std::uint16_t;
  using RecordHandle = std::uint16_t;
  using LockHandle = std::uint16_t;

  // Finds a file of the data directory whatever the case of its name; a new file gets
  // the path returned for a name that does not exist yet. nullopt refuses the name.
  using NameResolver = std::function<std::optional<std::filesystem::path>(
      const std::filesystem::path& directory, std::string_view fileName)>;

  // The tables live in `directory`. Without a resolver the engine looks names up with
  // ASCII case folded and creates new files under the upper-case name.
  explicit TEngine(std::filesystem::path directory, NameResolver resolver = {});
  ~TEngine();  // PXExit
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  // ---- Engine ----
  // 84: starts the engine. shareMode 1 single client, 2 exclusive, 3 shared.
  Status PXWinInit(std::string_view clientName, int shareMode);
  // 5: buffer size (KB), maximum open tables, record buffers, record locks, files, and
  // the sort order letter for tables created afterwards ('a', 'i', 'n', 'd', 's').
  Status PXSetDefaults(int bufferSize, int maxTables, int maxRecordBuffers, int maxLocks,
                       int maxFiles, char sortOrder);
  // 6
  Status PXGetDefaults(int* bufferSize, int* maxTables, int* maxRecordBuffers, int* maxLocks,
                       int* maxFiles, char* sortOrder) const;
  // 4: rolls back an open transaction, commits what tables opened without
  // save-every-change hold, closes every table and stops the engine.
  Status PXExit();
  // 63: commits what tables opened without save-every-change hold (not an open
  // transaction: that ends only with PXTransCommit).
  Status PXSave();
  // 49 / 50: the passwords the engine offers for protected tables.
  Status PXPswAdd(std::string_view password);
  Status PXPswDel(std::string_view password);
  // 64: the name of the user running the program. 76: who holds the data directory
  // when PXDataSetOpen answered kDirectoryLocked (program, process, user, host, since
  // when); empty otherwise.
  Status PXNetUserName(std::string* name) const;
  Status PXNetErrUser(std::string* name) const;
  // 7, 62, 87: engine switches. They are recorded and read back by EngineSwitches; a
  // single-process engine on SQLite has no hardware error handler, no older table
  // format and no lock protocol to choose, so none of them changes how tables work.
  Status PXSetHWHandler(bool on);
  Status PXSetTblCreateMode(int mode);
  Status PXSetRetryOnLock(bool on);
  struct Switches {
    bool hwHandler = true;
    int createMode = 0;
    bool retryOnLock = true;
  };
  Switches EngineSwitches() const;
  bool Started() const;

  // ---- Tables (names are plain file names without ".DB") ----
  Status PXTblOpen(std::string_view name, TableHandle* handle, int indexId, bool saveEveryChange);
  Status PXTblClose(TableHandle handle);
  // 10: a new table without a primary key (PXKeyAdd gives it one). Never replaces an
  // existing table (kTableExists).
  Status PXTblCreate(std::string_view name, int fieldCount, const std::vector<std::string>& names,
                     const std::vector<std::string>& types);
  Status PXTblEmpty(std::string_view name);
  // 12: kTableNotFound when there is no such table (nothing was deleted).
  Status PXTblDelete(std::string_view name);
  // 13: a consistent copy of the committed rows; replaces `to` unless it is open.
  Status PXTblCopy(std::string_view from, std::string_view to);
  // 14: kTableExists when `to` exists.
  Status PXTblRename(std::string_view from, std::string_view to);
  // 15: adds every record of `from` to `to` (same field types in the same order); a key
  // that `to` holds already fails the whole add with kKeyViolation.
  Status PXTblAdd(std::string_view from, std::string_view to);
  Status PXTblProtected(std::string_view name, bool* isProtected);
  // 51 / 52: password protection. The rows stay readable by any SQLite tool: the
  // password guards opening through the engine, it does not encrypt.
  Status PXTblEncrypt(std::string_view name, std::string_view password);
  Status PXTblDecrypt(std::string_view name);
  Status PXTblExist(std::string_view name, bool* exists);
  // The field names, type letters and key length of a table, read from its file (or
  // from memory while it is open) without loading its rows. Checks the file as
  // PXTblOpen does.
  Status PXTblInfo(std::string_view name, std::vector<std::string>* names,
                   std::vector<std::string>* types, int* keyFieldCount);
  // 82: rewrites the file's settings in the current format.
  Status PXTblUpgrade(TableHandle handle);
  Status PXTblNRecs(TableHandle handle, std::int32_t* count);
  Status PXRecNFlds(TableHandle handle, int* count);
  Status PXKeyNFlds(TableHandle handle, int* count);
  Status PXFldName(TableHandle handle, int field, std::string* name);
  Status PXFldType(TableHandle handle, int field, std::string* letters);
  // The number of the field named `name` (ASCII case ignored); kInvalidFieldNumber.
  Status PXFldHandle(TableHandle handle, std::string_view name, int* field);

  // ---- Indexes ----
  // 42: mode 0 makes fields 1 ... n the primary key (`fields` must be exactly that);
  // mode 1 or 2 adds a secondary index (id = the field number for one field, the id of
  // PXKeyMap for several). Every index is kept up to date while its table is open.
  Status PXKeyAdd(std::string_view name, const std::vector<int>& fields, int mode);
  // 43: id 0 drops the primary key and every secondary index.
  Status PXKeyDrop(std::string_view name, int indexId);
  // 79: the id of the composite index over `fields` (named "4/17/5"): its id when it
  // exists, else the id PXKeyAdd will give it.
  Status PXKeyMap(std::string_view name, const std::vector<int>& fields, int* indexId);
  // Keeps the secondary index over `fields` (shorts, numbers and dates; kInvalidIndex for
  // a text) in the table's file as well, as an SQLite index that every change keeps up
  // to date, so that PXFileIndexReadBack answers from it without the rows in memory. It
  // stays in the file until the index is dropped or the primary key changes; kOk when it
  // is there already (then nothing is written).
  Status PXKeyToFile(std::string_view name, const std::vector<int>& fields);
  // Reads records of a table from its file by an index PXKeyToFile keeps there, without
  // loading the table: backward in the index's order (its fields, the primary key, the
  // row id), the records whose first `equalCount` index fields equal those of `probe`
  // and, when `probe` holds one field more, whose next field is not greater than that
  // one (blanks count as smallest). `visit` gets the fields `readFields` (numbers from 1)
  // of each record and answers false to stop. An open table is read on its own connection
  // (its uncommitted changes included). kIndexNotFound when the file keeps no such index;
  // kTableDamaged (the file and row named) for a value of the wrong kind.
  Status PXFileIndexReadBack(std::string_view name, const std::vector<int>& indexFields,
                             const std::vector<FileValue>& probe, int equalCount,
                             const std::vector<int>& readFields, const FileRecordVisit& visit);
  // The same read forward, in the index's order: the records whose first `equalCount`
  // index fields equal those of `probe` and, when `probe` holds one field more, whose
  // next field is not smaller than that one (a blank there takes every record of the
  // range) — where a closest-record search for the probe lands, and the records after it
  // within the range. A page of a view is read so without the table in memory.
  Status PXFileIndexRead(std::string_view name, const std::vector<int>& indexFields,
                         const std::vector<FileValue>& probe, int equalCount,
                         const std::vector<int>& readFields, const FileRecordVisit& visit);
  // Reads every record of a table from its file, in row-id order, without loading it:
  // `visit` gets the fields `readFields` of each and answers false to stop. Read as
  // PXFileIndexReadBack reads.
  Status PXFileRead(std::string_view name, const std::vector<int>& readFields,
                    const FileRecordVisit& visit);
  // 80: name, fields and mode of an index.
  Status PXKeyQuery(std::string_view name, int indexId, std::string* indexName,
                    std::vector<int>* fields, int* mode);

  // ---- Records ----
  Status PXRecBufOpen(TableHandle handle, RecordHandle* record);
  Status PXRecBufClose(RecordHandle record);
  Status PXRecBufEmpty(RecordHandle record);
  Status PXRecBufCopy(RecordHandle from, RecordHandle to);
  Status PXRecGet(TableHandle handle, RecordHandle record);
  Status PXRecAppend(TableHandle handle, RecordHandle record);
  // A keyed table puts the record in its key's place, as an append does; a table
  // without a key keeps its records in the order they were added, so an insert appends.
  Status PXRecInsert(TableHandle handle, RecordHandle record);
  Status PXRecUpdate(TableHandle handle, RecordHandle record);
  Status PXRecDelete(TableHandle handle);
  Status PXRecGoto(TableHandle handle, std::int32_t recordNumber);
  Status PXRecFirst(TableHandle handle);
  Status PXRecLast(TableHandle handle);
  Status PXRecNext(TableHandle handle);
  Status PXRecPrev(TableHandle handle);
  Status PXRecNum(TableHandle handle, std::int32_t* recordNumber);
  // 77 / 78: the record in its fixed layout of RecordSize bytes (docs/formats/tables.md).
  // Raw put leaves memo/binary fields as they are.
  Status PXRawGet(RecordHandle record, void* bytes, std::size_t size);
  Status PXRawPut(RecordHandle record, const void* bytes, std::size_t size);
  Status PXRecSize(TableHandle handle, std::size_t* size);

  // ---- Fields of a record buffer ----
  // A blank short reads as kBlankShort, a blank number as BlankDouble(), a blank date
  // as kBlankDate, a blank alpha as "". Putting kBlankDate or a NaN stores a blank;
  // putting an empty text stores a blank alpha; an alpha longer than its field is cut
  // to the field's length in characters.
  Status PXPutShort(RecordHandle record, int field, std::int16_t value);
  Status PXPutDoub(RecordHandle record, int field, double value);
  Status PXPutAlpha(RecordHandle record, int field, std::string_view text);
  Status PXPutDate(RecordHandle record, int field, std::int32_t date);
  Status PXPutBlank(RecordHandle record, int field);
  Status PXGetShort(RecordHandle record, int field, std::int16_t* value);
  Status PXGetDoub(RecordHandle record, int field, double* value);
  Status PXGetAlpha(RecordHandle record, int field, std::string* text);
  Status PXGetDate(RecordHandle record, int field, std::int32_t* date);
  Status PXFldBlank(RecordHandle record, int field, bool* blank);
  // Memo/binary contents, whole.
  Status PXGetBlob(RecordHandle record, int field, std::string* bytes);
  Status PXPutBlob(RecordHandle record, int field, std::string_view bytes);

  // ---- Search ----
  Status PXSrchKey(TableHandle handle, RecordHandle record, int keyFieldCount, int mode);
  // `indexId` names the index (a field number for a single-field index); fieldCount 0
  // compares every field of the index.
  Status PXSrchFld(TableHandle handle, RecordHandle record, int indexId, int mode,
                   int fieldCount = 0);
  // Puts `handle` on the record `source` stands on (both on the same table).
  Status PXRecGotoSame(TableHandle handle, TableHandle source);

  // ---- Locks and change test (one writing process per data directory, see
  // PXDataSetOpen: locks always succeed) ----
  Status PXNetFileLock(std::string_view name, int mode);
  Status PXNetFileUnlock(std::string_view name, int mode);
  Status PXNetTblLock(TableHandle handle, int mode);
  Status PXNetTblUnlock(TableHandle handle, int mode);
  Status PXNetRecLock(TableHandle handle, LockHandle* lock);
  Status PXNetRecUnlock(TableHandle handle, LockHandle lock);
  Status PXNetRecLocked(TableHandle handle, bool* locked);
  // Whether another handle changed the table since this handle's open or last refresh.
  Status PXNetTblChanged(TableHandle handle, bool* changed);
  Status PXNetTblRefresh(TableHandle handle);

  // ---- Transactions ----
  // One transaction over every table the engine changes until commit or rollback. With
  // a data set (PXDataSetOpen) every table file is attached to one SQLite connection and
  // the commit is one atomic commit over all of them; without, each table file commits
  // atomically and the files are committed one after the other. With a data set a table
  // that cannot be attached (beyond the SQLite library's limit of attached files, 10 in
  // a default build) is not opened.
  Status PXTransBegin();
  Status PXTransCommit();
  Status PXTransRollback();
  bool InTransaction() const;
  // Grows whenever the memory of a table was read anew from its file (after a rollback,
  // or a change that failed): what a caller took from the tables before (the highest
  // key, an index a rolled-back change added) may no longer hold.
  std::uint64_t ReloadCount() const;

  // ---- Data set ----
  // Takes the lock of the directory (kDirectoryLocked while another process or engine
  // holds it; PXNetErrUser names the holder) and puts every table of the directory on
  // one SQLite connection whose main database is `fileName` in the directory (created
  // when missing; docs/formats/data_set_step.md), so that a transaction over several
  // tables commits all of them or none, and a note (PXTransNote) commits with them.
  // Called once after PXWinInit, before any table is opened (kTableBusy otherwise);
  // PXExit ends it and frees the directory. Without it every table file commits on its
  // own and nothing is locked.
  Status PXDataSetOpen(std::string_view fileName);
  bool HasDataSet() const;
  // Inside a transaction: `note` is stored by its commit (replacing the stored one)
  // and not by a rollback. Without a data set there is nowhere to keep it: kOk.
  Status PXTransNote(std::string_view note);
  // The note the last commit stored ("" for none), and its removal.
  Status PXStoredNote(std::string* note);
  Status PXClearNote();
  // The note as a fresh connection reads it from the data set's file: after a commit
  // that answered an error, whether the commit reached the disk.
  Status PXCommittedNote(std::string* note);
  // With the directory locked: rolls back or removes the journal every file of the
  // directory has beside it ("<file>-journal"), then removes the super-journals of the
  // data set's file ("<fileName>-mj...") that no journal names any more; their names
  // go to `removed`.
  Status PXSettleJournals(std::vector<std::string>* removed);
  // A reader's view of the data set without its lock: `fileName`'s read lock is taken
  // and held until PXDataSetReadEnd (or PXExit), so no step commits while the reader
  // reads, and `note` is the note of the last step as of then. kTableNotFound when the
  // data set's file does not exist (no writer ever opened the directory).
  Status PXDataSetRead(std::string_view fileName, std::string* note);
  void PXDataSetReadEnd();
  // SQLite's integrity check of the file `fileName` of the directory (a table file or
  // the data set's file): kOk, or kTableDamaged with SQLite's findings in `problems`.
  Status PXFileCheck(std::string_view fileName, std::vector<std::string>* problems);
  const std::filesystem::path& Directory() const;

  // The engine's German text for a status, and the detail of the last failure (file
  // name and cause) for the log.
  static std::string PXErrMsg(Status status) { return StatusMessage(status); }
  // The table file (its name) the disk last had no room for in this process, "" while
  // none: a caller that ends on a failed change tells a full disk by it.
  static std::string DiskFullFile();
  std::string LastErrorDetail() const;
  // Bytes the open tables hold in memory.
  std::size_t MemoryBytes() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Search modes.
inline constexpr int kSearchFirst = 0;
inline constexpr int kSearchNext = 1;
inline constexpr int kClosestRecord = 2;

// Share modes of PXWinInit.
inline constexpr int kSingleClient = 1;
inline constexpr int kExclusive = 2;
inline constexpr int kShared = 3;

inline constexpr std::int16_t kBlankShort = -32768;
// 86: the blank number value and its test.
double BlankDouble();
bool PXIsBlankDouble(double value);

}  // namespace engine

/*
 * Each file opened through the wrapper is a File with the real VFS's file object right behind it;
 * Open links the two and Methods forwards the calls. Writes, truncations, syncs and deletions go
 * to Ask first, and an error from the hook is returned without calling the real VFS. The hook and
 * the real VFS are static state shared by the whole process. Install has to run before a database
 * is opened, because SQLite ties a connection to its VFS at that moment.
 */
#pragma once

// An SQLite VFS around the default one that tells a test about every write, sync,
// truncation and deletion SQLite makes, and lets it fail one (a disk that fills up, a
// kill point inside a commit). Install() makes it the default VFS of the process.
//
//   FaultVfs::Install();
//   FaultVfs::SetHook([](FaultVfs::Op op, const char* file) {
//     return ++writes == 7 ? SQLITE_FULL : SQLITE_OK;
//   });

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <new>

namespace storetest {

class FaultVfs {
public:
  enum class Op { kWrite, kSync, kTruncate, kDelete };
  // Answers SQLITE_OK to let the operation run, or the error SQLite gets instead.
  using Hook = std::function<int(Op op, const char* file)>;

  // A second call must return at once: sqlite3_vfs_find would then answer this VFS itself, and the
  // forwarded calls would recurse without end.
  static void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Real() = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = Vfs();
    vfs = *Real();
    // Version 2 ends at xCurrentTimeInt64, so SQLite does not use the later members still copied
    // from the real VFS.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover both objects: with a File
    // of 24 bytes and a real one of 120, it is 144.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
    vfs.zName = "kassiopa-fault";
    vfs.pNext = nullptr;
    vfs.pAppData = nullptr;
    vfs.xOpen = &Open;
    vfs.xDelete = &Delete;
    // The forwarders pass Real() instead of their own argument, since a VFS may read its own
    // pAppData, which is null in this one.
    vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) {
      return Real()->xAccess(Real(), n, f, r);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
      return Real()->xFullPathname(Real(), n, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return Real()->xDlOpen(Real(), n); };
    vfs.xDlError = [](sqlite3_vfs*, int n, char* m) { Real()->xDlError(Real(), n, m); };
    vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return Real()->xDlSym(Real(), h, s); };
    vfs.xDlClose = [](sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); };
    vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
      return Real()->xRandomness(Real(), n, out);
    };
    vfs.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
    vfs.xGetLastError = [](sqlite3_vfs*, int n, char* m) {
      return Real()->xGetLastError(Real(), n, m);
    };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
      return Real()->xCurrentTimeInt64(Real(), t);
    };
    sqlite3_vfs_register(&vfs, 1);
  }

  static void SetHook(Hook hook) { TheHook() = std::move(hook); }

private:
  // base has to come first: SQLite holds only a sqlite3_file pointer, and the casts back to File
  // rely on the same address.
  struct File {
    sqlite3_file base;
    const char* name;
    sqlite3_file* real;  // behind this struct
  };

  static sqlite3_vfs*& Real() {
    static sqlite3_vfs* real = nullptr;
    return real;
  }
  static sqlite3_vfs& Vfs() {
    static sqlite3_vfs vfs{};
    return vfs;
  }
  static Hook& TheHook() {
    static Hook hook;
    return hook;
  }
  // Without a hook the operation may run. SQLite opens temporary files without a name, and the
  // hook gets an empty string for those.
  static int Ask(Op op, const char* file) {
    return TheHook() ? TheHook()(op, file != nullptr ? file : "") : SQLITE_OK;
  }
  static sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static const sqlite3_io_methods* Methods() {
    // Version 1 covers the first twelve methods. The null ones behind them are for shared memory
    // and mapped pages, so SQLite cannot use write-ahead logging with shared memory here.
    static const sqlite3_io_methods methods = {
        1,
        [](sqlite3_file* f) {
          sqlite3_file* real = RealOf(f);
          const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
          f->pMethods = nullptr;
          return rc;
        },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
          return RealOf(f)->pMethods->xRead(RealOf(f), out, n, at);
        },
        [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
          const int rc = Ask(Op::kWrite, reinterpret_cast<File*>(f)->name);
          if (rc != SQLITE_OK) return rc;
          return RealOf(f)->pMethods->xWrite(RealOf(f), data, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
          const int rc = Ask(Op::kTruncate, reinterpret_cast<File*>(f)->name);
          if (rc != SQLITE_OK) return rc;
          return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
        },
        [](sqlite3_file* f, int flags) {
          const int rc = Ask(Op::kSync, reinterpret_cast<File*>(f)->name);
          if (rc != SQLITE_OK) return rc;
          return RealOf(f)->pMethods->xSync(RealOf(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) {
          return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
        },
        [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); },
        [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); },
        [](sqlite3_file* f, int* out) {
          return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
          return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
        },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &methods;
  }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->name = name;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<std::size_t>(Real()->szOsFile));
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set, so it mirrors the real
    // file's. The zeroed memory above keeps it null when the real open fails before setting it.
    f->pMethods = file->real->pMethods != nullptr ? Methods() : nullptr;
    return rc;
  }

  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = Ask(Op::kDelete, name);
    if (rc != SQLITE_OK) return rc;
    return Real()->xDelete(Real(), name, syncDir);
  }
};

}  // namespace storetest

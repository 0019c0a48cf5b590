#pragma once

// The last error numbers of the snapshot layer, shown in the simulation's messages ("Fehler
// 1000"). Besides these: a status of the table engine (engine/status.h), or a file error
// number of the run-time file operations below.

namespace planning {

inline constexpr int kErrorNone = 0;
// File error numbers (as the run-time file operations number them).
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorDiskRead = 100;
inline constexpr int kErrorDiskWrite = 101;
// A copy wrote fewer bytes than it read (the disk is full).
inline constexpr int kErrorShortWrite = 1000;
inline constexpr int kErrorSaveTrans = 4001;
inline constexpr int kErrorSaveKonto = 4002;
inline constexpr int kErrorLoadTrans = 5001;
inline constexpr int kErrorLoadKonto = 5002;

// The file error number of an errno value.
int FileErrorNumber(int errnoValue);

}  // namespace planning

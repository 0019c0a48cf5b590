#pragma once

// OrdinalLibrary: a run-time library of the data directory whose entries are found by
// ordinal: entry n is the exported symbol kassiopa_ordinal_<n>. Loaded on first use and
// kept loaded; a failed load is not remembered, the next use tries again.
//
// The load result stands for the old loader's handle: 2 when the file does not exist,
// 11 when it is no loadable library, otherwise a number of 32 and more (the handle is
// valid; a missing entry then fails the binding with that number).

#include <string>
#include <vector>

namespace datexj {

inline constexpr int kLoadFileNotFound = 2;
inline constexpr int kLoadBadFormat = 11;
inline constexpr int kLoadedHandle = 32;

class OrdinalLibrary {
public:
  OrdinalLibrary(std::string fileName, int ordinals);
  ~OrdinalLibrary();
  OrdinalLibrary(const OrdinalLibrary&) = delete;
  OrdinalLibrary& operator=(const OrdinalLibrary&) = delete;

  // Loads the library (from `path` when given, else from the data directory) and looks
  // up every ordinal. False when the file is missing, cannot be loaded or lacks an
  // entry; then nothing stays loaded.
  bool Bind(const std::string& path = {});
  bool Bound() const { return m_handle != nullptr; }
  // The load result of the last Bind (see above).
  int LoadResult() const { return m_loadResult; }
  // The first ordinal that was missing at the last Bind, 0 for none.
  int MissingOrdinal() const { return m_missing; }
  const std::string& LoadError() const { return m_error; }
  // Entry `ordinal` (1-based); nullptr when not bound.
  void* Entry(int ordinal) const;
  template <class F>
  F As(int ordinal) const {
    return reinterpret_cast<F>(Entry(ordinal));
  }
  void Free();

private:
  std::string m_fileName;
  int m_ordinals;
  void* m_handle = nullptr;
  std::vector<void*> m_entries;
  int m_loadResult = 0;
  int m_missing = 0;
  std::string m_error;
};

}  // namespace datexj

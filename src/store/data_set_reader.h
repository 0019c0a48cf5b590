#pragma once

// How a reader (kassiopa-cli's reading commands) opens the data set beside a writer
// without its lock: it reads exactly one committed state of the whole set.
//
// - A note with files of a committed step is there (a writer was killed after its
//   commit, or a rename failed): the reader takes the directory lock for that moment
//   and settles the step, as a writer's start would.
// - The lock is held (the writer lives, between its commit and its renames): the
//   reader reads the step's "~new" files in place of the files the note names.
// - The read lock of KASSIOPA.SET is held for as long as the reader lives: every step
//   commits over that file, so no step commits between the reader's first and last
//   read (the writer waits for it), and the tables and files it reads are of one state.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/object_stream.h"
#include "store/db_status.h"
#include "store/px_engine.h"

namespace store {

class TDataSetReader : private base::TReadView {
public:
  // Before any table or file is read. nullptr with `text` (German) and `detail` when the
  // data set's file cannot be read; a reader without a data set file (no writer ever
  // opened the directory) gets a reader that holds nothing.
  static std::unique_ptr<TDataSetReader> Begin(TPxEngine& engine, std::string_view client,
                                               std::string* text, std::string* detail);
  ~TDataSetReader() override;
  TDataSetReader(const TDataSetReader&) = delete;
  TDataSetReader& operator=(const TDataSetReader&) = delete;

  // What settling for the reader did ("DataSet: ..."), "" when nothing.
  const std::string& SettledLine() const { return m_settled; }

private:
  TDataSetReader() = default;
  std::filesystem::path ReadPathFor(const std::filesystem::path& path) const override;

  engine::TEngine* m_core = nullptr;
  // The staged file of each file a committed step has not put in place yet, by the
  // file's absolute path.
  std::map<std::filesystem::path, std::filesystem::path> m_staged;
  const base::TReadView* m_previous = nullptr;
  bool m_installed = false;
  std::string m_settled;
};

}  // namespace store

#pragma once

// TObjFile: one data file whose whole content is one stream-encoded object (KONTO.DAT,
// Tree.Dat, HelpList.DAT, the user file, the calculators' files, ...).
//
//   Load    opens the existing file, runs ReadStep, closes it.
//   Save    writes the file anew through WriteStep. The bytes go to a temporary file
//           beside it that replaces the old file only when everything was written, so a
//           failed save never destroys the file that was there. Inside a data-set step
//           (TSaveStage) the temporary file waits for the step's commit.
//   Update  opens the existing file without truncating it and runs WriteStep from its
//           start; bytes behind the written ones stay.
//
// Each operation answers true on success. On any stream error (file missing or not
// creatable, read or write error, unknown type number, bad data) it sounds base::Beep()
// once, closes the file and answers false; it shows no message of its own (callers do,
// in German, where their Part asks for it). Status() tells what failed.
//
// The base steps read or write one object with its type number: Load makes the object
// through the registry (TakeLoaded / TakeLoadedAs hand it over); Save and Update write
// the object given to SetObject. Files with a layout of their own (the user file, the
// calculators' files) derive and override ReadStep and WriteStep.
//
// Usage:
//   base::TObjFile file("KONTO.DAT");
//   file.SetExpectedType(AccountCollection::kTypeNumber);
//   if (!file.Load()) return false;            // beeped already
//   std::unique_ptr<AccountCollection> accounts = file.TakeLoadedAs<AccountCollection>();
//
//   base::TObjFile out("KONTO.DAT");
//   out.SetObject(accounts.get());
//   bool saved = out.Save();

#include <cstdint>
#include <memory>
#include <string>

#include "base/object_stream.h"
#include "base/streamable.h"

namespace base {

class TStreamRegistry;

class TObjFile {
public:
  // `name` is relative to the data directory (data_dir.h): a file name ("KONTO.DAT"),
  // or a program-made path below it ("import.$$$/Kassiopa.grp"). Found whatever its
  // case; created under the upper-case name. Absolute names and ".." are refused
  // (the operations then fail with kOpenError).
  explicit TObjFile(std::string name);
  virtual ~TObjFile();
  TObjFile(const TObjFile&) = delete;
  TObjFile& operator=(const TObjFile&) = delete;

  const std::string& Name() const { return m_name; }

  bool Load();
  bool Save();
  bool Update();

  // The status of the last operation (kOk before any).
  StreamStatus Status() const { return m_status; }

  // The object the base WriteStep writes (not owned; nullptr writes a missing object).
  void SetObject(const TStreamable* object) { m_object = object; }
  // Base ReadStep only: a loaded object of another type number is kBadData, and a
  // missing object (type 0) too. 0 (the default) takes any object.
  void SetExpectedType(std::uint16_t typeNumber) { m_expectedType = typeNumber; }
  // Registry for the base ReadStep (not owned); the program's StreamRegistry() unless set.
  void SetRegistry(const TStreamRegistry* registry) { m_registry = registry; }

  // The object the last successful Load read (nullptr for a missing object or before).
  std::unique_ptr<TStreamable> TakeLoaded() { return std::move(m_loaded); }
  // As TakeLoaded when the object is a T; nullptr (object kept) otherwise.
  template <class T>
  std::unique_ptr<T> TakeLoadedAs();

protected:
  // Reads the file's content. Base form: one object with its type number.
  virtual void ReadStep(TObjectReader& in);
  // Writes the file's content. Base form: the object of SetObject with its type number.
  virtual void WriteStep(TObjectWriter& out);

private:
  bool Fail(StreamStatus status);

  std::string m_name;
  StreamStatus m_status = StreamStatus::kOk;
  const TStreamable* m_object = nullptr;
  std::unique_ptr<TStreamable> m_loaded;
  std::uint16_t m_expectedType = 0;
  const TStreamRegistry* m_registry = nullptr;
};

template <class T>
std::unique_ptr<T> TObjFile::TakeLoadedAs() {
  if (T* typed = dynamic_cast<T*>(m_loaded.get())) {
    m_loaded.release();
    return std::unique_ptr<T>(typed);
  }
  return nullptr;
}

}  // namespace base

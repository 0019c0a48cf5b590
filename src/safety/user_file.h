#pragma once

// The user file "Kassiopa.grp": exactly one UserRecord with its type number, read and
// written through TObjFile. The steps read straight into the caller's record, so the
// file loads whatever the program's type registry holds.

#include <string>

#include "base/obj_file.h"
#include "safety/user_record.h"

namespace safety {

class TUserFile : public base::TObjFile {
public:
  // `name` relative to the data directory ("Kassiopa.grp", "import.$$$/Kassiopa.grp").
  TUserFile(std::string name, UserRecord& record) : TObjFile(std::move(name)), m_record(record) {}

protected:
  void ReadStep(base::TObjectReader& in) override;
  void WriteStep(base::TObjectWriter& out) override;

private:
  UserRecord& m_record;
};

// Loads the user file of `directory` (empty: the data directory; relative: below it;
// absolute: a folder elsewhere, such as a backup being checked) into `record`. On
// failure the default beep has sounded, `record` is unchanged and the answer tells why.
base::StreamStatus LoadUserFile(const std::string& directory, UserRecord& record);
// Writes `record` as "Kassiopa.grp" of the data directory, created anew (a failed write
// leaves the old file whole).
base::StreamStatus SaveUserFile(const UserRecord& record);

}  // namespace safety

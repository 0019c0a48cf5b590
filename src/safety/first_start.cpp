/*
 * Deletes in two steps, first 16 patterns built from four table names and four extensions, then
 * one fixed file, and adds up the deletions.
 */
#include "safety/first_start.h"

#include <string>

#include "base/file_utils.h"

namespace safety {

int DeleteFirstStartFiles() {
  static const char* const kTables[] = {"adr", "buch", "kat", "Frist"};
  static const char* const kExtensions[] = {".x*", ".y*", ".px", ".fam"};
  int deleted = 0;
  for (const char* table : kTables) {
    for (const char* extension : kExtensions) {
      deleted += base::DeleteMatching(std::string(table) + extension);
    }
  }
  if (base::DeleteFileIfExists("Tree.Dat")) ++deleted;
  return deleted;
}

}  // namespace safety

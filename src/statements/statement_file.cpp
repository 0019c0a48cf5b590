#include "statements/statement_file.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/no_follow_file.h"
#include "statements/camt_reader.h"
#include "statements/mt940_reader.h"
#include "statements/qif_reader.h"

namespace statements {

ReadResult ReadStatementBytes(std::string_view bytes) {
  if (LooksLikeXml(bytes)) return ReadCamt(bytes);
  if (LooksLikeQif(bytes)) return ReadQif(bytes);
  if (LooksLikeMt940(bytes)) return ReadMt940(bytes);
  ReadResult result;
  result.Error = "die Datei ist kein Kontoauszug im Format camt.053/camt.052, MT940 oder QIF";
  return result;
}

ReadResult ReadStatementFile(const std::filesystem::path& file) {
  ReadResult result;
  // Read only, but a link in the place of the file is not followed either: what is
  // imported is the file the user named.
  std::FILE* f = base::FopenNoFollow(file, "rb");
  if (f == nullptr) {
    result.Error = "die Datei kann nicht gelesen werden";
    return result;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
  std::string bytes;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  if (std::ferror(f)) {
    result.Error = "die Datei kann nicht gelesen werden";
    return result;
  }
  if (bytes.empty()) {
    result.Error = "die Datei ist leer";
    return result;
  }
  return ReadStatementBytes(bytes);
}

}  // namespace statements

#include "tools/cli_data_directory.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/data_dir.h"
#include "store/data_set_step.h"
#include "tools/cli_command.h"

namespace tools {

bool RequireDataDirectory() {
  static constexpr const char* kDataSetFiles[] = {store::kDataSetFileName,
                                                  "BUCH.DB",
                                                  "KAT.DB",
                                                  "ADR.DB",
                                                  "BLZ.DB",
                                                  "FRIST.DB",
                                                  "KONTO.DAT",
                                                  "TRANS.DAT",
                                                  "Kassiopa.grp"};
  for (const char* name : kDataSetFiles) {
    const std::optional<std::filesystem::path> path = base::ResolveDataFile(name);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) return true;
  }
  CliError() << "das Verzeichnis \"" << base::DataDirectory().string()
             << "\" ist kein Datenverzeichnis (es enthält keine Tabellen); es wurde nichts "
                "verändert\n";
  return false;
}

}  // namespace tools

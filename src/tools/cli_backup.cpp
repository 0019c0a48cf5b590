#include "tools/cli_backup.h"

#include <iostream>

#include "safety/backup_file_sets.h"
#include "safety/backup_run.h"
#include "tools/cli_data_set.h"
#include "tools/cli_media.h"

namespace tools {
namespace {

int RunBackup(const CliArgs& args) {
  std::vector<std::string> targets;
  std::vector<std::optional<std::string>> singles;
  if (!ReadRepeatedOptions(args, "--to", targets, {}, singles)) return kExitBadInput;
  std::vector<std::filesystem::path> folders;
  for (const std::string& target : targets) {
    const std::optional<std::filesystem::path> folder = MediumFolder(target);
    if (!folder) return kExitBadInput;
    if (safety::IsDataDirectory(*folder)) {
      CliError() << "das Ziel " << folder->string()
                 << " ist das Datenverzeichnis selbst; es wurde nichts gesichert.\n";
      return kExitBadInput;
    }
    folders.push_back(*folder);
  }
  const std::unique_ptr<store::TDataSetWriter> writer = OpenForBackup("kassiopa-cli backup");
  if (!writer) return kExitBadInput;

  TCliResponder responder;
  platform::ScopedResponder scoped(&responder);
  safety::TFolderListMedia media(folders);
  TCliMediaQuestions questions(true);
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  const bool done = run.Run();
  if (!done) {
    for (const safety::BackupEntry& left : run.Remaining()) {
      std::cerr << "nicht gesichert: " << left.name << '\n';
    }
  }
  const int output = FinishOutput(false);
  if (output != kExitDone) return output;
  return done ? kExitDone : kExitCheckFailed;
}

}  // namespace

const CliCommand kBackupCommand{
    "backup", "backup --to VERZEICHNIS [--to VERZEICHNIS ...]",
    "Schreibt eine Sicherungskopie des Datenverzeichnisses wie \"Sicherungskopie\n"
    "erstellen\": die Datendateien, die TAN-Dateien und bb.dat, tree.dat, RaloDxJ.kzw.\n"
    "Jedes VERZEICHNIS ist ein Medium (\"A:\" das Verzeichnis des Laufwerks A); sie werden\n"
    "der Reihe nach gefüllt, bis zur Kapazität des Laufwerks, dem das Verzeichnis\n"
    "zugeordnet ist, sonst bis der Platz des Datenträgers erschöpft ist. Jede Datei liegt\n"
    "ganz auf einem Medium.\n"
    "\n"
    "Ausgabe: je geschriebene Datei eine Zeile \"NAME -> DATEI\". Rückgabewert 1, wenn\n"
    "die Medien nicht reichten oder ein Schreibfehler auftrat (die Daten sind unverändert).\n",
    &RunBackup};

}  // namespace tools

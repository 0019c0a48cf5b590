#include "tools/cli_restore.h"

#include <fstream>
#include <iostream>

#include "safety/backup_login.h"
#include "safety/backup_messages.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "tools/cli_data_set.h"
#include "tools/cli_media.h"

namespace tools {
namespace {

std::optional<std::string> FirstLine(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int RunRestore(const CliArgs& args) {
  static constexpr std::string_view kSingles[] = {"--password-file", "--name"};
  std::vector<std::string> sources;
  std::vector<std::optional<std::string>> singles;
  if (!ReadRepeatedOptions(args, "--from", sources, kSingles, singles)) return kExitBadInput;
  if (!singles[0]) {
    CliError() << "\"--password-file DATEI\" fehlt.\n";
    return kExitBadInput;
  }
  const std::optional<std::string> password = FirstLine(*singles[0]);
  if (!password) {
    CliError() << "die Datei " << *singles[0] << " kann nicht gelesen werden.\n";
    return kExitBadInput;
  }
  std::vector<std::filesystem::path> folders;
  for (const std::string& source : sources) {
    const std::optional<std::filesystem::path> folder = MediumFolder(source);
    if (!folder) return kExitBadInput;
    if (safety::IsDataDirectory(*folder)) {
      CliError() << "die Quelle " << folder->string()
                 << " ist das Datenverzeichnis selbst; es wurde nichts geladen.\n";
      return kExitBadInput;
    }
    folders.push_back(*folder);
  }
  std::unique_ptr<store::TDataSetWriter> writer = OpenForBackup("kassiopa-cli restore");
  if (!writer) return kExitBadInput;

  TCliResponder responder;
  platform::ScopedResponder scoped(&responder);
  safety::TFolderListMedia media(folders);
  TCliMediaQuestions questions(false);
  safety::TRestoreLoad load(media, questions);
  if (!load.Run()) {
    for (const std::string& missing : load.Missing()) {
      std::cerr << "fehlt in der Sicherungskopie: " << missing << '\n';
    }
    return load.Missing().empty() ? kExitBadInput : kExitCheckFailed;
  }
  std::string owner;
  safety::StagedLogin(&owner);
  const std::string name = singles[1] ? *singles[1] : owner;
  if (!safety::StagedLoginMatches(name, *password)) {
    safety::RemoveStagingFolder();
    CliError() << "Paßwort oder Name ist falsch; " << safety::kRestoreNotEffectiveText
               << " Die Daten sind unverändert.\n";
    return kExitCheckFailed;
  }
  std::string error;
  switch (safety::SwitchToRestored(&error)) {
    case safety::SwitchOutcome::kRestored:
      std::cout << "Die Sicherungskopie wurde wirksam gemacht.\n";
      return FinishOutput(true);
    case safety::SwitchOutcome::kOldKept:
      safety::RemoveStagingFolder();
      CliError() << safety::kRestoreSwitchFailedText << ' ' << error << '\n';
      return kExitBadInput;
    case safety::SwitchOutcome::kFinishAtStart:
      CliError() << error << '\n';
      return kExitOutputFailed;
  }
  return kExitBadInput;
}

}  // namespace

const CliCommand kRestoreCommand{
    "restore",
    "restore --from VERZEICHNIS [--from VERZEICHNIS ...] --password-file DATEI [--name NAME]",
    "Lädt eine Sicherungskopie wie \"Sicherungskopie laden\": liest alle gewöhnlichen\n"
    "Dateien der Verzeichnisse (der Reihe nach, bis alle elf Datendateien gelesen sind)\n"
    "in das Verzeichnis import.$$$, prüft sie wie der Programmstart, prüft Name und\n"
    "Paßwort der Sicherungskopie (der Name ist --name oder der Name des Inhabers in ihrer\n"
    "Benutzerdatei, das Paßwort die erste Zeile von DATEI; eine Sicherungskopie ohne\n"
    "Paßwortschutz braucht keins) und macht sie in einem Schritt wirksam: danach gilt die\n"
    "Sicherungskopie ganz, vorher der alte Datenbestand ganz.\n"
    "\n"
    "Rückgabewert 1 bei falschem Namen oder Paßwort oder einer unvollständigen\n"
    "Sicherungskopie, 2 bei einer beschädigten (es wurde nichts verändert); 3, wenn der\n"
    "Wechsel erst beim nächsten Start fertig wird.\n",
    &RunRestore};

}  // namespace tools

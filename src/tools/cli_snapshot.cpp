#include "tools/cli_snapshot.h"

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "planning/snapshot.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

int RunSnapshot(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional, 2)) return kExitBadInput;
  const std::string_view action = positional[0];
  if (action != "take" && action != "restore" && action != "aside" && action != "delete") {
    CliError() << "\"" << action << "\": erwartet ist take, restore, aside oder delete\n";
    return kExitBadInput;
  }
  int slot = 0;
  const std::string_view text = positional[1];
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), slot);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || slot < 1 || slot > 9) {
    CliError() << "\"" << text << "\" ist keine Nummer einer Kopie (1 bis 9)\n";
    return kExitBadInput;
  }
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  planning::TSnapshots snapshots(set->Database(), set->Accounts(), set->Agenda());
  bool done = false;
  if (action == "take") {
    done = snapshots.TakeSnapshot(slot);
  } else if (action == "restore") {
    if (!snapshots.SnapshotExists(slot)) {
      CliError() << "Kopie " << slot << " ist nicht vollständig vorhanden (Fehler 2); der "
                 << "Datenbestand ist unverändert\n";
      return kExitBadInput;
    }
    done = snapshots.RestoreSnapshot(slot);
  } else if (action == "aside") {
    std::vector<std::string> kept;
    done = snapshots.SetSnapshotAside(slot, kept);
    if (done && kept.empty()) {
      CliError() << "Kopie " << slot << " ist nicht vorhanden (Fehler 2); nichts verändert\n";
      return kExitBadInput;
    }
    for (const std::string& name : kept) std::cout << name << "\n";
    if (!done) {
      CliError() << "Kopie " << slot << ": nicht vollständig beiseitegelegt (Fehler "
                 << snapshots.LastError() << ", " << snapshots.LastDetail()
                 << "); keine Datei gelöscht, der Datenbestand ist unverändert\n";
      return kExitBadInput;
    }
    return kExitDone;
  } else {
    done = snapshots.DeleteSnapshot(slot);
  }
  if (!done) {
    CliError() << "Kopie " << slot << ": "
               << (action == "take"      ? "nicht angelegt"
                   : action == "restore" ? "nicht zurückgeschrieben"
                                         : "nicht gelöscht")
               << " (Fehler " << snapshots.LastError() << ", " << snapshots.LastDetail()
               << "); der Datenbestand ist unverändert\n";
    return kExitBadInput;
  }
  return kExitDone;
}

}  // namespace

const CliCommand kSnapshotCommand{
    "snapshot", "snapshot take|restore|aside|delete N",
    "Legt eine Kopie N des Datenbestands an (take), schreibt sie als Datenbestand zurück\n"
    "und entfernt sie (restore), legt eine beschädigte Kopie unter den Namen <Datei>.defekt\n"
    "beiseite, ohne etwas zu löschen (aside), oder löscht sie (delete). Zum Datenbestand gehören "
    "BUCH,\n"
    "ADR, FRIST, KAT, KONTO.DAT, TRANS.DAT, FSA.DAT, KASSIOPA.GRP und TREE.DAT; die Kopie\n"
    "heißt BUCH<N>.DB, ..., KONTO<N>.DAT, KASSIOP<N>.GRP. Kopie 1 hält das Planspiel,\n"
    "Kopie 2 die Prognose. Jeder Schritt geschieht ganz oder gar nicht.\n",
    RunSnapshot};

}  // namespace tools

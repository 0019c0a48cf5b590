#include "tools/cli_datexj_overview.h"

#include <iostream>

#include "base/data_dir.h"
#include "datexj/learned_procedures.h"
#include "datexj/learning_mode_rules.h"
#include "store/account_collection.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

int RunDatexJOverview(const CliArgs& args) {
  if (!args.empty()) {
    CliError() << "datexj-overview nimmt keine Angaben\n";
    return kExitBadInput;
  }
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kRead);
  if (!set) return kExitBadInput;
  std::vector<datexj::DatexJAccount> accounts;
  for (const safety::AccountListEntry& entry : set->User().UsedAccounts()) {
    const store::Account* account = set->Accounts().At(entry.Number);
    if (account == nullptr || account->IsDeleted() || !account->DatexJ) continue;
    accounts.push_back({account->Name, account->BankCode});
  }
  if (accounts.empty()) {
    CliError() << datexj::kNoDatexJAccountText << "\n";
    return kExitCheckFailed;
  }
  // The overview only reads: a missing BB.DAT counts as empty and is not created here.
  datexj::LearnedProcedures list;
  const std::filesystem::path path = base::DataDirectory() / datexj::kLearnedProceduresFileName;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    const datexj::LearnedProceduresFile file = datexj::OpenLearnedProcedures(base::DataDirectory());
    if (file.state == datexj::LearnedFileState::kDamaged) {
      CliError() << "Die Datei BB.DAT der gelernten Dialoge ist beschädigt: " << file.error << "\n";
      return kExitBadInput;
    }
    list = file.list;
  }
  std::string out = "KONTO;BANKZUGANG;KONTOZUGANG;UEBERWEISUNG\n";
  TCsvLine line;
  for (const datexj::OverviewLine& l : datexj::DatexJOverview(accounts, list)) {
    line.Add(l.account);
    for (const bool learned : l.learned) line.Add(learned ? "ja" : "nein");
    out += line.Take();
  }
  std::cout << out;
  std::cout.flush();
  return FinishOutput(false);
}

}  // namespace

const CliCommand kDatexJOverviewCommand{
    "datexj-overview",
    "datexj-overview",
    "Gibt die Konten mit der Option \"Datex-J\" in der Reihenfolge der Kontenliste aus und\n"
    "für jedes, ob seine Bank die Dialoge \"Bankzugang\", \"Kontozugang\" und \"Überweisung\"\n"
    "gelernt hat (BB.DAT des Datenverzeichnisses), wie die \"Datex-J Konten-Übersicht\".\n"
    "\n"
    "Spalten (CSV):\n"
    "  KONTO         der Name des Kontos\n"
    "  BANKZUGANG    ja oder nein\n"
    "  KONTOZUGANG   ja oder nein\n"
    "  UEBERWEISUNG  ja oder nein\n"
    "Rückgabe 1, wenn kein Konto für Datex-J eingerichtet ist.\n",
    &RunDatexJOverview,
};

}  // namespace tools

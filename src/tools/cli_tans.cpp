#include "tools/cli_tans.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "datexj/tan_list.h"
#include "datexj/tan_supply.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/data_set_step.h"
#include "store/data_set_transaction.h"

namespace tools {
namespace {

constexpr std::string_view kOptions[] = {"--account"};

enum class Action { kList, kAdd, kDelete };

std::optional<Action> ActionOf(std::string_view word) {
  if (word == "list") return Action::kList;
  if (word == "add") return Action::kAdd;
  if (word == "delete") return Action::kDelete;
  return std::nullopt;
}

// The account as the program keeps it; nullopt after a German message.
std::optional<store::Account> LoadAccount(std::int32_t number) {
  if (!base::StreamRegistry().Contains(store::AccountCollection::kTypeNumber)) {
    store::RegisterAccountTypes(base::StreamRegistry());
  }
  store::AccountCollection accounts;
  if (!accounts.LoadAccounts()) {
    CliError() << store::AccountCollection::kFileName << " kann nicht gelesen werden\n";
    return std::nullopt;
  }
  const store::Account* account = accounts.At(number);
  if (account == nullptr || account->IsDeleted()) {
    CliError() << "es gibt kein Konto " << number << '\n';
    return std::nullopt;
  }
  return *account;
}

int List(const datexj::TTanList& list) {
  std::string out = "TAN\n";
  for (const std::string& tan : list.Tans()) out += tan + "\n";
  std::cout << out;
  if (list.Count() < datexj::kMinTansForTransfer) {
    std::cerr << datexj::kNotEnoughTansCaption << ": " << datexj::kNotEnoughTansText << '\n';
  }
  return FinishOutput(false);
}

int RunTans(const CliArgs& args) {
  if (args.empty() || !ActionOf(args[0])) {
    CliError() << "tans: list, add oder delete erwartet\n";
    return kExitBadInput;
  }
  const Action action = *ActionOf(args[0]);
  const CliArgs rest(args.begin() + 1, args.end());
  std::vector<std::string_view> tans;
  bool replaceDamaged = false;
  CliArgs options;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--replace-damaged") {
      replaceDamaged = true;
    } else if (rest[i].starts_with("--")) {
      options.push_back(rest[i]);
      if (i + 1 < rest.size()) options.push_back(rest[++i]);
    } else {
      tans.push_back(rest[i]);
    }
  }
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(options, kOptions, values, positional)) return kExitBadInput;
  std::int32_t number = 0;
  if (!values[0]) {
    CliError() << "tans: --account fehlt\n";
    return kExitBadInput;
  }
  if (!ReadAccountOption("--account", *values[0], number)) return kExitBadInput;
  if (action == Action::kList && !tans.empty()) {
    CliError() << "tans list: keine Transaktionsnummern erwartet\n";
    return kExitBadInput;
  }
  if (action != Action::kList && tans.empty()) {
    CliError() << "tans: welche Transaktionsnummern?\n";
    return kExitBadInput;
  }

  // A writing call holds the data directory as the program does, so the two never
  // write at once, and settles a step the program left half done first.
  std::unique_ptr<store::TDataSetWriter> writer;
  if (action != Action::kList) {
    std::string error;
    writer = store::TDataSetWriter::Open(base::DataDirectory(), "kassiopa-cli", &error);
    if (!writer) {
      CliError() << error << '\n';
      return kExitBadInput;
    }
  }
  const std::optional<store::Account> account = LoadAccount(number);
  if (!account) return kExitBadInput;
  if (action == Action::kAdd && !account->DatexJ) {
    CliError() << "das Konto " << number << " (" << account->Name
               << ") ist nicht für Datex-J eingerichtet\n";
    return kExitBadInput;
  }

  datexj::TTanList list;
  switch (list.Open(*account)) {
    case datexj::TTanList::OpenResult::kNoIdentity:
      CliError() << datexj::kTanNoIdentityText << '\n';
      return kExitBadInput;
    case datexj::TTanList::OpenResult::kDamaged:
      if (action != Action::kAdd || !replaceDamaged) {
        CliError() << "Die Transaktionsnummernliste dieses Kontos (" << list.FileName()
                   << ") ist beschädigt: " << list.DamageText()
                   << ". Es wurde nichts verändert; add --replace-damaged ersetzt sie durch "
                      "die angegebenen Transaktionsnummern.\n";
        return kExitBadInput;
      }
      list.ReplaceDamaged();
      break;
    case datexj::TTanList::OpenResult::kOpened:
      break;
  }
  if (action == Action::kList) return List(list);

  for (const std::string_view tan : tans) {
    if (action == Action::kAdd) {
      int index = 0;
      switch (list.Add(tan, index)) {
        case datexj::TTanList::AddResult::kAdded:
          continue;
        case datexj::TTanList::AddResult::kDuplicate:
          CliError() << tan << ": " << datexj::kTanDuplicateText
                     << " Es wurde nichts gespeichert.\n";
          return kExitBadInput;
        case datexj::TTanList::AddResult::kFull:
          CliError() << tan << ": die Liste ist voll. Es wurde nichts gespeichert.\n";
          return kExitBadInput;
        case datexj::TTanList::AddResult::kMissing:
        case datexj::TTanList::AddResult::kNotSixDigits:
          CliError() << datexj::kTanFormatCaption << ": \"" << tan
                     << "\": " << datexj::kTanFormatText << " Es wurde nichts gespeichert.\n";
          return kExitBadInput;
      }
    } else if (!list.RemoveTan(tan)) {
      CliError() << tan
                 << ": diese Transaktionsnummer ist nicht eingetragen. Es wurde nichts "
                    "gelöscht.\n";
      return kExitBadInput;
    }
  }
  store::TDataSetTransaction step(writer->Session());
  std::string error;
  if (!list.Save(error) || !step.Commit()) {
    CliError() << (error.empty() ? step.ErrorText() : error) << '\n';
    return kExitBadInput;
  }
  return List(list);
}

}  // namespace

const CliCommand kTansCommand{
    "tans", "tans list|add|delete --account N [TAN ...]",
    "Die Transaktionsnummern (TANs) eines Kontos, wie der Dialog \"Kontobeschreibung -\n"
    "Transaktionsnummern\" sie verwaltet:\n"
    "  list                   gibt die Liste aus\n"
    "  add TAN ...            trägt die TANs am Ende ein (je genau sechs Ziffern, keine\n"
    "                         doppelt; das Konto muß für Datex-J eingerichtet sein)\n"
    "  delete TAN ...         entfernt die TANs; eine leere Liste entfernt die Datei\n"
    "  --account N            die Nummer des Kontos\n"
    "  --replace-damaged      (bei add) ersetzt eine beschädigte Liste des Kontos durch\n"
    "                         die angegebenen TANs; ohne die Angabe bleibt sie unberührt\n"
    "Ist eine TAN falsch, wird nichts gespeichert. Die Listen liegen in KTO_TAN\n"
    "(docs/formats/konto_tan.md), nur für den Benutzer lesbar.\n"
    "\n"
    "Ausgabe (CSV): TAN, die Liste danach in ihrer Reihenfolge; mit weniger als zwei\n"
    "TANs dazu der Hinweis, daß keine Datex-J-Überweisung möglich ist.\n",
    RunTans};

}  // namespace tools

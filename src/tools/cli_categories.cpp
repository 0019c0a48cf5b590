#include "tools/cli_categories.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/empty_values.h"
#include "base/number_parser.h"
#include "categories/category_codes.h"
#include "categories/category_directory_print.h"
#include "categories/category_edit.h"
#include "categories/category_manager.h"
#include "categories/category_tree_check.h"
#include "payments/print_failure.h"
#include "payments/printer_context.h"
#include "safety/login.h"
#include "store/kat_table.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/cli_pdf_printer.h"

namespace tools {
namespace {

using categories::CategoryRow;

// The manager on the data set, with the setting "Kategorienverzeichnis festhalten" and
// the owner (for the page header) of its user file.
struct Manager {
  explicit Manager(TCliDataSet& set) {
    safety::CurrentUserRecord() = set.User();
    model = std::make_unique<categories::TCategoryManager>(
        categories::CategoryManagerSources{&set.Database().Kat(), &set.Buch(), &set.Accounts()});
  }
  std::unique_ptr<categories::TCategoryManager> model;
};

std::optional<categories::TCategoryTreeCheck> ReadTree(TCliDataSet& set) {
  categories::TCategoryTreeCheck tree;
  if (!tree.Read(set.Database().Kat())) {
    CliError() << "die Kategorien in KAT können nicht gelesen werden\n";
    return std::nullopt;
  }
  return tree;
}

const CategoryRow* FindByCode(const categories::TCategoryTreeCheck& tree, std::string_view code) {
  const CategoryRow* row = tree.FindCode(std::string(code));
  if (row == nullptr) {
    CliError() << "es gibt keine Kategorie mit dem Kürzel \"" << code
               << "\"; es wurde nichts geändert\n";
  }
  return row;
}

// A flag option: "0" or "1".
bool ReadFlag(std::string_view option, std::optional<std::string_view> text, std::uint8_t& flag) {
  if (!text) return true;
  if (*text != "0" && *text != "1") {
    CliError() << option << " ist 0 oder 1, nicht \"" << *text << "\"\n";
    return false;
  }
  flag = *text == "1" ? 1 : 0;
  return true;
}

bool ReadAmount(std::string_view option, std::optional<std::string_view> text, double& value) {
  if (!text) return true;
  const base::NumberParse parse = base::ParseNumber(*text, 2);
  if (text->empty() || parse.error != base::NumberError::kNone) {
    CliError() << option << ": \"" << *text
               << "\" ist keine Zahl mit höchstens zwei Nachkommastellen\n";
    return false;
  }
  value = parse.value;
  return true;
}

// A change the manager's rules or the disk refused: bad input, nothing changed.
int Refused(const std::string& text) {
  CliError() << text << '\n';
  return kExitBadInput;
}

int RunList(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional)) return kExitBadInput;
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kRead);
  if (!set) return kExitBadInput;
  const std::optional<categories::TCategoryTreeCheck> tree = ReadTree(*set);
  if (!tree) return kExitBadInput;
  std::string out = "INDEX;CODE;NAME;VATER;EBENE\n";
  TCsvLine line;
  for (const CategoryRow* row : tree->InCodeOrder()) {
    line.AddNumber(row->index);
    line.Add(row->code);
    line.Add(row->name);
    line.AddNumber(row->father);
    line.AddNumber(static_cast<std::int64_t>(row->code.size()));
    out += line.Take();
  }
  std::cout << out;
  return FinishOutput(false);
}

constexpr std::string_view kAddOptions[] = {"--parent",         "--name",      "--privat",
                                            "--steuerrelevant", "--budgetart", "--budget",
                                            "--steuersatz"};

int RunAdd(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> v;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kAddOptions, v, positional)) return kExitBadInput;
  if (!v[0] || !v[1]) {
    CliError() << "categories add verlangt --parent KÜRZEL und --name TEXT\n";
    return kExitBadInput;
  }
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  const std::optional<categories::TCategoryTreeCheck> tree = ReadTree(*set);
  if (!tree) return kExitBadInput;
  const CategoryRow* father = FindByCode(*tree, *v[0]);
  if (father == nullptr) return kExitBadInput;

  Manager manager(*set);
  store::TKatTable& kat = set->Database().Kat();
  store::TKatRecord son;
  std::string error;
  if (!categories::PrepareNewCategory(kat, father->index, son, error)) return Refused(error);
  // The son starts as the dialog shows it; the options change what they name.
  categories::CategoryProperties p = categories::PropertiesOf(son);
  p.name = std::string(*v[1]);
  if (!ReadFlag("--privat", v[2], p.privat) ||
      !ReadFlag("--steuerrelevant", v[3], p.steuerrelevant)) {
    return kExitBadInput;
  }
  if (v[4]) {
    if (*v[4] != "0" && *v[4] != "1" && *v[4] != "2") {
      CliError() << "--budgetart ist 0, 1 oder 2, nicht \"" << *v[4] << "\"\n";
      return kExitBadInput;
    }
    p.budgetart = static_cast<std::uint8_t>((*v[4])[0] - '0');
  }
  if (!ReadAmount("--budget", v[5], p.budget) || !ReadAmount("--steuersatz", v[6], p.steuersatz)) {
    return kExitBadInput;
  }
  if (v[2] && father->index != categories::kRootCategory && p.privat != son.PRIVAT) {
    return Refused(
        "Nur die Kategorien der obersten Ebene können zwischen privat und geschäftlich "
        "wählen; eine Unterkategorie von '" +
        father->name + "' ist, was diese ist. Es wurde nichts geändert.");
  }
  if (const std::string fault = categories::PropertiesFault(p); !fault.empty()) {
    CliError() << fault << " Es wurde nichts geändert.\n";
    return kExitBadInput;
  }
  const categories::CategoryEditor edit = [&p](store::TKatRecord& record) {
    categories::ApplyProperties(p, record);
    return true;
  };
  // A father shown in Tree.Dat gets the window's treatment of its line; one that is not
  // shown has no line to change.
  const int line = manager.model->LineOf(father->index);
  const categories::CategoryStepResult result =
      line >= 0 ? manager.model->NewCategory(line, edit)
                : categories::AddCategory(kat, father->index, p);
  if (!result.stored) return Refused(result.error);
  std::cout << result.index << ';' << result.code << '\n';
  return FinishOutput(true);
}

int RunRename(const CliArgs& args) {
  constexpr std::string_view kNames[] = {"--name"};
  std::vector<std::optional<std::string_view>> v;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, v, positional, 1)) return kExitBadInput;
  if (!v[0]) {
    CliError() << "categories rename verlangt --name TEXT\n";
    return kExitBadInput;
  }
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  const std::optional<categories::TCategoryTreeCheck> tree = ReadTree(*set);
  if (!tree) return kExitBadInput;
  const CategoryRow* row = FindByCode(*tree, positional[0]);
  if (row == nullptr) return kExitBadInput;
  if (row->index == categories::kRootCategory) return Refused(categories::kRootUnchangeableText);
  Manager manager(*set);
  store::TKatTable& kat = set->Database().Kat();
  kat.Acquire();
  store::TKatRecord record;
  const bool read = kat.ReadByKey(row->index, record);
  kat.Release();
  if (!read) return Refused("Die Kategorie " + row->code + " kann nicht gelesen werden.");
  categories::CategoryProperties p = categories::PropertiesOf(record);
  p.name = std::string(*v[0]);
  if (const std::string fault = categories::PropertiesFault(p); !fault.empty()) {
    CliError() << fault << " Es wurde nichts geändert.\n";
    return kExitBadInput;
  }
  const int line = manager.model->LineOf(row->index);
  const categories::CategoryStepResult result =
      line > 0 ? manager.model->ChangeCategory(line,
                                               [&p](store::TKatRecord& r) {
                                                 categories::ApplyProperties(p, r);
                                                 return true;
                                               })
               : categories::ChangeCategory(kat, row->index, p);
  if (!result.stored) return Refused(result.error);
  std::cout << result.index << ';' << result.code << ';' << result.name << '\n';
  return FinishOutput(true);
}

int RunDelete(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> v;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, v, positional, 1)) return kExitBadInput;
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  const std::optional<categories::TCategoryTreeCheck> tree = ReadTree(*set);
  if (!tree) return kExitBadInput;
  const CategoryRow* row = FindByCode(*tree, positional[0]);
  if (row == nullptr) return kExitBadInput;
  Manager manager(*set);
  categories::CategoryDeletionOptions options;
  options.ask = false;  // the call is the confirmation
  categories::CategoryDeletionReport report;
  const int line = manager.model->LineOf(row->index);
  if (line > 0) {
    manager.model->DeleteCategory(line, options, &report);
  } else {
    categories::DeleteCategory({set->Database().Kat(), set->Buch(), set->Accounts()}, row->index,
                               options, &report);
  }
  if (report.result != categories::kCategoryDeleted) return Refused(report.error);
  std::cout << report.bookingsMoved << ';' << report.conditionsMoved << '\n';
  return FinishOutput(true);
}

int RunPrint(const CliArgs& args) {
  constexpr std::string_view kNames[] = {"--pdf", "--expand-all"};
  std::vector<std::optional<std::string_view>> v;
  std::vector<std::string_view> positional;
  // --expand-all takes no value: it is read before the options.
  CliArgs rest;
  bool expandAll = false;
  for (const std::string_view arg : args) {
    if (arg == "--expand-all") {
      expandAll = true;
    } else {
      rest.push_back(arg);
    }
  }
  if (!ReadOptions(rest, kNames, v, positional)) return kExitBadInput;
  if (!v[0] || v[0]->empty()) {
    CliError() << "categories print verlangt --pdf DATEI\n";
    return kExitBadInput;
  }
  const std::filesystem::path pdf = std::string(*v[0]);
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kRead);
  if (!set) return kExitBadInput;
  Manager manager(*set);
  categories::CategoryNodeList& nodes = manager.model->Nodes();
  if (expandAll) {
    for (int i = 0; i < nodes.Count(); ++i) {
      if (!nodes.At(i).Expanded) nodes.Expand(i, manager.model->Source());
    }
  }
  TCliPdfPrinter printer(pdf);
  if (!categories::PrintCategoryDirectory(payments::Printer(), nodes, platform::kNoWindow)) {
    const std::string why = payments::PrintFailureText(payments::Printer().LastFailure(),
                                                       categories::kDirectoryPrintout);
    CliError() << pdf.string() << " kann nicht geschrieben werden"
               << (why.empty() ? "" : " (" + why + ")") << '\n';
    return kExitOutputFailed;
  }
  return kExitDone;
}

int RunCategories(const CliArgs& args) {
  if (args.empty()) {
    CliError() << "categories verlangt list, add, rename, delete oder print\n";
    return kExitBadInput;
  }
  const std::string_view sub = args[0];
  const CliArgs rest(args.begin() + 1, args.end());
  if (sub == "list") return RunList(rest);
  if (sub == "add") return RunAdd(rest);
  if (sub == "rename") return RunRename(rest);
  if (sub == "delete") return RunDelete(rest);
  if (sub == "print") return RunPrint(rest);
  CliError() << "unbekannter Unterbefehl \"" << sub
             << "\" (list, add, rename, delete oder print)\n";
  return kExitBadInput;
}

}  // namespace

const CliCommand kCategoriesCommand{
    "categories", "categories list|add|rename|delete|print ...",
    "Der Kategorienmanager (\"Kategorienverzeichnis\") ohne Fenster, mit denselben Regeln:\n"
    "\n"
    "  categories list\n"
    "      alle Kategorien in der Reihenfolge des Baums (Kürzel ALPHAINDEX).\n"
    "      Spalten (CSV): INDEX, CODE (ALPHAINDEX), NAME, VATER (INDEX der Oberkategorie),\n"
    "      EBENE (1 für die Wurzel)\n"
    "  categories add --parent KÜRZEL --name TEXT [--privat 0|1] [--steuerrelevant 0|1]\n"
    "                 [--budgetart 0|1|2] [--budget BETRAG] [--steuersatz PROZENT]\n"
    "      legt eine Unterkategorie von KÜRZEL an (das nächste freie Kürzel; die übrigen\n"
    "      Angaben erbt sie von der Oberkategorie). Ausgabe: <INDEX>;<Kürzel>\n"
    "  categories rename KÜRZEL --name TEXT\n"
    "      gibt der Kategorie einen neuen Namen. Ausgabe: <INDEX>;<Kürzel>;<Name>\n"
    "  categories delete KÜRZEL\n"
    "      löscht die Kategorie samt Unterkategorien ohne Rückfrage; Buchungen und die\n"
    "      Zins- und Gebührenkategorien der Konten gehen an die Oberkategorie.\n"
    "      Ausgabe: <umgestellte Buchungen>;<umgestellte Kontoangaben>\n"
    "  categories print --pdf DATEI [--expand-all]\n"
    "      druckt das Kategorienverzeichnis, wie es Tree.Dat aufgeklappt hält (mit\n"
    "      --expand-all ganz aufgeklappt), in die PDF-Datei DATEI.\n"
    "\n"
    "Namen: höchstens 64 Zeichen, nicht leer. Die Wurzel und die Kategorien, die neue\n"
    "Konten vorgeben (INDEX 2, 25, 28, 29), werden nicht gelöscht.\n",
    RunCategories};

}  // namespace tools

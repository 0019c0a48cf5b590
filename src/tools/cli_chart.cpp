#include "tools/cli_chart.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chart_evaluation.h"
#include "analysis/chart_kind_info.h"
#include "analysis/chart_params.h"
#include "analysis/chart_print.h"
#include "analysis/selection_checks.h"
#include "base/date_parser.h"
#include "base/number_text.h"
#include "base/stream_registry.h"
#include "payments/printer_context.h"
#include "platform/clock.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_table.h"
#include "tools/cli_chart_png.h"
#include "tools/cli_command.h"
#include "tools/cli_drawing.h"
#include "tools/cli_gui_application.h"

namespace tools {
namespace {

// A wrong call and an input the dialog refuses are bad input; nothing is changed.
constexpr int kExitCheck = kExitBadInput;
constexpr int kExitUnreadable = kExitBadInput;
constexpr int kExitUnwritable = kExitOutputFailed;

int Usage() {
  std::cerr << "Aufruf: kassiopa-cli chart share --category INDEX [--income|--expenses] ...\n"
               "        kassiopa-cli chart compare --category INDEX ... [--columns|--bars] ...\n"
               "        kassiopa-cli chart course (--category INDEX|--account NUMMER) ... ...\n"
               "        weiter: [--from TT.MM.JJJJ] [--to TT.MM.JJJJ] [--values] [--pdf DATEI]\n"
               "                [--png DATEI]\n";
  return kExitCheck;
}

enum class Evaluation { kShare, kCompare, kCourse };

struct Code {
  bool account = false;
  std::int32_t number = 0;
};

struct Options {
  Evaluation evaluation = Evaluation::kShare;
  std::vector<Code> codes;
  bool income = true;
  bool columns = true;
  base::TDate from;
  base::TDate to;
  bool values = false;
  std::filesystem::path pdf;
  std::filesystem::path png;
};

bool ReadNumberOption(std::string_view text, std::int32_t& number) {
  const std::string copy(text);
  char* end = nullptr;
  const long value = std::strtol(copy.c_str(), &end, 10);
  if (copy.empty() || *end != '\0' || value < 0 || value > 2147483647L) {
    std::cerr << "kassiopa-cli: \"" << text << "\" ist keine Nummer\n";
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  if (argc < 1) return std::nullopt;
  Options options;
  const std::string_view kind = argv[0];
  if (kind == "share") {
    options.evaluation = Evaluation::kShare;
  } else if (kind == "compare") {
    options.evaluation = Evaluation::kCompare;
  } else if (kind == "course") {
    options.evaluation = Evaluation::kCourse;
  } else {
    return std::nullopt;
  }
  const base::TDate today = platform::Today();
  options.from = {1, 1, today.year};
  options.to = {31, 12, today.year};
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (option == "--income" || option == "--expenses") {
      options.income = option == "--income";
    } else if (option == "--columns" || option == "--bars") {
      options.columns = option == "--columns";
    } else if (option == "--values") {
      options.values = true;
    } else if (option == "--category" || option == "--account") {
      const auto text = value();
      Code code{option == "--account", 0};
      if (!text || !ReadNumberOption(*text, code.number)) return std::nullopt;
      if (code.account && options.evaluation != Evaluation::kCourse) return std::nullopt;
      options.codes.push_back(code);
    } else if (option == "--from" || option == "--to") {
      const auto text = value();
      if (!text || !ReadDateOption(option, *text, option == "--from" ? options.from : options.to))
        return std::nullopt;
    } else if (option == "--pdf" || option == "--png") {
      const auto text = value();
      if (!text || text->empty()) return std::nullopt;
      (option == "--pdf" ? options.pdf : options.png) = std::string(*text);
    } else {
      std::cerr << "kassiopa-cli: unbekannte Angabe \"" << option << "\"\n";
      return std::nullopt;
    }
  }
  if (!options.values && options.pdf.empty() && options.png.empty()) return std::nullopt;
  return options;
}

int Refuse(const analysis::SelectionError& error) {
  std::cerr << "kassiopa-cli: " << error.caption << ": " << error.text << "\n";
  return kExitCheck;
}

// The content of the chart the dialog would show, or the exit code of a refusal.
struct Made {
  std::optional<analysis::ChartContent> content;
  int exit = 0;
};

Made MakeContent(const Options& options, const analysis::TChartAggregation& sums,
                 store::AccountCollection& accounts) {
  using analysis::TChoiceList;
  switch (options.evaluation) {
    case Evaluation::kShare: {
      std::optional<analysis::ChartCategory> category;
      if (options.codes.size() == 1) category = sums.ReadCategory(options.codes[0].number);
      if (options.codes.size() > 1) return {std::nullopt, Usage()};
      if (!options.codes.empty() && !category) {
        std::cerr << "kassiopa-cli: die Kategorie " << options.codes[0].number
                  << " gibt es nicht\n";
        return {std::nullopt, kExitCheck};
      }
      if (category) {
        if (const auto error = analysis::CheckShareCategory(category->sons))
          return {std::nullopt, Refuse(*error)};
      }
      if (const auto error =
              analysis::CheckShare(category.has_value(), options.from, options.to, 0))
        return {std::nullopt, Refuse(*error)};
      std::optional<analysis::ChartContent> content =
          analysis::ShareContent(sums, options.from, options.to, options.income, category->index);
      if (!content) {
        std::cerr << "kassiopa-cli: " << analysis::kTooFewBookingsText << "\n";
        return {std::nullopt, kExitCheck};
      }
      return {std::move(content), 0};
    }
    case Evaluation::kCompare:
    case Evaluation::kCourse: {
      const bool course = options.evaluation == Evaluation::kCourse;
      TChoiceList list(course ? analysis::kMaxCourseCodes : analysis::kMaxComparisonCategories);
      for (const Code& code : options.codes) {
        if (list.Full()) {
          std::cerr << "kassiopa-cli: höchstens " << (course ? 5 : 10)
                    << " Angaben; die übrigen bleiben unberücksichtigt\n";
          break;
        }
        if (code.account) {
          const store::Account* account = accounts.At(code.number);
          accounts.TakeError();
          if (account == nullptr || account->IsDeleted()) {
            std::cerr << "kassiopa-cli: das Konto " << code.number << " gibt es nicht\n";
            return {std::nullopt, kExitCheck};
          }
          list.Add(analysis::AccountEntryName(account->Name),
                   analysis::kAccountCodeBase + code.number);
        } else {
          const auto category = sums.ReadCategory(code.number);
          if (!category) {
            std::cerr << "kassiopa-cli: die Kategorie " << code.number << " gibt es nicht\n";
            return {std::nullopt, kExitCheck};
          }
          list.Add(category->name, category->index);
        }
      }
      const auto error = course
                             ? analysis::CheckCourse(list.Count(), options.from, options.to, 0)
                             : analysis::CheckComparison(list.Count(), options.from, options.to, 0);
      if (error) return {std::nullopt, Refuse(*error)};
      if (course) return {analysis::CourseContent(sums, options.from, options.to, list.Codes()), 0};
      return {analysis::ComparisonContent(sums, options.from, options.to, list.Codes(),
                                          options.columns, false),
              0};
    }
  }
  return {std::nullopt, kExitCheck};
}

}  // namespace

int RunChart(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return Usage();

  const CliGuiApplication application;

  store::RegisterAccountTypes(base::StreamRegistry());
  store::AccountCollection accounts;
  if (options->evaluation == Evaluation::kCourse && !accounts.LoadAccounts()) {
    bool wantsAccount = false;
    for (const Code& code : options->codes) wantsAccount = wantsAccount || code.account;
    if (wantsAccount) {
      std::cerr << "kassiopa-cli: KONTO.DAT kann nicht gelesen werden\n";
      return kExitUnreadable;
    }
  }
  store::TDatabaseOptions databaseOptions;
  databaseOptions.makeBuchTable =
      [](store::TDbEngine& session) -> std::unique_ptr<store::TDbTable> {
    return std::make_unique<store::TBookingStore>(session);
  };
  store::TStartupReport report;
  std::unique_ptr<store::TDatabase> database = store::TDatabase::Start(databaseOptions, &report);
  if (!database) {
    std::cerr << "kassiopa-cli: die Tabellen können nicht geöffnet werden: " << report.detail
              << "\n";
    return kExitUnreadable;
  }
  const analysis::ChartSources sources{
      &database->Kat(), dynamic_cast<store::TBookingStore*>(&database->Buch()), &accounts};
  const analysis::TChartAggregation sums(sources);
  Made made = MakeContent(*options, sums, accounts);
  if (!made.content) return made.exit;
  const analysis::ChartContent& content = *made.content;
  analysis::TChartPicture picture(content.kind, content.decimals, content.unit);
  picture.SetData(content);

  if (options->values) {
    for (const analysis::ChartItem& item : picture.Items()) {
      std::cout << item.Label << '\t' << base::FormatNumber(item.Value, content.decimals, false)
                << '\n';
    }
  }
  const platform::Size size = analysis::KindInfo(content.kind).initialSize;
  if (!options->png.empty() && !WriteChartPng(picture, size, options->png)) {
    std::cerr << "kassiopa-cli: " << options->png.string() << " kann nicht geschrieben werden\n";
    return kExitUnwritable;
  }
  if (!options->pdf.empty()) {
    const std::filesystem::path pdf = options->pdf;
    const std::unique_ptr<payments::TPrinterSystem> printers =
        CliDrawing().MakePdfPrinters([pdf](const std::filesystem::path&) { return pdf; });
    payments::TPrinterSystem* previous = payments::SetPrinterSystem(printers.get());
    payments::Printer().ChoosePrinter(CliDrawing().PdfPrinter());
    const analysis::ChartPrintResult printed = analysis::PrintChart(
        picture, size, content.caption, payments::Printer(), platform::kNoWindow);
    payments::SetPrinterSystem(previous);
    if (printed != analysis::ChartPrintResult::kPrinted) {
      std::cerr << "kassiopa-cli: " << pdf.string() << " kann nicht geschrieben werden\n";
      return kExitUnwritable;
    }
  }
  return 0;
}

const CliCommand kChartCommand{
    "chart", "chart share|compare|course ...",
    "Rechnet eine grafische Auswertung wie \"Grafische Auswertung...\" auf dem\n"
    "Datenbestand des Datenverzeichnisses (Kategorien nach INDEX, Konten nach Nummer):\n"
    "  chart share   --category INDEX [--income|--expenses]\n"
    "  chart compare --category INDEX ... (bis zu 10) [--columns|--bars]\n"
    "  chart course  (--category INDEX|--account NUMMER) ... (bis zu 5)\n"
    "  dazu [--from TT.MM.JJJJ] [--to TT.MM.JJJJ] (sonst 1. Januar bis 31. Dezember\n"
    "  dieses Jahres) und eine oder mehrere Ausgaben: --values (je Zeile\n"
    "  \"Beschriftung<TAB>Wert\" mit Dezimalkomma), --pdf DATEI, --png DATEI.\n",
    [](const CliArgs& args) { return RunWithArgv(args, RunChart); }};

}  // namespace tools

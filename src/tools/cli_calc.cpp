#include "tools/cli_calc.h"

#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "calculators/asset.h"
#include "calculators/calculate_credit.h"
#include "calculators/calculate_investment.h"
#include "calculators/calculator_checks.h"
#include "platform/clock.h"
#include "platform/field_readers.h"
#include "platform/map_fields.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "tools/cli_csv.h"

namespace tools {

namespace {

// The exit codes of every kassiopa-cli command (cli_command.h): a wrong call and a value
// the field rules refuse are bad input; a result that cannot be written is 3.
constexpr int kExitUsage = 2;
constexpr int kExitRefused = 2;
constexpr int kExitUnwritten = 3;

// The asset's value date has no field in the dialog; the command gives it one.
constexpr int kIdAssetValueDate = 1000;
// --today is read like a date field as well.
constexpr int kIdToday = 1001;

struct Option {
  const char* name;
  int id;
};

const std::vector<Option> kInvestmentOptions = {
    {"anlagebetrag", calculators::kIdInvestmentAmount},
    {"zinssatz", calculators::kIdInvestmentRate},
    {"endbetrag", calculators::kIdInvestmentFinal},
    {"anlagedauer", calculators::kIdInvestmentMonths},
};

const std::vector<Option> kCreditOptions = {
    {"gesamtbetrag", calculators::kIdCreditTotalNeed},
    {"eigenanteil", calculators::kIdCreditOwnShare},
    {"darlehensbetrag", calculators::kIdCreditLoan},
    {"auszahlungsbetrag", calculators::kIdCreditPayout},
    {"auszahlungssatz", calculators::kIdCreditPayoutRate},
    {"disagio", calculators::kIdCreditDisagio},
    {"nominalzinssatz", calculators::kIdCreditNominalRate},
    {"laufzeit", calculators::kIdCreditMonths},
    {"rate", calculators::kIdCreditMonthlyRate},
    {"effektivzins", calculators::kIdCreditEffectiveRate},
};

const std::vector<Option> kAssetOptions = {
    {"aktueller-wert", calculators::kIdAssetCurrentValue},
    {"wertsteigerung", calculators::kIdAssetGrowth},
    {"wertdatum", kIdAssetValueDate},
};

using OptionFields = platform::TMapFields;

// Every box and dialog the step shows goes to standard error, as "caption: text".
class StderrResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    Print(request.caption, request.text);
    return request.buttons == platform::BoxButtons::YesNo ||
                   request.buttons == platform::BoxButtons::YesNoCancel
               ? platform::IDYES
               : platform::IDOK;
  }
  int RunDialog(platform::DialogRequest& request) override {
    Print(request.caption, request.text);
    return platform::IDOK;
  }

private:
  static void Print(const std::string& caption, const std::string& text) {
    std::cerr << (caption.empty() ? "" : caption + ": ") << text << '\n';
  }
};

// A field's text as a CSV value: the fields show amounts with thousands points
// ("2.724,93"), the CSV of kassiopa-cli has none ("2724,93"). Dates (TT.MM.JJJJ) and
// other texts stay as they are.
std::string CsvValue(const std::string& text) {
  static const std::regex kGrouped("-?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]+)?");
  if (!std::regex_match(text, kGrouped)) return text;
  std::string out;
  for (const char c : text) {
    if (c != '.') out += c;
  }
  return out;
}

void PrintCsv(const std::vector<Option>& options, const OptionFields& fields) {
  TCsvLine header;
  TCsvLine values;
  for (const Option& option : options) {
    header.Add(option.name);
    values.Add(CsvValue(fields.FieldText(option.id)));
  }
  std::cout << header.Take() << values.Take();
}

int Usage() {
  std::cerr << "Aufruf: kassiopa-cli calc investment|credit|asset --<feld> <wert> ...\n"
               "  investment: --anlagebetrag --zinssatz --endbetrag --anlagedauer\n"
               "  credit:     --gesamtbetrag --eigenanteil --darlehensbetrag\n"
               "              --auszahlungsbetrag --auszahlungssatz --disagio\n"
               "              --nominalzinssatz --laufzeit --rate --effektivzins\n"
               "  asset:      --aktueller-wert --wertsteigerung --wertdatum [--today TT.MM.JJJJ]\n"
               "Zahlen mit Dezimalkomma.\n";
  return kExitUsage;
}

// The asset's value grown from its value date to today, as the asset dialog does when it
// opens.
bool GrowAsset(OptionFields& fields) {
  base::TDate today = platform::Today();
  if (!fields.FieldText(kIdToday).empty() &&
      !platform::ReadDate(fields, kIdToday, today, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  calculators::Asset asset;
  if (!calculators::ReadOptional(fields, calculators::kIdAssetCurrentValue, asset.CurrentValue, 2,
                                 nullptr) ||
      !calculators::ReadOptional(fields, calculators::kIdAssetGrowth, asset.Growth, 2, nullptr) ||
      !platform::ReadDate(fields, kIdAssetValueDate, asset.ValueDate,
                          base::DateFormat::kDayMonthYear, base::EmptyDate)) {
    return false;
  }
  calculators::GrowAssetValue(asset, today);
  fields.SetFieldText(calculators::kIdAssetCurrentValue,
                      calculators::FieldValueText(asset.CurrentValue, 2));
  return true;
}

}  // namespace

int RunCalc(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string calculator = argv[2];
  const std::vector<Option>* options = calculator == "investment" ? &kInvestmentOptions
                                       : calculator == "credit"   ? &kCreditOptions
                                       : calculator == "asset"    ? &kAssetOptions
                                                                  : nullptr;
  if (options == nullptr) return Usage();

  OptionFields fields;
  for (int i = 3; i < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg.size() < 3 || arg.substr(0, 2) != "--" || i + 1 >= argc) return Usage();
    const std::string_view name = arg.substr(2);
    int id = 0;
    for (const Option& option : *options) {
      if (name == option.name) id = option.id;
    }
    if (calculator == "asset" && name == "today") id = kIdToday;
    if (id == 0) {
      std::cerr << "kassiopa-cli: unbekannte Angabe \"" << arg << "\" für " << calculator << '\n';
      return Usage();
    }
    fields.SetFieldText(id, argv[i + 1]);
  }

  StderrResponder responder;
  platform::ScopedResponder scoped(&responder);
  bool accepted = false;
  if (calculator == "investment") {
    accepted = calculators::CalculateInvestment(fields).fieldsAccepted;
  } else if (calculator == "credit") {
    accepted = calculators::CalculateCredit(fields).fieldsAccepted;
  } else {
    accepted = GrowAsset(fields);
  }
  if (!accepted) return kExitRefused;
  PrintCsv(*options, fields);
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << "kassiopa-cli: die Ausgabe kann nicht geschrieben werden.\n";
  return kExitUnwritten;
}

}  // namespace tools

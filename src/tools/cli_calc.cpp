#include "tools/cli_calc.h"

#include <iostream>
#include <map>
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

namespace tools {

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitRefused = 2;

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

std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void PrintCsv(const std::vector<Option>& options, const OptionFields& fields) {
  std::string header;
  std::string values;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const char* separator = i == 0 ? "" : ",";
    header += separator + std::string(options[i].name);
    values += separator + CsvField(fields.FieldText(options[i].id));
  }
  std::cout << header << '\n' << values << '\n';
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
  return std::cout ? 0 : kExitUsage;
}

}  // namespace tools

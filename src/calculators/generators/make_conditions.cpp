// Writes a delivered conditions database from its readable source (resources/conditions):
//
//   kassiopa_make_conditions investments SOURCE DIRECTORY   -> DIRECTORY/KSAKDATA.DAT
//   kassiopa_make_conditions credits SOURCE DIRECTORY       -> DIRECTORY/KSKKDATA.DAT
//
// Run at build time, so the repository holds no binary data file. The source's comment
// lines say what its columns are.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/number_parser.h"
#include "base/stream_registry.h"
#include "calculators/credit.h"
#include "calculators/credit_formulas.h"
#include "calculators/investment.h"

namespace {

// ReadSource accepts a row only when it has the asked number of columns, so MakeInvestments and
// MakeCredits index row[0] to row[3] or row[4] without a check. The version text stays empty when
// the source has no version line.
struct Source {
  std::string version;
  std::vector<std::vector<std::string>> rows;  // the columns of each offer line
};

// An empty column between two tabs is kept as an empty string, but getline yields nothing after a
// trailing tab: "a\t\tb" gives three columns and "a\tb\t" two. A row whose last column is empty
// therefore counts one short in ReadSource.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> columns;
  std::istringstream in(line);
  std::string column;
  while (std::getline(in, column, '\t')) columns.push_back(column);
  return columns;
}

std::optional<Source> ReadSource(const std::filesystem::path& path, std::size_t columns) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "kassiopa_make_conditions: " << path.string() << " kann nicht gelesen werden\n";
    return std::nullopt;
  }
  Source source;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the number in the error message is the line's position in
    // the source.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitTabs(line);
    // This test can come before the column count because both kinds of source have more than two
    // columns (4 and 5). A later version line replaces an earlier one.
    if (fields.size() == 2 && fields[0] == "version") {
      source.version = fields[1];
    } else if (fields.size() == columns) {
      source.rows.push_back(std::move(fields));
    } else {
      std::cerr << path.string() << ":" << number << ": " << columns
                << " Spalten erwartet, gefunden " << fields.size() << '\n';
      // One malformed line drops the whole source, so no database is built from part of the
      // offers.
      return std::nullopt;
    }
  }
  return source;
}

bool Number(const std::string& text, double& value) {
  const base::NumberParse parsed = base::ParseNumber(text, 2);
  // The value is stored even when parsing failed, so callers must go by the result; both Make
  // functions give up at the first false.
  value = parsed.value;
  if (parsed.error == base::NumberError::kNone) return true;
  std::cerr << "kassiopa_make_conditions: keine Zahl: \"" << text << "\"\n";
  return false;
}

// Fills both collections of `conditions` from `offers`: by name, then by rate (ties by
// name), each with the version text.
template <class Conditions, class Offer, class Rate, class Name>
void Fill(Conditions& conditions, std::vector<Offer> offers, const std::string& version, Rate rate,
          Name name) {
  // Names are compared by bytes, so capitals sort before small letters; offers of the same name
  // keep their order from the source.
  std::stable_sort(offers.begin(), offers.end(),
                   [&](const Offer& a, const Offer& b) { return name(a) < name(b); });
  conditions.ByInstitution().Version = version;
  for (const Offer& offer : offers) {
    // Each collection gets copies of its own, which leaves the vector intact for the second sort.
    conditions.ByInstitution().Insert(std::make_unique<Offer>(offer));
  }
  // Starting from the name order, the stable sort leaves equal rates sorted by name: A 5.00, B
  // 4.50, C 5.00 becomes B, A, C.
  std::stable_sort(offers.begin(), offers.end(),
                   [&](const Offer& a, const Offer& b) { return rate(a) < rate(b); });
  conditions.ByRateAscending().Version = version;
  for (const Offer& offer : offers) {
    conditions.ByRateAscending().Insert(std::make_unique<Offer>(offer));
  }
}

// Answers the exit code of main: 0 written, 2 for a column that is no number, 3 when saving
// failed. The columns are name, amount, rate and months; FinalAmount keeps its empty marker.
int MakeInvestments(const Source& source) {
  std::vector<calculators::InvestmentOffer> offers;
  for (const std::vector<std::string>& row : source.rows) {
    calculators::InvestmentOffer offer;
    offer.Name = row[0];
    if (!Number(row[1], offer.Amount) || !Number(row[2], offer.Rate) ||
        !Number(row[3], offer.Months)) {
      return 2;
    }
    offers.push_back(offer);
  }
  calculators::InvestmentConditions conditions(calculators::kInvestmentConditionsFileName);
  Fill(
      conditions, offers, source.version,
      [](const calculators::Investment& offer) { return offer.Rate; },
      [](const calculators::Investment& offer) { return offer.Name; });
  return conditions.Save() ? 0 : 3;
}

// Same exit codes as MakeInvestments. The source gives five columns; the monthly and effective
// rates are computed here.
int MakeCredits(const Source& source) {
  std::vector<calculators::CreditOffer> offers;
  for (const std::vector<std::string>& row : source.rows) {
    calculators::CreditOffer offer;
    offer.Lender = row[0];
    if (!Number(row[1], offer.LoanAmount) || !Number(row[2], offer.PayoutRate) ||
        !Number(row[3], offer.NominalRate) || !Number(row[4], offer.Months)) {
      return 2;
    }
    // The rates as the calculator derives them, so an offer taken into a credit agrees
    // with a calculation on it; kept with the two decimals the fields show.
    const double monthly =
        calculators::AnnuityRate(offer.NominalRate, offer.LoanAmount, offer.Months);
    // Works on the unrounded monthly rate; rounding it first would carry its error into the
    // effective rate.
    const double effective = calculators::EffectiveRate(
        offer.PayoutRate, calculators::RepaymentRate(monthly, offer.LoanAmount, offer.NominalRate),
        offer.NominalRate, offer.Months);
    offer.MonthlyRate = std::round(monthly * 100.0) / 100.0;
    // Fill sorts by this rounded value, so 7.118 and 7.123 both count as 7.12 and are ordered by
    // lender.
    offer.EffectiveRate = std::round(effective * 100.0) / 100.0;
    offers.push_back(offer);
  }
  calculators::CreditConditions conditions(calculators::kCreditConditionsFileName);
  Fill(
      conditions, offers, source.version,
      [](const calculators::Credit& offer) { return offer.EffectiveRate; },
      [](const calculators::Credit& offer) { return offer.Lender; });
  return conditions.Save() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  // With a wrong argument count kind stays empty and fails the next test, so argv[2] and argv[3]
  // are used only when they exist.
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "investments" && kind != "credits") {
    std::cerr << "Aufruf: kassiopa_make_conditions investments|credits QUELLE VERZEICHNIS\n";
    return 1;
  }
  const std::filesystem::path directory = argv[3];
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // Must come before the Make functions, which name their database by file name alone.
  base::SetDataDirectory(directory);
  calculators::RegisterInvestmentTypes(base::StreamRegistry());
  calculators::RegisterCreditTypes(base::StreamRegistry());

  const std::optional<Source> source = ReadSource(argv[2], kind == "investments" ? 4 : 5);
  if (!source) return 2;
  const int result = kind == "investments" ? MakeInvestments(*source) : MakeCredits(*source);
  // Code 2 has already been explained on the error stream by ReadSource or Number; a failed save
  // is reported here.
  if (result == 3) {
    std::cerr << "kassiopa_make_conditions: die Datei kann nicht geschrieben werden in "
              << directory.string() << '\n';
  }
  return result;
}

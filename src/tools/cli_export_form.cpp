#include "tools/cli_export_form.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "base/number_parser.h"
#include "store/buch_record.h"
#include "tools/cli_command.h"
#include "tools/cli_csv.h"

namespace tools {
namespace {

using F = store::TBuchRecord::Field;

// One exported record, the fields the import needs, as texts of the export. It refers to
// the caller's columns: a copy of a million records' 22 texts each would double what the
// import holds.
struct Exported {
  int line = 0;
  const std::vector<std::string>* columns = nullptr;
  const std::string& Field(F f) const { return (*columns)[static_cast<std::size_t>(f) - 1]; }
};

std::optional<double> Amount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const base::NumberParse parse = base::ParseNumber(text, 2);
  if (parse.error != base::NumberError::kNone) return std::nullopt;
  return parse.value;
}

}  // namespace

std::vector<std::string> ImportColumnNames() {
  return {"KONTO",      "DATUM",    "ART",     "BETRAG", "KATEGORIE",
          "EMPFAENGER", "BUCHTEXT", "PERIODE", "ENDE",   "AKTION"};
}

bool IsExportHeader(const std::vector<std::string>& header) {
  const std::vector<store::TFieldDef>& fields = store::TBuchRecord::Fields();
  if (header.size() != fields.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (header[i] != fields[i].name) return false;
  }
  return true;
}

std::optional<std::vector<ImportRow>> ImportRowsOfExport(
    const std::vector<std::vector<std::string>>& lines, const std::vector<int>& lineNumbers) {
  std::vector<Exported> records;
  records.reserve(lines.size());
  std::map<std::string, std::vector<const Exported*>> parts;  // by FATHERINDEX
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = lineNumbers[i];
    if (lines[i].size() != store::TBuchRecord::Fields().size()) {
      CliError() << "Zeile " << line << ": die Zeile hat " << lines[i].size()
                 << " Spalten, die Kopfzeile " << store::TBuchRecord::Fields().size()
                 << "; es wurde nichts eingelesen\n";
      return std::nullopt;
    }
    records.push_back({line, &lines[i]});
  }
  for (const Exported& r : records) {
    if (!r.Field(F::kFatherindex).empty()) parts[r.Field(F::kFatherindex)].push_back(&r);
  }

  std::vector<ImportRow> rows;
  for (const Exported& r : records) {
    if (!r.Field(F::kFatherindex).empty()) continue;
    const std::string& kind = r.Field(F::kBuchtype);
    const std::string& type = r.Field(F::kBetragtype);
    const std::optional<double> amount = Amount(r.Field(F::kBetrag));
    if (!amount) {
      CliError() << "Zeile " << r.line << ", Spalte BETRAG: \"" << r.Field(F::kBetrag)
                 << "\" ist kein Betrag; es wurde nichts eingelesen\n";
      return std::nullopt;
    }
    // The receiving side of a transfer is made again with its paying side. Only the
    // paying side names its target account; a recipient name may be missing on both.
    if (type == "2" && r.Field(F::kEmpfaenger).empty()) continue;
    std::string art = "Ausgabe";
    std::string value = CsvAmount(std::fabs(*amount));
    std::string category = r.Field(F::kKategorie);
    std::string recipient = r.Field(F::kEmpfname);
    if (kind == "3") {
      art = "Korrektur";
      const std::optional<double> balance = Amount(r.Field(F::kSollhaben));
      value = CsvAmount(r.Field(F::kAusgefuehrt) == "1" && balance ? *balance : *amount);
      category.clear();
      recipient.clear();
    } else if (kind == "4") {
      art = "Geschenkebox";
      category.clear();
      recipient.clear();
    } else if (type == "2") {
      art = "Umbuchung";
      recipient = r.Field(F::kEmpfaenger);
    } else if (type == "1") {
      art = "Einnahme";
    }
    if (kind == "1") {
      category.clear();
      for (const Exported* part : parts[r.Field(F::kIndex)]) {
        const std::optional<double> partAmount = Amount(part->Field(F::kBetrag));
        if (!partAmount) {
          CliError() << "Zeile " << part->line << ", Spalte BETRAG: \"" << part->Field(F::kBetrag)
                     << "\" ist kein Betrag; es wurde nichts "
                     << "eingelesen\n";
          return std::nullopt;
        }
        if (!category.empty()) category += '|';
        category += part->Field(F::kKategorie) + "=" + CsvAmount(std::fabs(*partAmount));
      }
    }
    const bool single = kind == "3" || kind == "4";
    rows.push_back({r.line,
                    {r.Field(F::kKonto), r.Field(F::kDatum), art, value, category, recipient,
                     r.Field(F::kBuchtext), single ? "" : r.Field(F::kPeriode),
                     single ? "" : r.Field(F::kEnde), single ? "" : r.Field(F::kAktion)}});
  }
  return rows;
}

}  // namespace tools

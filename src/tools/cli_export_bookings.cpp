#include "tools/cli_export_bookings.h"

#include <iostream>

#include "base/empty_values.h"
#include "store/booking_range.h"
#include "store/buch_indexes.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

void AddLong(TCsvLine& line, std::int32_t value) {
  if (base::IsEmptyLong(value)) {
    line.AddEmpty();
  } else {
    line.AddNumber(value);
  }
}

void AddShort(TCsvLine& line, std::int16_t value) {
  if (base::IsEmpty(value)) {
    line.AddEmpty();
  } else {
    line.AddNumber(value);
  }
}

int RunExportBookings(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {"--account", "--from", "--to"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  std::optional<std::int32_t> account;
  base::TDate from{1, 1, 1};
  base::TDate to{31, 12, 9999};
  if (values[0]) {
    std::int32_t number = 0;
    if (!ReadAccountOption("--account", *values[0], number)) return kExitBadInput;
    account = number;
  }
  if (values[1] && !ReadDateOption("--from", *values[1], from)) return kExitBadInput;
  if (values[2] && !ReadDateOption("--to", *values[2], to)) return kExitBadInput;

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kRead);
  if (!set) return kExitBadInput;
  store::TRangeCursor view(set->Buch(), account ? 1 : 0, store::buch_index::kAccountByDate);
  if (!view.IsOpen() || view.Status() != store::kDbOk) {
    CliError() << "die Tabelle BUCH kann nicht gelesen werden (Status " << view.Status() << ")\n";
    return kExitBadInput;
  }
  if (account) {
    store::TBuchRecord key;
    key.KONTO = *account;
    view.SetKey(key);
  }

  // Written in blocks: a million lines through the stream one by one cost more than
  // making them.
  std::string out = ExportHeaderLine();
  store::TBuchRecord b;
  for (std::int32_t n = view.First(b); n != 0; n = view.Next(b)) {
    if (b.DATUM < from || to < b.DATUM) continue;
    out += ExportLine(b);
    if (out.size() > (1u << 20)) {
      std::cout << out;
      out.clear();
    }
  }
  std::cout << out;
  std::cout.flush();
  return FinishOutput(false);
}

}  // namespace

std::string ExportHeaderLine() {
  TCsvLine line;
  for (const store::TFieldDef& field : store::TBuchRecord::Fields()) line.Add(field.name);
  return line.Take();
}

std::string ExportLine(const store::TBuchRecord& b) {
  TCsvLine line;
  AddLong(line, b.INDEX);
  line.Add(b.KATNAME);
  line.Add(b.EMPFNAME);
  AddLong(line, b.KONTO);
  line.AddDate(b.DATUM);
  line.Add(b.KATEGORIE);
  AddLong(line, b.KATRECID);
  AddLong(line, b.EMPFAENGER);
  line.AddAmount(b.BETRAG);
  line.AddNumber(b.BETRAGTYPE);
  line.AddAmount(b.SOLLHABEN);
  AddShort(line, b.PERIODE);
  line.AddDate(b.ENDE);
  line.AddNumber(b.AKTION);
  line.AddNumber(b.BUCHTYPE);
  line.AddNumber(b.EMPFTYPE);
  AddLong(line, b.FATHERINDEX);
  line.AddNumber(b.AUSGEFUEHRT);
  line.AddNumber(b.STEUER);
  line.AddNumber(b.TERMIN);
  line.Add(b.BUCHTEXT);
  AddLong(line, b.GEGENUEBER);
  return line.Take();
}

const CliCommand kExportBookingsCommand{
    "export-bookings", "export-bookings [--account N] [--from TT.MM.JJJJ] [--to TT.MM.JJJJ]",
    "Gibt die Buchungen der Tabelle BUCH als CSV aus, nach Konto, Datum und Buchungsnummer\n"
    "geordnet, mit Splitterbuchungen und Gegenbuchungen von Umbuchungen.\n"
    "\n"
    "  --account N        nur die Buchungen des Kontos N (Nummer in KONTO.DAT)\n"
    "  --from TT.MM.JJJJ  nur Buchungen ab diesem Tag\n"
    "  --to TT.MM.JJJJ    nur Buchungen bis zu diesem Tag\n"
    "\n"
    "Spalten (CSV, die Felder der Tabelle BUCH; leere Werte bleiben leer):\n"
    "  INDEX        die Buchungsnummer\n"
    "  KATNAME      der Name der Kategorie\n"
    "  EMPFNAME     der Name des Empfängers\n"
    "  KONTO        die Nummer des Kontos\n"
    "  DATUM        das Buchungsdatum\n"
    "  KATEGORIE    der Schlüssel der Kategorie (ALPHAINDEX)\n"
    "  KATRECID     die Nummer der Kategorie\n"
    "  EMPFAENGER   die Nummer des Empfängers\n"
    "  BETRAG       der Betrag (Ausgaben negativ)\n"
    "  BETRAGTYPE   die Art des Betrags (0 Ausgabe, 1 Einnahme, 2 Umbuchung,\n"
    "               3 Korrektur, 4 Geschenkebox)\n"
    "  SOLLHABEN    der Kontostand nach der Buchung\n"
    "  PERIODE      der Abstand der Wiederholungen in Monaten, 0 einmalig\n"
    "  ENDE         der letzte Tag der Wiederholungen\n"
    "  AKTION       die Ausführung (0 nur buchen, 1 Datex-J, 2 Diskette, 3 Formular)\n"
    "  BUCHTYPE     0 Buchung, 1 gesplittete Buchung, 2 Splitter, 3 Korrektur,\n"
    "               4 Geschenkebox\n"
    "  EMPFTYPE     die Art des Empfängers\n"
    "  FATHERINDEX  bei Splittern die Nummer der gesplitteten Buchung\n"
    "  AUSGEFUEHRT  1 ausgeführt, 0 noch fällig\n"
    "  STEUER       1 steuerlich relevant\n"
    "  TERMIN       1 mit Termin\n"
    "  BUCHTEXT     der Buchungstext\n"
    "  GEGENUEBER   bei Umbuchungen die Nummer der Gegenbuchung\n",
    RunExportBookings};

}  // namespace tools

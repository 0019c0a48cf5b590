#include "tools/cli_import_bookings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/date_parser.h"
#include "base/empty_values.h"
#include "base/number_parser.h"
#include "ledger/bookings/category.h"
#include "ledger/bookings/checks.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/correction_booking.h"
#include "ledger/bookings/form.h"
#include "ledger/bookings/gift_box_booking.h"
#include "ledger/bookings/recipient.h"
#include "ledger/bookings/rewrite.h"
#include "ledger/bookings/storing.h"
#include "platform/clock.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/cli_encoding.h"
#include "tools/cli_export_form.h"
#include "tools/cli_standing_orders.h"
#include "tools/csv_reader.h"

namespace tools {
namespace {

enum Column {
  kKonto,
  kDatum,
  kArt,
  kBetrag,
  kKategorie,
  kEmpfaenger,
  kBuchtext,
  kPeriode,
  kEnde,
  kAktion,
  kColumnCount
};
constexpr std::string_view kColumnNames[kColumnCount] = {
    "KONTO",      "DATUM",    "ART",     "BETRAG", "KATEGORIE",
    "EMPFAENGER", "BUCHTEXT", "PERIODE", "ENDE",   "AKTION"};
constexpr Column kRequired[] = {kKonto, kDatum, kBetrag};

enum class Kind { kExpense, kIncome, kTransfer, kCorrection, kGift };
constexpr std::pair<std::string_view, Kind> kKinds[] = {{"Ausgabe", Kind::kExpense},
                                                        {"Einnahme", Kind::kIncome},
                                                        {"Umbuchung", Kind::kTransfer},
                                                        {"Korrektur", Kind::kCorrection},
                                                        {"Geschenkebox", Kind::kGift}};

// A problem of one line, in the column it belongs to (kColumnCount: the line as a whole).
struct LineError {
  Column column;
  std::string text;
};

class TImporter {
public:
  explicit TImporter(TCliDataSet& set, ledger::BookingContext context)
      : m_set(set), m_context(context) {}

  // The header line: every name known, each once, the required ones present.
  bool ReadHeader(const std::vector<std::string>& names, int line) {
    m_positions.assign(kColumnCount, -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto it = std::find(std::begin(kColumnNames), std::end(kColumnNames), names[i]);
      if (it == std::end(kColumnNames)) {
        CliError() << "Zeile " << line << ": unbekannte Spalte \"" << names[i]
                   << "\" (bekannt: KONTO, DATUM, ART, BETRAG, KATEGORIE, EMPFAENGER, "
                      "BUCHTEXT, PERIODE, ENDE, AKTION)\n";
        return false;
      }
      int& position = m_positions[static_cast<std::size_t>(it - std::begin(kColumnNames))];
      if (position >= 0) {
        CliError() << "Zeile " << line << ": die Spalte " << names[i]
                   << " steht zweimal in der Kopfzeile\n";
        return false;
      }
      position = static_cast<int>(i);
    }
    for (const Column c : kRequired) {
      if (m_positions[c] < 0) {
        CliError() << "Zeile " << line << ": die Spalte " << kColumnNames[c] << " fehlt\n";
        return false;
      }
    }
    m_width = names.size();
    return true;
  }

  std::optional<LineError> Store(const std::vector<std::string>& columns) {
    if (columns.size() != m_width) {
      return LineError{kColumnCount, "die Zeile hat " + std::to_string(columns.size()) +
                                         " Spalten, die Kopfzeile " + std::to_string(m_width)};
    }
    m_columns = &columns;
    Kind kind = Kind::kExpense;
    if (const std::string_view art = Value(kArt); !art.empty()) {
      const auto* it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const auto& k) { return k.first == art; });
      if (it == std::end(kKinds)) {
        return LineError{kArt, "\"" + std::string(art) +
                                   "\" ist keine Buchungsart (Ausgabe, Einnahme, Umbuchung, "
                                   "Korrektur, Geschenkebox)"};
      }
      kind = it->second;
    }
    std::int32_t account = 0;
    if (auto e = ReadAccount(kKonto, account)) return e;
    base::TDate date;
    if (auto e = ReadDate(kDatum, true, date)) return e;
    double amount = 0.0;
    if (auto e = ReadAmount(kBetrag, kind == Kind::kCorrection, amount)) return e;
    const std::string text(Value(kBuchtext));

    if (kind == Kind::kCorrection || kind == Kind::kGift) {
      for (const Column c : {kKategorie, kEmpfaenger, kPeriode, kEnde, kAktion}) {
        if (!Value(c).empty()) {
          return LineError{
              c, "eine " + std::string(kind == Kind::kCorrection ? "Korrektur" : "Geschenkebox") +
                     " hat keine Angabe " + std::string(kColumnNames[c])};
        }
      }
      if (std::fabs(amount) > ledger::kMaxBookingAmount) {
        return LineError{kBetrag, "Positiver Wert kleiner als 1.000.000,00 erwartet!"};
      }
      return Stored(kind == Kind::kCorrection ? StoreCorrection(account, date, amount, text)
                                              : StoreGift(account, date, amount, text));
    }

    ledger::BookingEntry entry;
    entry.Account = account;
    entry.Date = date;
    entry.Amount = amount;
    entry.Text = text;
    entry.Type = kind == Kind::kIncome     ? ledger::AmountType::kIncome
                 : kind == Kind::kTransfer ? ledger::AmountType::kTransfer
                                           : ledger::AmountType::kExpense;
    if (auto e = ReadSmall(kPeriode, 0, 12, entry.Period)) return e;
    if (auto e = ReadDate(kEnde, false, entry.End)) return e;
    std::int16_t action = 0;
    if (auto e = ReadSmall(kAktion, 0, 3, action)) return e;
    entry.Action = static_cast<ledger::Execution>(action);
    if (auto e = CheckChannel(kind, account, action)) return e;
    if (auto e = ReadRecipient(entry)) return e;
    if (kind != Kind::kTransfer) {
      if (auto e = ReadCategories(entry)) return e;
    } else if (!Value(kKategorie).empty()) {
      return LineError{kKategorie, "eine Umbuchung hat keine Kategorie"};
    }
    if (const std::optional<ledger::BookingProblem> problem = ledger::ValidateBookingEntry(entry)) {
      return LineError{ProblemColumn(problem->Text), problem->Text};
    }
    return Stored(ledger::StoreBooking(m_context, entry));
  }

  // As the booking dialog offers them: a channel only for an expense, and only one that
  // the account's options name.
  std::optional<LineError> CheckChannel(Kind kind, std::int32_t account, std::int16_t action) {
    if (action == 0) return std::nullopt;
    static constexpr const char* kNames[] = {"", "Datex-J", "Disketten-Clearing",
                                             "Überweisungsdruck"};
    if (kind != Kind::kExpense) {
      return LineError{kAktion, "nur eine Ausgabe kann über einen Ausführungsweg gehen"};
    }
    const store::Account* a = m_set.Accounts().At(static_cast<int>(account));
    m_set.Accounts().TakeError();
    const bool offered = a != nullptr && (action == 1   ? a->DatexJ
                                          : action == 2 ? a->DiskClearing
                                                        : a->TransferPrint);
    if (!offered) {
      return LineError{kAktion, std::string("das Konto zahlt nicht über ") + kNames[action]};
    }
    return std::nullopt;
  }

  // The INDEX of the booking the last Store wrote.
  std::int32_t LastIndex() const { return m_lastIndex; }

private:
  std::string_view Value(Column c) const {
    const int at = m_positions[c];
    if (at < 0) return {};
    std::string_view v = (*m_columns)[static_cast<std::size_t>(at)];
    // The booking text is stored as written (the dialog keeps its spaces too), so that
    // an export reads back unchanged; the other columns are keys, numbers and dates.
    if (c == kBuchtext) return v;
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }

  static Column ProblemColumn(const std::string& text) {
    if (text == ledger::kTransferNeedsRecipientText || text == ledger::kPaymentNeedsRecipientText)
      return kEmpfaenger;
    if (text == ledger::kNoCategoryText || text == ledger::kSplitSumText) return kKategorie;
    if (text.find("12") != std::string::npos || text.find("Negative") != std::string::npos)
      return kPeriode;
    if (text.find("1.000.000") != std::string::npos) return kBetrag;
    return kDatum;
  }

  std::optional<LineError> Stored(const ledger::StoreResult& result) {
    m_lastIndex = result.Index;
    if (result.Stored) return std::nullopt;
    return LineError{kColumnCount, result.Error};
  }

  // An account by its number in KONTO.DAT or its name in the account list. Names need
  // not differ (the account pages allow two of one name): a name that several accounts
  // carry picks none, and `ambiguous` then says which numbers to choose from.
  std::optional<std::int32_t> FindAccount(std::string_view text, std::string& ambiguous) {
    const std::string copy(text);
    char* end = nullptr;
    const long number = std::strtol(copy.c_str(), &end, 10);
    if (!copy.empty() && *end == '\0') {
      // Checked before narrowing: a number beyond int would wrap onto another account.
      if (number < 0 || number > std::numeric_limits<int>::max()) return std::nullopt;
      const store::Account* a = m_set.Accounts().At(static_cast<int>(number));
      m_set.Accounts().TakeError();
      if (a != nullptr && !a->IsDeleted()) return a->Number;
      return std::nullopt;
    }
    std::vector<std::int32_t> numbers;
    for (const safety::AccountListEntry& entry : m_set.User().UsedAccounts()) {
      if (entry.Name == text) numbers.push_back(entry.Number);
    }
    if (numbers.size() == 1) return numbers.front();
    if (numbers.size() > 1) {
      ambiguous = "den Namen \"" + std::string(text) + "\" tragen mehrere Konten (Nummern ";
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        ambiguous += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
      }
      ambiguous += "); geben Sie die Nummer an";
    }
    return std::nullopt;
  }

  std::optional<LineError> ReadAccount(Column c, std::int32_t& account) {
    const std::string_view text = Value(c);
    if (text.empty()) return LineError{c, "An dieser Stelle muß etwas eingegeben werden!"};
    std::string ambiguous;
    const std::optional<std::int32_t> found = FindAccount(text, ambiguous);
    if (!ambiguous.empty()) return LineError{c, ambiguous};
    if (!found) return LineError{c, "das Konto \"" + std::string(text) + "\" gibt es nicht"};
    account = *found;
    return std::nullopt;
  }

  std::optional<LineError> ReadDate(Column c, bool required, base::TDate& date) {
    const std::string_view text = Value(c);
    if (text.empty()) {
      if (required) return LineError{c, "An dieser Stelle muß etwas eingegeben werden!"};
      date = base::EmptyDate;
      return std::nullopt;
    }
    const base::DateParse parse = base::ParseDate(text, base::DateFormat::kDayMonthYear);
    if (parse.error != base::DateError::kNone) {
      return LineError{c, base::DateErrorText(parse.error, base::DateFormat::kDayMonthYear) +
                              " (\"" + std::string(text) + "\")"};
    }
    date = parse.date;
    return std::nullopt;
  }

  std::optional<LineError> ReadAmount(Column c, bool signAllowed, double& amount) {
    const std::string_view text = Value(c);
    if (text.empty()) return LineError{c, "An dieser Stelle muß etwas eingegeben werden!"};
    const base::NumberParse parse = base::ParseNumber(text, 2);
    if (parse.error != base::NumberError::kNone) {
      return LineError{
          c, base::NumberErrorText(parse.error, 2, true) + " (\"" + std::string(text) + "\")"};
    }
    if (!signAllowed && parse.value < 0) {
      return LineError{c, "Positiver Wert kleiner als 1.000.000,00 erwartet!"};
    }
    amount = parse.value;
    return std::nullopt;
  }

  std::optional<LineError> ReadSmall(Column c, int low, int high, std::int16_t& value) {
    const std::string_view text = Value(c);
    value = 0;
    if (text.empty()) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const long v = std::strtol(copy.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) {
      return LineError{c, "ganze Zahl von " + std::to_string(low) + " bis " + std::to_string(high) +
                              " erwartet (\"" + copy + "\")"};
    }
    value = static_cast<std::int16_t>(v);
    return std::nullopt;
  }

  std::optional<LineError> ReadRecipient(ledger::BookingEntry& entry) {
    const std::string_view text = Value(kEmpfaenger);
    if (text.empty()) return std::nullopt;
    if (entry.Type == ledger::AmountType::kTransfer) {
      std::string ambiguous;
      const std::optional<std::int32_t> target = FindAccount(text, ambiguous);
      if (!ambiguous.empty()) return LineError{kEmpfaenger, ambiguous};
      if (!target || *target == entry.Account) {
        return LineError{kEmpfaenger, "das Zielkonto \"" + std::string(text) +
                                          "\" gibt es nicht oder es ist das eigene Konto"};
      }
      entry.To.Id = *target;
      entry.To.Kind = ledger::kRecipientAccount;
      entry.To.Name = m_set.AccountName(*target);
      return std::nullopt;
    }
    entry.To = ledger::ResolveTypedRecipient(m_context.Adr, &m_set.Accounts(), entry.Type, text,
                                             entry.Account);
    return std::nullopt;
  }

  std::optional<ledger::CategoryRef> Category(std::string_view typed) {
    const std::string key(typed);
    const auto it = m_categories.find(key);
    if (it != m_categories.end()) return it->second;
    std::optional<ledger::CategoryRef> found = ledger::FindCategory(*m_context.Kat, typed);
    m_categories.emplace(key, found);
    return found;
  }

  // One category, or a split "CODE=BETRAG|CODE=BETRAG".
  std::optional<LineError> ReadCategories(ledger::BookingEntry& entry) {
    const std::string_view text = Value(kKategorie);
    if (text.empty()) return std::nullopt;  // ValidateBookingEntry names it
    if (text.find('=') == std::string_view::npos) {
      const std::optional<ledger::CategoryRef> category = Category(text);
      if (!category) {
        return LineError{kKategorie, "die Kategorie \"" + std::string(text) + "\" gibt es nicht"};
      }
      entry.Splits.push_back({*category, entry.Amount, base::EmptyLong});
      return std::nullopt;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t bar = rest.find('|');
      const std::string_view part = rest.substr(0, bar);
      rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
      const std::size_t eq = part.find('=');
      if (eq == std::string_view::npos) {
        return LineError{kKategorie,
                         "\"" + std::string(part) + "\" ist kein Splitter KATEGORIE=BETRAG"};
      }
      const std::optional<ledger::CategoryRef> category = Category(part.substr(0, eq));
      if (!category) {
        return LineError{kKategorie,
                         "die Kategorie \"" + std::string(part.substr(0, eq)) + "\" gibt es nicht"};
      }
      const base::NumberParse amount = base::ParseNumber(part.substr(eq + 1), 2);
      if (amount.error != base::NumberError::kNone || amount.value <= 0 ||
          part.substr(eq + 1).empty()) {
        return LineError{kKategorie, "\"" + std::string(part.substr(eq + 1)) +
                                         "\" ist kein positiver Betrag eines Splitters"};
      }
      entry.Splits.push_back({*category, amount.value, base::EmptyLong});
    }
    return std::nullopt;
  }

  ledger::StoreResult StoreCorrection(std::int32_t account, base::TDate date, double balance,
                                      const std::string& text) {
    ledger::CorrectionEntry entry;
    entry.Account = account;
    entry.Balance = std::fabs(balance);
    entry.Debit = balance < 0;
    entry.Date = date;
    entry.Text = text;
    return ledger::StoreCorrection(m_context, entry);
  }

  ledger::StoreResult StoreGift(std::int32_t account, base::TDate date, double amount,
                                const std::string& text) {
    ledger::GiftBoxEntry entry;
    entry.Account = account;
    entry.Amount = amount;
    entry.Date = date;
    entry.Text = text;
    return ledger::StoreGiftBox(m_context, entry);
  }

  TCliDataSet& m_set;
  ledger::BookingContext m_context;
  std::vector<int> m_positions;
  std::size_t m_width = 0;
  const std::vector<std::string>* m_columns = nullptr;
  std::map<std::string, std::optional<ledger::CategoryRef>> m_categories;
  std::int32_t m_lastIndex = 0;
};

// Stores one line; false after the German message naming line and column.
bool StoreLine(TImporter& importer, int number, const std::vector<std::string>& columns) {
  const std::optional<LineError> error = importer.Store(columns);
  if (!error) return true;
  CliError() << "Zeile " << number;
  if (error->column != kColumnCount) std::cerr << ", Spalte " << kColumnNames[error->column];
  std::cerr << ": " << WithConsequence(error->text, "es wurde nichts eingelesen") << '\n';
  return false;
}

int RunImportBookings(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {kEncodingOption};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional, 1)) return kExitBadInput;
  const std::optional<TextEncoding> encoding = ReadEncodingOption(values[0]);
  if (!encoding) return kExitBadInput;
  const std::string file(positional[0]);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    CliError() << file << " kann nicht gelesen werden\n";
    return kExitBadInput;
  }
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  std::optional<ledger::BookingContext> context = ledger::MakeBookingContext(
      set->Database(), set->Agenda(), &set->Accounts(), platform::Today());
  if (!context) return kExitBadInput;
  TImporter importer(*set, *context);

  // The whole file is one step: every line's store joins it, and a line that fails ends
  // the batch without Commit, which rolls back the tables. TRANS.DAT is saved once, at
  // the batch's commit, not for every line.
  ledger::TBookingBatch batch(*context);
  int stored = 0;
  bool headerRead = false;
  bool exportForm = false;
  // The export's records with their lines: they are read whole first, since a split's
  // parts follow their booking and a transfer's receiving side is made with its paying
  // side.
  std::vector<std::vector<std::string>> records;
  std::vector<int> lines;
  // A quoted value may hold line breaks (the export writes them so): a record goes on
  // over the following lines until its quote is closed. Messages name its first line.
  TCsvReader reader(in, *encoding);
  CsvRecord record;
  while (reader.Next(record)) {
    if (!headerRead) {
      headerRead = true;
      exportForm = IsExportHeader(record.columns);
      if (!importer.ReadHeader(exportForm ? ImportColumnNames() : record.columns, record.line)) {
        return kExitBadInput;
      }
    } else if (exportForm) {
      records.push_back(std::move(record.columns));
      lines.push_back(record.line);
    } else {
      if (!StoreLine(importer, record.line, record.columns)) return kExitBadInput;
      ++stored;
    }
  }
  if (!reader.Error().empty()) {
    CliError() << reader.Error() << "; es wurde nichts eingelesen\n";
    return kExitBadInput;
  }
  if (!headerRead) {
    CliError() << file << " ist leer: die Kopfzeile fehlt\n";
    return kExitBadInput;
  }
  if (exportForm) {
    std::optional<std::vector<ImportRow>> rows = ImportRowsOfExport(records, lines);
    if (!rows) return kExitBadInput;
    // The rows hold what is read from now on; the records' 22 texts each would stay
    // beside the table's rows for the rest of the import.
    std::vector<std::vector<std::string>>().swap(records);
    std::vector<store::TBuchRecord> orders;
    for (const ImportRow& row : *rows) {
      if (!StoreLine(importer, row.line, row.columns)) return kExitBadInput;
      ++stored;
      if (!row.columns[kPeriode].empty() && row.columns[kPeriode] != "0") {
        orders.emplace_back();
        set->Buch().ReadByKey(importer.LastIndex(), orders.back());
      }
    }
    // The repetitions the runs made are in the file: the orders go on after them.
    if (!ContinueStandingOrders(*set, orders, platform::Today())) {
      CliError() << "TRANS.DAT kann nicht geschrieben werden; es wurde nichts eingelesen\n";
      return kExitBadInput;
    }
  }
  const int committed = store::TDataSetTransaction::CommittedSteps();
  const int uncertain = store::TDataSetTransaction::UncertainSteps();
  if (!batch.Commit()) {
    const bool stored = committed != store::TDataSetTransaction::CommittedSteps() ||
                        uncertain != store::TDataSetTransaction::UncertainSteps();
    CliError() << StepFailure(batch.ErrorText(), stored, "es wurde nichts eingelesen") << '\n';
    return kExitBadInput;
  }
  std::cerr << "kassiopa-cli: " << stored << " Buchungen eingelesen\n";
  return kExitDone;
}

}  // namespace

const CliCommand kImportBookingsCommand{
    "import-bookings", "import-bookings [--encoding utf-8|cp1252] DATEI.csv",
    "Liest Buchungen aus einer CSV-Datei ein, eine Buchung je Zeile, mit denselben\n"
    "Prüfungen und Meldungen wie der Buchungsdialog; Buchungen bis heute ohne\n"
    "Ausführungsweg werden ausgeführt, Wiederholungen und Fälligkeiten geplant. Die\n"
    "ganze Datei ist ein Schritt: scheitert eine Zeile, wird nichts eingelesen, und die\n"
    "Meldung nennt Zeile und Spalte.\n"
    "\n"
    "Die Datei ist UTF-8; ungültiges UTF-8 und Nullzeichen werden mit Zeile und Spalte\n"
    "abgewiesen. --encoding cp1252 liest eine Datei in Windows-1252 (Code Page 1252) und\n"
    "wandelt sie nach UTF-8.\n"
    "\n"
    "Die erste Zeile nennt die Spalten (in beliebiger Reihenfolge; unbekannte Spalten\n"
    "werden abgewiesen, fehlende wahlfreie nehmen die Vorgaben des Dialogs):\n"
    "  KONTO       das Konto: seine Nummer in KONTO.DAT (wie balances sie ausgibt) oder\n"
    "              sein Name in der Kontenliste (Pflicht; tragen mehrere Konten den\n"
    "              Namen, wird er abgewiesen: dann die Nummer)\n"
    "  DATUM       das Buchungsdatum TT.MM.JJJJ (Pflicht)\n"
    "  ART         Ausgabe (Vorgabe), Einnahme, Umbuchung, Korrektur, Geschenkebox\n"
    "  BETRAG      positiv, Dezimalkomma, Tausenderpunkte erlaubt (Pflicht); bei\n"
    "              Korrektur der Kontostand, der gelten soll, auch negativ\n"
    "  KATEGORIE   der Schlüssel (ALPHAINDEX) oder der Name der Kategorie; gesplittet\n"
    "              als SCHLÜSSEL=BETRAG|SCHLÜSSEL=BETRAG\n"
    "  EMPFAENGER  bei Umbuchung das Zielkonto (Nummer oder Name, wie bei KONTO),\n"
    "              sonst der Kurzname eines Empfängers (ein neuer wird in ADR angelegt)\n"
    "  BUCHTEXT    der Buchungstext\n"
    "  PERIODE     die Wiederholung in Monaten, 0 bis 12 (Vorgabe 0: einmalig)\n"
    "  ENDE        der letzte Tag der Wiederholungen TT.MM.JJJJ\n"
    "  AKTION      0 manuell (Vorgabe), 1 via BTX, 2 via Disketten-Clearing,\n"
    "              3 via Überweisungsdruck\n"
    "\n"
    "Eine Datei von export-bookings (Kopfzeile mit den 22 Feldern von BUCH) wird ebenso\n"
    "gelesen: jede Buchung, wie sie eingegeben wurde (Splitter und Gegenbuchungen\n"
    "entstehen mit ihr neu, eine Korrektur setzt wieder ihren Kontostand), und\n"
    "Daueraufträge laufen nach ihrer letzten mitgelesenen Wiederholung weiter.\n",
    RunImportBookings};

}  // namespace tools

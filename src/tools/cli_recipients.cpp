#include "tools/cli_recipients.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "payments/bic_directory.h"
#include "payments/iban.h"
#include "payments/iban_entry.h"
#include "platform/field_access.h"
#include "platform/map_fields.h"
#include "recipients/recipient_entry_check.h"
#include "recipients/recipient_list.h"
#include "recipients/recipient_sources.h"
#include "recipients/recipient_store.h"
#include "store/data_set_transaction.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/json.h"

namespace tools {
namespace {

// The JSON members and the fields of the entry dialog "ADRESSEINGABE" they fill.
struct Member {
  const char* name;
  int id;
};
constexpr Member kMembers[] = {
    {"Kurzname", recipients::kIdEntryShortName},
    {"Bank", recipients::kIdEntryBank},
    {"BLZ", recipients::kIdEntryBankCode},
    {"Kontonummer", recipients::kIdEntryAccountNumber},
    {"Name", recipients::kIdEntryName},
    {"Strasse", recipients::kIdEntryStreet},
    {"Ort", recipients::kIdEntryCity},
    {"Telefon", recipients::kIdEntryPhone},
    {"Info", recipients::kIdEntryInfo},
    {"IBAN", recipients::kIdEntryIban},
    {"BIC", recipients::kIdEntryBic},
};

using JsonFields = platform::TMapFields;

// Fills `fields` from one recipient; false with a German message naming the member.
bool FillFields(const Json& json, const std::string& where, JsonFields& fields) {
  if (!json.IsObject()) {
    CliError() << where << ": ein Objekt mit den Feldern des Empfängers erwartet\n";
    return false;
  }
  for (const auto& [name, value] : json.AsObject()) {
    const Member* member = nullptr;
    for (const Member& m : kMembers) {
      if (name == m.name) member = &m;
    }
    if (member == nullptr) {
      CliError() << where << ": unbekanntes Feld \"" << name
                 << "\" (bekannt: Kurzname, Bank, BLZ, Kontonummer, Name, Strasse, Ort, "
                    "Telefon, Info, IBAN, BIC)\n";
      return false;
    }
    if (value.IsString()) {
      fields.SetFieldText(member->id, value.AsString());
    } else if (value.IsNumber() && (member->id == recipients::kIdEntryBankCode ||
                                    member->id == recipients::kIdEntryAccountNumber)) {
      fields.SetFieldText(member->id, base::FormatNumber(value.AsNumber(), 0, false));
    } else if (!value.IsNull()) {
      CliError() << where << ": " << name << " muß ein Text sein\n";
      return false;
    }
  }
  return true;
}

int RunAddRecipient(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional, 1)) return kExitBadInput;
  const std::string file(positional[0]);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    CliError() << file << " kann nicht gelesen werden\n";
    return kExitBadInput;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<Json> json = ParseJson(text, error);
  if (!json) {
    CliError() << file << ": " << error << '\n';
    return kExitBadInput;
  }
  std::vector<const Json*> items;
  if (json->IsArray()) {
    for (const Json& item : json->AsArray()) items.push_back(&item);
  } else {
    items.push_back(&*json);
  }

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  recipients::ScopedRecipientSources sources(recipients::RecipientSources{
      &set->Database().Adr(), &set->Database().Blz(), &set->Accounts()});

  // Every recipient passes the dialog's checks first (a question of the check method or
  // of an incomplete bank connection is answered "Nein"); only then are all stored, in
  // one step: a list goes in whole or not at all.
  std::vector<recipients::RecipientEntry> entries;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string where =
        items.size() == 1 ? file : file + ", Empfänger " + std::to_string(i + 1);
    JsonFields fields;
    if (!FillFields(*items[i], where, fields)) return kExitBadInput;
    recipients::RecipientEntry entry;
    payments::ForeignConnection foreign;
    if (!payments::TakeIbanField(fields,
                                 {recipients::kIdEntryIban, recipients::kIdEntryBankCode,
                                  recipients::kIdEntryAccountNumber, recipients::kIdEntryBic},
                                 foreign) ||
        !recipients::ReadRecipientEntry(fields, entry, !foreign.iban.empty())) {
      CliError() << where << ": der Empfänger wird nicht übernommen; es wurde nichts gespeichert\n";
      return kExitBadInput;
    }
    entry.Iban = foreign.iban;
    entry.Bic = foreign.bic;
    entries.push_back(entry);
  }
  store::TDataSetTransaction step(set->Database().Session());
  for (recipients::RecipientEntry& entry : entries) {
    entry.Key = recipients::StoreNewRecipient(entry);
    if (entry.Key == 0) return kExitBadInput;  // said on standard error; rolled back
  }
  if (!step.Commit()) {
    CliError() << step.ErrorText() << '\n';
    return kExitBadInput;
  }
  std::string out;
  for (const recipients::RecipientEntry& entry : entries) {
    out += entry.ShortName + ";" + entry.Name + "\n";
  }
  std::cout << out;
  return FinishOutput(true);
}

int RunRecipients(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional)) return kExitBadInput;
  // The recipients are in ADR, BLZ and KONTO.DAT: BUCH stays unread.
  std::unique_ptr<TCliDataSet> set =
      TCliDataSet::Open(TCliDataSet::Access::kRead, TCliDataSet::DamagedAgenda::kRefuse,
                        TCliDataSet::Bookings::kOnDemand);
  if (!set) return kExitBadInput;
  recipients::ScopedRecipientSources sources(recipients::RecipientSources{
      &set->Database().Adr(), &set->Database().Blz(), &set->Accounts()});
  recipients::TRecipientList list;
  list.Fill(recipients::RecipientContent::kRecipients, false);
  std::string out = "KURZNAME;NAME;BANK;BLZ;KONTONUMMER;STRASSE;ORT;TELEFON;INFO;IBAN;BIC\n";
  TCsvLine line;
  for (const recipients::RecipientLine& l : list.Lines()) {
    std::optional<recipients::RecipientEntry> entry = recipients::ReadRecipient(l.key);
    if (!entry) {
      CliError() << "der Empfänger " << l.key << " kann nicht gelesen werden\n";
      return kExitBadInput;
    }
    recipients::ReadForeignBankConnection(*entry);
    // The German IBAN follows from bank code and account number, its BIC from the bank
    // directory; a foreign one is the IBAN.DAT entry.
    const std::optional<std::string> german =
        payments::GermanIban(entry->BankCode, entry->AccountNumber);
    const std::string iban = german ? *german : entry->Iban;
    const std::string bic = german ? payments::InstalledBicOf(entry->BankCode) : entry->Bic;
    for (const std::string& column :
         {entry->ShortName, entry->Name, entry->BankName,
          recipients::WholeNumberText(entry->BankCode),
          recipients::WholeNumberText(entry->AccountNumber), entry->Street, entry->City,
          entry->Phone, entry->Info, iban, bic}) {
      line.Add(column);
    }
    out += line.Take();
  }
  std::cout << out;
  return FinishOutput(false);
}

}  // namespace

const CliCommand kAddRecipientCommand{
    "add-recipient", "add-recipient DATEI.json",
    "Nimmt Empfänger in die Empfängerliste auf wie der Dialog \"Neuen Empfänger\n"
    "eingeben...\": DATEI.json enthält einen Empfänger oder eine Liste davon, jeder ein\n"
    "Objekt mit den Feldern des Dialogs. Es gelten die Prüfungen des Dialogs; Fragen\n"
    "(Prüfziffer der Bank, unvollständige Bankverbindung) werden mit \"Nein\" beantwortet.\n"
    "Besteht ein Empfänger die Prüfung nicht, wird keiner gespeichert.\n"
    "\n"
    "Felder (Texte; BLZ und Kontonummer auch als Zahl):\n"
    "  Kurzname (Pflicht), Bank, BLZ, Kontonummer, Name, Strasse, Ort, Telefon, Info,\n"
    "  IBAN, BIC (eine deutsche IBAN gibt BLZ und Kontonummer, eine ausländische wird\n"
    "  mit ihrem BIC in IBAN.DAT gespeichert)\n"
    "\n"
    "Ausgabe: eine Zeile <Kurzname>;<Name> je gespeicherten Empfänger.\n",
    RunAddRecipient};

const CliCommand kRecipientsCommand{
    "recipients", "recipients",
    "Gibt die Empfängerliste in der Reihenfolge der Liste aus.\n"
    "\n"
    "Spalten (CSV): KURZNAME, NAME, BANK, BLZ, KONTONUMMER, STRASSE, ORT, TELEFON, INFO,\n"
    "IBAN, BIC (die deutsche IBAN aus BLZ und Kontonummer mit dem BIC des Bankverzeichnisses,\n"
    "sonst die ausländische aus IBAN.DAT)\n",
    RunRecipients};

}  // namespace tools

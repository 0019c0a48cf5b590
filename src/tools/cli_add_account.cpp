#include "tools/cli_add_account.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/object_stream.h"
#include "ledger/accounts/constraints.h"
#include "ledger/accounts/fee_page.h"
#include "ledger/accounts/field_view.h"
#include "ledger/accounts/general_page.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/interest_page.h"
#include "ledger/accounts/store.h"
#include "platform/clock.h"
#include "safety/user_file.h"
#include "store/data_set_transaction.h"
#include "tools/cli_data_set.h"
#include "tools/cli_encoding.h"
#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {
namespace {

// The members that are no field of the record as the pages fill it: the number comes
// from the collection, and the password is typed in clear (the pages store its digest).
constexpr std::string_view kNumberMember = "Number";
constexpr std::string_view kPasswordMember = "Password";

// True when a text in `value` (or in its members and elements) holds a NUL, which the
// JSON form can spell (\u0000) but no text of the account can hold.
bool HoldsNul(const Json& value) {
  if (value.IsString()) return value.AsString().find('\0') != std::string::npos;
  if (value.IsArray()) return std::ranges::any_of(value.AsArray(), HoldsNul);
  if (value.IsObject()) {
    return std::ranges::any_of(value.AsObject(),
                               [](const Json::Member& m) { return HoldsNul(m.second); });
  }
  return false;
}

// The account `given` describes: NewAccount(Kind) in the JSON form of KONTO.DAT, the
// given members put over it, read back through the same layout, so every member is
// checked as `write KONTO.DAT` checks it. nullopt after a German message.
std::optional<store::Account> AccountFromJson(const Json& given, std::string& password,
                                              const std::string& where) {
  if (!given.IsObject()) {
    CliError() << where << ": ein Konto ist ein JSON-Objekt\n";
    return std::nullopt;
  }
  store::AccountKind kind = store::AccountKind::Cash;
  if (const Json* k = given.Find("Kind"); k != nullptr && !k->IsNull()) {
    if (!k->IsNumber() || k->AsNumber() < 0 || k->AsNumber() > 4 ||
        k->AsNumber() != static_cast<int>(k->AsNumber())) {
      CliError() << where
                 << ": Kind ist 0 (Bargeld), 1 (Geheim), 2 (Giro), 3 (Festgeld) oder "
                    "4 (Sparkonto)\n";
      return std::nullopt;
    }
    kind = static_cast<store::AccountKind>(static_cast<int>(k->AsNumber()));
  }
  const CliKind* konto = FindCliKind(store::AccountCollection::kFileName);
  store::AccountCollection collection;
  collection.AddAccount(store::NewAccount(kind));
  base::TMemoryWriter writer;
  writer.WriteObject(&collection);
  std::string error;
  std::optional<Json> file = konto->dump(writer.TakeBytes(), error);
  if (!file) {
    CliError() << where << ": " << error << '\n';
    return std::nullopt;
  }
  Json* items = nullptr;
  for (auto& [name, value] : file->AsObject()) {
    if (name == "Items") items = &value;
  }
  Json& item = items->AsArray().at(0);
  for (const auto& [name, value] : given.AsObject()) {
    if (HoldsNul(value)) {
      CliError() << where << ": das Feld \"" << name
                 << "\" enthält ein Nullzeichen (\\u0000), das in keinem Text erlaubt ist\n";
      return std::nullopt;
    }
    if (name == kPasswordMember) {
      if (!value.IsNull() && !value.IsString()) {
        CliError() << where << ": Password ist ein Text\n";
        return std::nullopt;
      }
      password = value.IsString() ? value.AsString() : std::string();
      continue;
    }
    if (name == kNumberMember) continue;
    if (name == "Type" || item.Find(name) == nullptr) {
      CliError() << where << ": unbekanntes Feld \"" << name << "\"\n";
      return std::nullopt;
    }
    item.Set(name, value);
  }
  const std::optional<std::vector<std::uint8_t>> bytes = konto->write(*file, error);
  if (!bytes) {
    CliError() << where << ": " << error << '\n';
    return std::nullopt;
  }
  base::TMemoryReader reader(*bytes);
  std::unique_ptr<store::AccountCollection> read = reader.ReadObjectAs<store::AccountCollection>();
  if (!read || read->At(0) == nullptr) {
    CliError() << where << ": das Konto kann nicht gelesen werden\n";
    return std::nullopt;
  }
  return *read->At(0);
}

// The member of the JSON form behind the field a failed close check focused.
std::string MemberOfField(int page, int id) {
  namespace g = ledger::general_id;
  namespace z = ledger::interest_id;
  namespace f = ledger::fee_id;
  if (page == 0) {
    switch (id) {
      case g::kName:
        return "Name";
      case g::kAccountNo:
        return "AccountNo";
      case g::kBankCode:
        return "BankCode";
      case g::kBankName:
        return "BankName";
      case g::kAfterDate:
        return "AvailDate";
      case g::kRepeatDate:
        return "AvailDate";
      case g::kRepeatDays:
        return "AvailMonths";
      case g::kBalance:
        return "OpeningBalance";
      case g::kPassword:
        return "Password";
      default:
        return "";
    }
  }
  if (page == 1) {
    if (id >= z::kAmountZero - 2 && id <= z::kAmountZero + 3) return "Tiers (Amount)";
    if (id >= z::kRateZero - 2 && id <= z::kRateZero + 3) return "Tiers (Rate)";
    if (id == z::kDay) return "InterestDay";
    if (id == z::kDebitCategory) return "DebitInterestCode";
    if (id == z::kCreditCategory) return "CreditInterestCode";
    return "";
  }
  switch (id) {
    case f::kDay:
      return "FeeDay";
    case f::kCategory:
      return "FeeCode";
    case f::kBaseFee:
      return "BaseFee";
    case f::kFeePerBooking:
      return "FeePerBooking";
    case f::kFreeBookings:
      return "FreeBookings";
    default:
      return "";
  }
}

// The pages as "ok" runs them: each page shows the record, then its close check reads it
// back. A check that fails has shown its message (on standard error); the answer is then
// the member behind the field it focused ("?" when it names none), else "".
std::optional<std::string> PassPages(store::Account& account, const std::string& password,
                                     bool balanceGiven, TCliDataSet& set) {
  const auto refused = [](int page, const ledger::TAccountFieldView& view) {
    const std::string member = MemberOfField(page, view.Focused());
    return std::optional<std::string>(member.empty() ? "?" : member);
  };
  ledger::TAccountFieldView general;
  ledger::TAccountGeneralPage generalPage(account, set.Accounts());
  generalPage.Setup(general);
  if (balanceGiven) {
    general.SetFieldText(ledger::general_id::kBalance,
                         base::FormatNumber(account.OpeningBalance, 2, false));
  }
  general.SetFieldText(ledger::general_id::kPassword, password);
  if (!generalPage.Close(general)) return refused(0, general);
  if (!generalPage.HasNextPage()) return std::nullopt;
  ledger::TAccountFieldView interest;
  ledger::TAccountInterestPage interestPage(account, set.Database().Kat());
  interestPage.Setup(interest);
  if (!interestPage.Close(interest)) return refused(1, interest);
  if (!interestPage.HasNextPage()) return std::nullopt;
  ledger::TAccountFieldView fee;
  ledger::TAccountFeePage feePage(account, set.Database().Kat());
  feePage.Setup(fee);
  if (!feePage.Close(fee)) return refused(2, fee);
  return std::nullopt;
}

int RunAddAccount(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {kEncodingOption};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional, 1)) return kExitBadInput;
  const std::optional<TextEncoding> encoding = ReadEncodingOption(values[0]);
  if (!encoding) return kExitBadInput;
  const std::string file(positional[0]);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    CliError() << file << " kann nicht gelesen werden\n";
    return kExitBadInput;
  }
  // The JSON reader refuses malformed UTF-8 with line and column; code page 1252 gives
  // well-formed UTF-8 for every byte.
  const std::string utf8 =
      *encoding == TextEncoding::kCp1252 ? base::Cp1252ToUtf8(text.str()) : text.str();
  std::string error;
  const std::optional<Json> json = ParseJson(utf8, error);
  if (!json) {
    CliError() << file << " ist kein gültiges JSON: " << error;
    if (error.starts_with("ungültiges UTF-8")) {
      std::cerr << "; eine Datei in Windows-1252 liest --encoding cp1252";
    }
    std::cerr << '\n';
    return kExitBadInput;
  }
  const Json::Array list = json->IsArray() ? json->AsArray() : Json::Array{*json};

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  ledger::TAccountData data{
      set->Accounts(),
      set->Agenda(),
      set->Buch(),
      set->Database().Frist(),
      platform::Today(),
      &set->User(),
      [&set] { return safety::SaveUserFile(set->User()) == base::StreamStatus::kOk; }};
  // All accounts of the file are one step: a refused one stores none of them.
  store::TDataSetTransaction step(set->Database().Session());
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = list.size() > 1 ? "Konto " + std::to_string(i + 1) : "Konto";
    std::string password;
    std::optional<store::Account> account = AccountFromJson(list[i], password, where);
    if (!account) return kExitBadInput;
    // Before the pages: they would quietly put an unknown availability back to "sofort".
    if (const std::optional<ledger::ControlledFieldError> error =
            ledger::CheckControlledFields(*account)) {
      CliError() << where << " \"" << account->Name << "\" wurde abgewiesen (Feld " << error->member
                 << "): " << error->text << " Es wurde nichts angelegt.\n";
      return kExitBadInput;
    }
    const Json* balance = list[i].IsObject() ? list[i].Find("OpeningBalance") : nullptr;
    if (const std::optional<std::string> field =
            PassPages(*account, password, balance != nullptr && !balance->IsNull(), *set)) {
      CliError() << where << " \"" << account->Name << "\" wurde abgewiesen (Feld " << *field
                 << "); es wurde nichts angelegt\n";
      return kExitBadInput;
    }
    const ledger::AccountStoreReport report = ledger::StoreNewAccount(data, *account);
    if (!report.ok()) {
      CliError() << WithConsequence(report.errorText, "es wurde nichts angelegt") << '\n';
      return kExitBadInput;
    }
    out += std::to_string(report.number) + ";" + account->Name + "\n";
  }
  if (!step.Commit()) {
    CliError() << StepFailure(step, "es wurde nichts angelegt") << '\n';
    return kExitBadInput;
  }
  std::cout << out;
  std::cout.flush();
  return kExitDone;
}

}  // namespace

const CliCommand kAddAccountCommand{
    "add-account", "add-account [--encoding utf-8|cp1252] DATEI.json",
    "Legt ein Konto an (oder eine JSON-Liste von Konten), wie \"ok\" der Kontenseiten:\n"
    "dieselben Prüfungen und Meldungen, KONTO.DAT, die Kontenliste der Benutzerdatei, die\n"
    "Zins- und Gebührentermine, die Bank bei den Freistellungsaufträgen und der\n"
    "Anfangsbestand als Korrekturbuchung. Alle Konten der Datei sind ein Schritt: wird\n"
    "eines abgewiesen, wird keines angelegt.\n"
    "\n"
    "Die Datei ist UTF-8 (ungültiges UTF-8 und Nullzeichen werden abgewiesen);\n"
    "--encoding cp1252 liest eine Datei in Windows-1252 und wandelt sie nach UTF-8.\n"
    "\n"
    "Die Felder heißen wie in \"dump KONTO.DAT\"; fehlende nehmen die Vorgaben eines neuen\n"
    "Kontos seiner Art, ein leerer Wert darf null sein. Die wichtigsten:\n"
    "  Kind            0 Bargeld (Vorgabe), 1 Geheimkonto, 2 Girokonto, 3 Festgeld,\n"
    "                  4 Sparkonto\n"
    "  Name            der Name des Kontos (Pflicht)\n"
    "  BankName        der Name der Bank; AccountNo, BankCode Kontonummer und BLZ\n"
    "  OpeningBalance  der Kontostand bei der Anlage\n"
    "  Password        bei einem Geheimkonto das Paßwort im Klartext\n"
    "  InterestPeriod, InterestDay, Tiers, FeePeriod, FeeDay, BaseFee, FeePerBooking,\n"
    "  FreePeriod, FreeBookings, ...Code: die Zins- und Gebührenbedingungen\n"
    "\n"
    "Ausgabe: eine Zeile NUMMER;NAME je angelegtes Konto (NUMMER wie in KONTO.DAT).\n",
    RunAddAccount};

}  // namespace tools

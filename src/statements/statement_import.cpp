#include "statements/statement_import.h"

#include <cmath>
#include <map>
#include <tuple>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/utf8.h"
#include "ledger/accounts/category.h"
#include "ledger/bookings/category.h"
#include "ledger/bookings/checks.h"
#include "ledger/bookings/recipient.h"
#include "ledger/bookings/rewrite.h"
#include "ledger/bookings/storing.h"
#include "payments/iban.h"
#include "statements/category_lookup.h"
#include "statements/statement_amount.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/booking_store.h"
#include "store/db_cursor.h"
#include "store/db_table.h"

namespace statements {
namespace {

// Field lengths of BUCH and ADR, in characters.
constexpr std::size_t kTextLength = 255;
constexpr std::size_t kNameLength = 64;

std::string Prefix(std::string_view utf8, std::size_t chars) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < utf8.size() && n < chars; ++n) {
    const base::Utf8Sequence s = base::DecodeUtf8At(utf8, at);
    at += s.length == 0 ? 1 : s.length;
  }
  return std::string(utf8.substr(0, at));
}

std::int64_t Cents(double amount) {
  return std::llround(amount * 100.0);
}

// The reference a stored text ends with, "(Ref. ...)"; empty when none.
std::string_view StoredReference(std::string_view text) {
  if (!text.ends_with(")")) return {};
  const std::size_t at = text.rfind("(Ref. ");
  if (at == std::string_view::npos) return {};
  return text.substr(at + 6, text.size() - at - 7);
}

using TextKey = std::tuple<std::uint32_t, std::int64_t, std::string>;

// Visits every record of BUCH; false when the table cannot be read.
template <class Visit>
bool ForEachBooking(ledger::BookingContext& context, Visit visit) {
  store::TDbCursor cursor;
  if (cursor.Open(context.Session(), store::TBookingStore::kTableName) != store::kDbOk)
    return false;
  store::TBuchRecord record;
  store::TDbStatus status = cursor.Next();
  while (status == store::kDbOk) {
    if (cursor.Read(record) != store::kDbOk) break;
    visit(record);
    status = cursor.Next();
  }
  cursor.Close();
  return status == store::kDbEndOfTable;
}

std::optional<std::int64_t> BalanceAt(ledger::BookingContext& context, std::int32_t account,
                                      base::TDate date) {
  base::TDate lastDate;
  std::int32_t lastIndex = 0;
  double balance = 0.0;
  const bool read = ForEachBooking(context, [&](const store::TBuchRecord& b) {
    if (b.KONTO != account || b.DATUM > date || !store::CountsForBalance(b)) return;
    if (lastIndex == 0 || lastDate < b.DATUM || (lastDate == b.DATUM && lastIndex < b.INDEX)) {
      lastDate = b.DATUM;
      lastIndex = b.INDEX;
      balance = base::IsEmpty(b.SOLLHABEN) ? 0.0 : b.SOLLHABEN;
    }
  });
  if (!read) return std::nullopt;
  return Cents(balance);
}

std::string AccountText(const Statement& s) {
  if (!s.Iban.empty()) return "IBAN " + payments::PrintedIban(s.Iban);
  char text[64];
  std::snprintf(text, sizeof text, "BLZ %.0f, Konto %.0f", s.BankCode, s.AccountNo);
  return s.BankCode == 0.0 ? "Konto " + std::to_string(static_cast<long long>(s.AccountNo)) : text;
}

bool Names(const store::Account& a, const Statement& s) {
  if (base::IsEmpty(a.BankCode) || base::IsEmpty(a.AccountNo) || a.BankCode == 0.0 ||
      a.AccountNo == 0.0) {
    return false;
  }
  if (!s.Iban.empty()) {
    const std::optional<std::string> iban = payments::GermanIban(a.BankCode, a.AccountNo);
    return iban && *iban == s.Iban;
  }
  // camt's Acct/Id/Othr/Id names the account number alone.
  if (s.BankCode == 0.0) return s.AccountNo == a.AccountNo;
  return s.BankCode == a.BankCode && s.AccountNo == a.AccountNo;
}

// A table object acquired while the guard lives.
class THeld {
public:
  explicit THeld(store::TDbTable& table) : m_table(table), m_held(table.Acquire()) {}
  ~THeld() {
    if (m_held) m_table.Release();
  }
  THeld(const THeld&) = delete;
  THeld& operator=(const THeld&) = delete;
  bool Held() const { return m_held; }

private:
  store::TDbTable& m_table;
  bool m_held;
};

bool NamesAnAccount(const Statement& s) {
  return !s.Iban.empty() || s.AccountNo != 0.0;
}

class TPlanner {
public:
  TPlanner(ledger::BookingContext& context, const store::AccountCollection& accounts,
           const Statement& statement, const TCategoryLookup& categories,
           const TCategoryRules& rules)
      : m_context(context),
        m_accounts(accounts),
        m_statement(statement),
        m_categories(categories),
        m_rules(rules) {}

  PlanResult Plan(std::optional<std::int32_t> chosen) {
    PlanResult result;
    const Statement& s = m_statement;
    if (!s.Currency.empty() && s.Currency != "DEM") {
      const char* where =
          s.Format == StatementFormat::kCamt ? "das Attribut Ccy von <Amt>" : "das Feld :60F:";
      result.Error = std::string("der Auszug ist in ") + s.Currency + " (" + where +
                     "); die Konten führen DM, eingelesen werden nur Auszüge in DEM";
      return result;
    }
    const std::optional<std::int32_t> account = FindAccount(chosen, result.Error);
    if (!account) return result;
    m_fallback = m_categories.ByIndex(ledger::kFallbackCategory);
    ImportPlan plan;
    plan.Account = *account;
    if (!ReadStored(*account) || !ReadRecipients()) {
      result.Error = "die Tabellen BUCH und ADR können nicht gelesen werden";
      return result;
    }
    if (s.ClosingCents) {
      const std::optional<std::int64_t> before = BalanceAt(m_context, *account, s.ClosingDate);
      if (!before) {
        result.Error = "die Tabelle BUCH kann nicht gelesen werden";
        return result;
      }
      plan.BalanceBeforeCents = *before;
    }
    plan.Lines.reserve(s.Lines.size());
    for (const StatementLine& line : s.Lines) {
      PlannedLine planned;
      planned.Line = &line;
      if (!Fill(*account, line, planned, result.Error)) return result;
      if (planned.Status == LineStatus::kDuplicate) {
        ++plan.Duplicates;
      } else {
        ++plan.New;
        if (planned.Status == LineStatus::kNoRule) ++plan.WithoutRule;
      }
      plan.Lines.push_back(std::move(planned));
    }
    result.Plan = std::move(plan);
    return result;
  }

private:
  std::optional<std::int32_t> FindAccount(std::optional<std::int32_t> chosen, std::string& error) {
    const Statement& s = m_statement;
    if (chosen) {
      const store::Account* a =
          *chosen >= 0 && *chosen < m_accounts.Count() ? m_accounts.At(*chosen) : nullptr;
      if (a == nullptr || a->IsDeleted()) {
        error = "das Konto " + std::to_string(*chosen) + " gibt es nicht";
        return std::nullopt;
      }
      const bool hasBankData = !base::IsEmpty(a->BankCode) && !base::IsEmpty(a->AccountNo) &&
                               a->BankCode != 0.0 && a->AccountNo != 0.0;
      if (NamesAnAccount(s) && hasBankData && !Names(*a, s)) {
        error = "der Auszug gehört zu " + AccountText(s) + ", nicht zum Konto " +
                std::to_string(*chosen) + " \"" + a->Name + "\"";
        return std::nullopt;
      }
      return *chosen;
    }
    if (!NamesAnAccount(s)) {
      error = "die Datei nennt kein Konto; geben Sie es mit --account an";
      return std::nullopt;
    }
    std::vector<std::int32_t> found;
    for (int i = 0; i < m_accounts.Count(); ++i) {
      const store::Account* a = m_accounts.At(i);
      if (a != nullptr && !a->IsDeleted() && Names(*a, s)) found.push_back(a->Number);
    }
    if (found.empty()) {
      error = "ein Konto mit " + AccountText(s) +
              " gibt es in Kassiopa nicht (Bankleitzahl und Kontonummer des Kontos prüfen "
              "oder das Konto mit --account wählen)";
      return std::nullopt;
    }
    if (found.size() > 1) {
      error = AccountText(s) + " tragen mehrere Konten (Nummern";
      for (std::size_t i = 0; i < found.size(); ++i) {
        error += (i == 0 ? " " : ", ") + std::to_string(found[i]);
      }
      error += "); wählen Sie eines mit --account";
      return std::nullopt;
    }
    return found.front();
  }

  bool ReadStored(std::int32_t account) {
    return ForEachBooking(m_context, [&](const store::TBuchRecord& b) {
      if (b.KONTO != account || !base::IsEmptyLong(b.FATHERINDEX) || b.BETRAGTYPE > 1 ||
          b.BUCHTYPE > 1) {
        return;
      }
      const std::int64_t cents = Cents(b.BETRAG);
      const std::string_view reference = StoredReference(b.BUCHTEXT);
      if (!reference.empty()) {
        ++m_byReference[TextKey{b.DATUM.Packed(), cents, std::string(reference)}];
      }
      ++m_byText[TextKey{b.DATUM.Packed(), cents, b.BUCHTEXT}];
    });
  }

  bool ReadRecipients() {
    store::TDbCursor cursor;
    if (cursor.Open(m_context.Session(), m_context.Adr.Name()) != store::kDbOk) return false;
    store::TAdrRecord row;
    store::TDbStatus status = cursor.Next();
    while (status == store::kDbOk) {
      if (cursor.Read(row) != store::kDbOk) break;
      m_recipients.emplace(Folded(row.BEZEICHNER), std::make_pair(row.IDX, row.BEZEICHNER));
      status = cursor.Next();
    }
    cursor.Close();
    return status == store::kDbEndOfTable;
  }

  // The category the file names, else the rules' one; nothing for "ohne Regel".
  std::optional<ledger::CategoryRef> CategoryOf(std::string_view named, std::string_view name,
                                                std::string_view text) {
    if (!named.empty() && named.front() != '[') {  // "[Konto]": a QIF transfer
      const std::string key(named);
      auto it = m_named.find(key);
      if (it == m_named.end()) {
        it = m_named.emplace(key, m_categories.Find(named)).first;
      }
      if (it->second) return it->second;
    }
    if (const ledger::CategoryRef* rule = m_rules.Match(name, text)) return *rule;
    return std::nullopt;
  }

  bool Fill(std::int32_t account, const StatementLine& line, PlannedLine& planned,
            std::string& error) {
    ledger::BookingEntry& e = planned.Entry;
    e.Account = account;
    e.Date = line.Date;
    e.Amount = static_cast<double>(line.Cents < 0 ? -line.Cents : line.Cents) / 100.0;
    e.Type = line.Cents < 0 ? ledger::AmountType::kExpense : ledger::AmountType::kIncome;
    const std::string name = Prefix(line.Name, kNameLength);
    const std::string suffix = line.Reference.empty() ? "" : " (Ref. " + line.Reference + ")";
    std::string text = line.Text;
    if (e.Type == ledger::AmountType::kIncome && !name.empty()) {
      text = text.empty() ? name : name + ": " + text;
    }
    const std::size_t room = kTextLength - std::min(kTextLength, base::Utf8Length(suffix));
    e.Text = Prefix(text, room) + suffix;

    const std::uint32_t day = line.Date.Packed();
    const bool duplicate = line.Reference.empty()
                               ? Take(m_byText, TextKey{day, line.Cents, e.Text})
                               : Take(m_byReference, TextKey{day, line.Cents, line.Reference});

    bool ruled = true;
    if (line.Splits.empty()) {
      std::optional<ledger::CategoryRef> category = CategoryOf(line.Category, line.Name, line.Text);
      ruled = category.has_value();
      if (!ruled && !Fallback(line, error)) return false;
      e.Splits.push_back({category.value_or(*m_fallback), e.Amount, base::EmptyLong});
      planned.CategoryText = e.Splits.front().Category.Name;
    } else {
      for (const StatementSplit& part : line.Splits) {
        if ((part.Cents < 0) != (line.Cents < 0) && part.Cents != 0) {
          error = "Zeile " + std::to_string(line.Where) +
                  ": ein Splitter hat ein anderes Vorzeichen als der Betrag; eine gesplittete "
                  "Buchung hat Teile einer Richtung";
          return false;
        }
        std::optional<ledger::CategoryRef> category =
            CategoryOf(part.Category, line.Name, part.Memo.empty() ? line.Text : part.Memo);
        ruled = ruled && category.has_value();
        if (!category && !Fallback(line, error)) return false;
        e.Splits.push_back({category.value_or(*m_fallback),
                            static_cast<double>(part.Cents < 0 ? -part.Cents : part.Cents) / 100.0,
                            base::EmptyLong});
      }
      planned.CategoryText =
          e.Splits.size() > 1 ? ledger::kSplitParentName : e.Splits.front().Category.Name;
    }
    if (e.Type == ledger::AmountType::kExpense && !name.empty()) {
      e.To.Kind = ledger::kRecipientAddress;
      const auto it = m_recipients.find(Folded(name));
      if (it != m_recipients.end()) {
        e.To.Id = it->second.first;
        e.To.Name = it->second.second;
      } else {
        e.To.Name = name;
        store::TAdrRecord address;
        address.BEZEICHNER = name;
        address.NAME = name;
        if (line.CounterBankCode != 0.0 && line.CounterAccountNo != 0.0) {
          address.BLZ = line.CounterBankCode;
          address.KONTONR = line.CounterAccountNo;
        }
        e.To.NewAddress = address;
      }
    }
    planned.Status = duplicate ? LineStatus::kDuplicate
                     : ruled   ? LineStatus::kNew
                               : LineStatus::kNoRule;
    if (!duplicate) {
      if (const std::optional<ledger::BookingProblem> problem = ledger::ValidateBookingEntry(e)) {
        std::string text = problem->Text;
        for (char& c : text) {
          if (c == '\n') c = ' ';
        }
        error = "Zeile " + std::to_string(line.Where) + " (" + base::DateText(line.Date) + ", " +
                CentsText(line.Cents) + "): " + text;
        return false;
      }
    }
    return true;
  }

  bool Fallback(const StatementLine& line, std::string& error) const {
    if (m_fallback) return true;
    error = "Zeile " + std::to_string(line.Where) +
            ": keine Regel gibt der Zeile eine Kategorie, und die Kategorie für Zeilen ohne "
            "Regel (INDEX 2) fehlt in KAT";
    return false;
  }

  static bool Take(std::map<TextKey, int>& keys, const TextKey& key) {
    const auto it = keys.find(key);
    if (it == keys.end() || it->second == 0) return false;
    --it->second;
    return true;
  }

  ledger::BookingContext& m_context;
  const store::AccountCollection& m_accounts;
  const Statement& m_statement;
  const TCategoryLookup& m_categories;
  const TCategoryRules& m_rules;
  std::optional<ledger::CategoryRef> m_fallback;  // for lines without a rule
  std::map<TextKey, int> m_byReference;
  std::map<TextKey, int> m_byText;
  std::map<std::string, std::pair<std::int32_t, std::string>> m_recipients;
  std::map<std::string, std::optional<ledger::CategoryRef>> m_named;
};

}  // namespace

const char* StatusText(LineStatus status) {
  switch (status) {
    case LineStatus::kNew:
      return "neu";
    case LineStatus::kDuplicate:
      return "doppelt";
    case LineStatus::kNoRule:
      return "ohne Regel";
  }
  return "";
}

PlanResult PlanImport(ledger::BookingContext& context, const store::AccountCollection& accounts,
                      const Statement& statement, const TCategoryLookup& categories,
                      const TCategoryRules& rules, std::optional<std::int32_t> account) {
  return TPlanner(context, accounts, statement, categories, rules).Plan(account);
}

ImportResult RunImport(ledger::BookingContext& context, ImportPlan& plan,
                       const Statement& statement) {
  ImportResult result;
  // Nothing new (a statement imported before): no step at all, so not a byte changes.
  if (plan.New > 0) {
    // One step for the file: a line that fails ends the batch without Commit, which rolls
    // the tables back; TRANS.DAT is saved once, at the commit.
    ledger::TBookingBatch batch(context);
    // The tables held open for the whole file: each store would otherwise open BUCH and its
    // cursors afresh and close them again, most of the cost of a line.
    THeld buch(context.Buch);
    THeld adr(context.Adr);
    if (!buch.Held() || !adr.Held()) {
      result.Error = "die Tabellen BUCH und ADR können nicht geöffnet werden";
      return result;
    }
    // New recipients of this import by their folded name: the second line of a new payee
    // goes to the ADR entry the first one stored.
    std::map<std::string, std::int32_t> created;
    for (PlannedLine& planned : plan.Lines) {
      if (planned.Status == LineStatus::kDuplicate) continue;
      ledger::BookingEntry& e = planned.Entry;
      if (e.To.NewAddress) {
        // Stored as the booking store stores a recipient typed into the dialog, here
        // ahead of the booking so that the payee's next line finds its IDX.
        const std::string key = Folded(e.To.NewAddress->BEZEICHNER);
        const auto it = created.find(key);
        e.To.Id = it != created.end() ? it->second
                                      : ledger::StoreNewRecipient(context.Adr, *e.To.NewAddress);
        created.emplace(key, e.To.Id);
        e.To.NewAddress.reset();
      }
      const ledger::StoreResult stored = ledger::StoreBooking(context, e);
      if (!stored.Stored) {
        result.Error = "Zeile " + std::to_string(planned.Line->Where) + ": " + stored.Error;
        return result;
      }
    }
    if (!batch.Commit()) {
      result.Error = batch.ErrorText();
      return result;
    }
  }
  result.Stored = true;
  if (statement.ClosingCents) {
    const std::optional<std::int64_t> balance =
        BalanceAt(context, plan.Account, statement.ClosingDate);
    result.BalanceCents = balance.value_or(0);
  }
  return result;
}

std::int64_t PlannedBalance(const ImportPlan& plan, const Statement& statement, base::TDate today) {
  std::int64_t balance = plan.BalanceBeforeCents;
  for (const PlannedLine& planned : plan.Lines) {
    if (planned.Status == LineStatus::kDuplicate) continue;
    if (planned.Line->Date <= statement.ClosingDate && planned.Line->Date <= today) {
      balance += planned.Line->Cents;
    }
  }
  return balance;
}

std::string BalanceComparison(const Statement& statement, std::int64_t balanceCents) {
  if (!statement.ClosingCents) return "Der Auszug nennt keinen Schlusssaldo.";
  std::string text = "Schlusssaldo laut Auszug am " + base::DateText(statement.ClosingDate) + ": " +
                     CentsText(*statement.ClosingCents) +
                     ", Kontostand: " + CentsText(balanceCents);
  const std::int64_t difference = balanceCents - *statement.ClosingCents;
  if (difference == 0) return text + " (stimmt überein)";
  return text + ", Differenz " + CentsText(difference) + " (nicht ausgeglichen)";
}

}  // namespace statements

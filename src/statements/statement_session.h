#pragma once

// One import of a statement file as the window and `import-statement` run it: the file
// read, KAT and the rules of the data set loaded, the plan made (Prepare), then either
// shown (the window's preview, --dry-run) or stored (Import). The window and the command
// differ only in how they show the plan.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ledger/bookings/context.h"
#include "statements/category_lookup.h"
#include "statements/category_rules.h"
#include "statements/statement.h"
#include "statements/statement_import.h"

namespace store {
class AccountCollection;
class TDbTable;
}  // namespace store

namespace statements {

class TStatementSession {
public:
  TStatementSession(ledger::BookingContext& context, const store::AccountCollection& accounts,
                    store::TDbTable& kat)
      : m_context(context), m_accounts(accounts), m_kat(kat) {}

  // Reads `file`, the categories and the rules (`rulesFile`, KATREGEL.TXT of the data
  // directory) and plans the import into `account` (nothing: the account the file
  // names). False with Error() in German ("DATEI: Zeile 3: ...") when any of it fails.
  bool Prepare(const std::filesystem::path& file, const std::filesystem::path& rulesFile,
               std::optional<std::int32_t> account);

  const std::string& Error() const { return m_error; }
  const Statement& Read() const { return *m_statement; }
  const ImportPlan& Plan() const { return *m_plan; }

  // The balance on the closing date once the new lines are stored (for the preview).
  std::int64_t PlannedBalanceCents() const;
  // Stores the plan's new lines (one step); after Prepare only, once.
  ImportResult Import();

private:
  ledger::BookingContext& m_context;
  const store::AccountCollection& m_accounts;
  store::TDbTable& m_kat;
  TCategoryLookup m_categories;
  TCategoryRules m_rules;
  std::optional<Statement> m_statement;
  std::optional<ImportPlan> m_plan;
  std::string m_error;
};

}  // namespace statements

#include "statements/statement_session.h"

#include "statements/statement_file.h"

namespace statements {

bool TStatementSession::Prepare(const std::filesystem::path& file,
                                const std::filesystem::path& rulesFile,
                                std::optional<std::int32_t> account) {
  m_statement.reset();
  m_plan.reset();
  m_error.clear();
  ReadResult read = ReadStatementFile(file);
  if (!read.Read) {
    m_error = file.string() + ": " + read.Error;
    return false;
  }
  m_statement = std::move(read.Read);
  if (!m_categories.Load(m_kat)) {
    m_error = "die Tabelle KAT kann nicht gelesen werden";
    return false;
  }
  if (!m_rules.Load(rulesFile, m_categories, m_error)) return false;
  PlanResult planned =
      PlanImport(m_context, m_accounts, *m_statement, m_categories, m_rules, account);
  if (!planned.Plan) {
    m_error = file.string() + ": " + planned.Error;
    return false;
  }
  m_plan = std::move(planned.Plan);
  return true;
}

std::int64_t TStatementSession::PlannedBalanceCents() const {
  return PlannedBalance(*m_plan, *m_statement, m_context.Today);
}

ImportResult TStatementSession::Import() {
  ImportResult result = RunImport(m_context, *m_plan, *m_statement);
  if (result.Stored) m_plan.reset();  // stored once; a second import plans anew
  return result;
}

}  // namespace statements

#pragma once

// "Kontoauszug einlesen...": the window of the statement import. The user chooses the
// file and the account ("laut Auszug": the one the file names), "Vorschau" shows every
// line with its category and status (duplicates greyed) and the balance comparison, and
// "Einlesen" stores the new lines in one step. Reading, planning and storing are the
// headless statement session's (statements/statement_session.h), the same as
// `kassiopa-cli import-statement`.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace store {
class AccountCollection;
class TDbTable;
}  // namespace store

namespace statements::ui {

struct StatementWindowSources {
  std::function<std::optional<ledger::BookingContext>()> context;
  const store::AccountCollection* accounts = nullptr;
  store::TDbTable* kat = nullptr;
};

class TStatementImportWindow : public QDialog {
public:
  struct Entry {
    std::int32_t number;
    std::string name;
  };
  TStatementImportWindow(QWidget* parent, StatementWindowSources sources,
                         std::vector<Entry> accounts);

  // For the tests: the file field, the preview's rows as "DATUM|BETRAG|EMPFAENGER|
  // KATEGORIE|STATUS", the summary line, and the two buttons' actions.
  void SetFile(const QString& file);
  void SetAccount(std::optional<std::int32_t> account);
  bool Preview();
  bool Import();
  std::vector<std::string> Rows() const;
  QString Summary() const;
  bool CanImport() const;

private:
  std::optional<std::int32_t> ChosenAccount() const;
  void Choose();
  void ShowError(const std::string& text);

  StatementWindowSources m_sources;
  QLineEdit* m_file = nullptr;
  QComboBox* m_account = nullptr;
  QTableWidget* m_table = nullptr;
  QLabel* m_summary = nullptr;
  QPushButton* m_import = nullptr;
  bool m_previewed = false;
};

}  // namespace statements::ui

#include "statements/ui/statement_import_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/data_dir.h"
#include "base/date_text.h"
#include "statements/category_rules.h"
#include "statements/statement_amount.h"
#include "statements/statement_session.h"

namespace statements::ui {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr int kColumns = 5;

}  // namespace

TStatementImportWindow::TStatementImportWindow(QWidget* parent, StatementWindowSources sources,
                                               std::vector<Entry> accounts)
    : QDialog(parent), m_sources(std::move(sources)) {
  setWindowTitle(QStringLiteral("Kontoauszug einlesen"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Datei:")), 0, 0);
  m_file = new QLineEdit;
  grid->addWidget(m_file, 0, 1);
  auto* browse = new QPushButton(QStringLiteral("&Durchsuchen..."));
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Konto:")), 1, 0);
  m_account = new QComboBox;
  m_account->addItem(QStringLiteral("laut Auszug"), -1);
  for (const Entry& e : accounts) m_account->addItem(Q(e.name), e.number);
  grid->addWidget(m_account, 1, 1, 1, 2);
  layout->addLayout(grid);

  m_table = new QTableWidget(0, kColumns);
  m_table->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Betrag"),
                                      QStringLiteral("Empfänger"), QStringLiteral("Kategorie"),
                                      QStringLiteral("Status")});
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->verticalHeader()->hide();
  layout->addWidget(m_table, 1);
  m_summary = new QLabel;
  m_summary->setWordWrap(true);
  layout->addWidget(m_summary);

  auto* buttons = new QHBoxLayout;
  auto* preview = new QPushButton(QStringLiteral("&Vorschau"));
  m_import = new QPushButton(QStringLiteral("&Einlesen"));
  m_import->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("&Schließen"));
  buttons->addStretch();
  buttons->addWidget(preview);
  buttons->addWidget(m_import);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  resize(720, 480);

  connect(browse, &QPushButton::clicked, this, [this] { Choose(); });
  connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(m_import, &QPushButton::clicked, this, [this] { Import(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // A changed choice makes the preview stale: it is to be shown again before importing.
  auto stale = [this] {
    m_previewed = false;
    m_import->setEnabled(false);
  };
  connect(m_file, &QLineEdit::textChanged, this, stale);
  connect(m_account, &QComboBox::currentIndexChanged, this, stale);
}

void TStatementImportWindow::SetFile(const QString& file) {
  m_file->setText(file);
}

void TStatementImportWindow::SetAccount(std::optional<std::int32_t> account) {
  const int at = m_account->findData(account ? *account : -1);
  if (at >= 0) m_account->setCurrentIndex(at);
}

std::optional<std::int32_t> TStatementImportWindow::ChosenAccount() const {
  const int number = m_account->currentData().toInt();
  if (number < 0) return std::nullopt;
  return number;
}

void TStatementImportWindow::Choose() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Kontoauszug wählen"), QString(),
      QStringLiteral("Kontoauszüge (*.xml *.sta *.mt940 *.txt *.qif);;Alle Dateien (*)"));
  if (!file.isEmpty()) m_file->setText(file);
}

void TStatementImportWindow::ShowError(const std::string& text) {
  QMessageBox::warning(this, QStringLiteral("Kontoauszug einlesen"),
                       Q(text + "; es wurde nichts eingelesen."));
}

bool TStatementImportWindow::Preview() {
  m_table->setRowCount(0);
  m_summary->clear();
  m_previewed = false;
  m_import->setEnabled(false);
  std::optional<ledger::BookingContext> context = m_sources.context();
  if (!context || m_sources.accounts == nullptr || m_sources.kat == nullptr) return false;
  TStatementSession session(*context, *m_sources.accounts, *m_sources.kat);
  if (!session.Prepare(m_file->text().toStdString(), *base::ResolveDataFile(kCategoryRulesFile),
                       ChosenAccount())) {
    ShowError(session.Error());
    return false;
  }
  const ImportPlan& plan = session.Plan();
  m_table->setRowCount(static_cast<int>(plan.Lines.size()));
  int row = 0;
  for (const PlannedLine& line : plan.Lines) {
    const QString cells[kColumns] = {Q(base::DateText(line.Line->Date)),
                                     Q(CentsText(line.Line->Cents)), Q(line.Line->Name),
                                     Q(line.CategoryText), Q(StatusText(line.Status))};
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Duplicates are shown but stay out of the import: greyed.
      if (line.Status == LineStatus::kDuplicate)
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
      m_table->setItem(row, c, item);
    }
    ++row;
  }
  m_summary->setText(Q(std::to_string(plan.New) + " neu, davon " +
                       std::to_string(plan.WithoutRule) + " ohne Regel; " +
                       std::to_string(plan.Duplicates) + " schon vorhanden (doppelt). " +
                       BalanceComparison(session.Read(), session.PlannedBalanceCents())));
  m_previewed = true;
  m_import->setEnabled(plan.New > 0);
  return true;
}

bool TStatementImportWindow::Import() {
  if (!m_previewed) return false;
  std::optional<ledger::BookingContext> context = m_sources.context();
  if (!context) return false;
  // Planned again on the tables as they are now, so that what is stored is what the
  // rules and the stored bookings give at this moment.
  TStatementSession session(*context, *m_sources.accounts, *m_sources.kat);
  if (!session.Prepare(m_file->text().toStdString(), *base::ResolveDataFile(kCategoryRulesFile),
                       ChosenAccount())) {
    ShowError(session.Error());
    return false;
  }
  const int added = session.Plan().New;
  const ImportResult result = session.Import();
  if (!result.Stored) {
    ShowError(result.Error);
    return false;
  }
  m_summary->setText(Q(std::to_string(added) + " Buchungen eingelesen. " +
                       BalanceComparison(session.Read(), result.BalanceCents)));
  m_previewed = false;
  m_import->setEnabled(false);
  return true;
}

std::vector<std::string> TStatementImportWindow::Rows() const {
  std::vector<std::string> rows;
  for (int r = 0; r < m_table->rowCount(); ++r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) row += '|';
      row += m_table->item(r, c)->text().toStdString();
    }
    rows.push_back(row);
  }
  return rows;
}

QString TStatementImportWindow::Summary() const {
  return m_summary->text();
}

bool TStatementImportWindow::CanImport() const {
  return m_import->isEnabled();
}

}  // namespace statements::ui

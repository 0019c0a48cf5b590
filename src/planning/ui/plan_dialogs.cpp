#include "planning/ui/plan_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/date_text.h"
#include "base/number_text.h"
#include "ledger/run/pending_run.h"
#include "planning/plan_dialog.h"
#include "planning/ui/plan_date_field.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

namespace planning::ui {

namespace {

constexpr const char* kPlanWindowCaption = "RALO - Kassiopa Planspiel";

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QLabel* Static(QWidget* parent, int id, const std::string& text) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(QStringLiteral("id%1").arg(id));
  return label;
}

}  // namespace

using namespace planning::plan_ids;

TPlanAlgDlg::TPlanAlgDlg(QWidget* parent, std::vector<Entry> accounts, SimulationParams& params)
    : TDialog(parent, kPlanDialogResource), m_accounts(std::move(accounts)), m_params(params) {
  SetHelpContext(kPlanDialogHelpContext);
}

void TPlanAlgDlg::SetupDialog() {
  SetCaption(kPlanDialogCaption);
  for (const Entry& entry : m_accounts) AddString(kAccountList, entry.name);
  if (auto* field = ControlAs<shell::TDateField>(kDate)) {
    field->SetDate(DefaultPlanDate(platform::Today()));
  }
  CheckRadio(kOneAccount, kAllAccounts, kOneAccount);
  CheckRadio(kAskDate, kAskAmount, kAskDate);
  Enabling();
}

void TPlanAlgDlg::Enabling() {
  const PlanFieldStates states = PlanFieldsEnabled(IsChecked(kOneAccount), IsChecked(kAskDate));
  Enable(kAccountList, states.list);
  Enable(kDate, states.date);
  Enable(kAmount, states.amount);
}

bool TPlanAlgDlg::Command(int id) {
  switch (id) {
    case kOneAccount:
    case kAllAccounts:
      CheckRadio(kOneAccount, kAllAccounts, id);
      // "alle Konten" removes the list's selection.
      if (id == kAllAccounts) SetCurSel(kAccountList, -1);
      Enabling();
      return true;
    case kAskDate:
    case kAskAmount:
      CheckRadio(kAskDate, kAskAmount, id);
      Enabling();
      return true;
    default:
      return TDialog::Command(id);
  }
}

bool TPlanAlgDlg::Validate() {
  std::optional<std::int32_t> chosen;
  const int selected = CurSel(kAccountList);
  if (selected >= 0 && selected < static_cast<int>(m_accounts.size())) {
    chosen = m_accounts[static_cast<std::size_t>(selected)].number;
  }
  return ReadPlanFields(*this, IsChecked(kOneAccount), chosen, IsChecked(kAskDate), m_params);
}

TPlanMessage::TPlanMessage(QWidget* parent, const std::string& text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("PLAN_MSG"));
  setWindowTitle(QString::fromUtf8(kPlanWindowCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  QLabel* label = Static(this, 100, text);
  label->setMargin(16);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}

TPlanStatus::TPlanStatus(QWidget* parent, const std::string& over, const std::string& end,
                         std::function<void()> cancel)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_handle(platform::RegisterWindow(this)),
      m_cancel(std::move(cancel)) {
  setObjectName(QStringLiteral("PLAN_STAT"));
  setWindowTitle(QString::fromUtf8(kPlanWindowCaption));
  // Modeless, yet the only window that takes input while the forecast runs.
  setWindowModality(Qt::ApplicationModal);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Planspiel läuft über"), this), 0, 0);
  grid->addWidget(Static(this, 100, over), 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Stand der Berechnung"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Datum:"), this), 2, 0);
  m_date = Static(this, 102, "");
  grid->addWidget(m_date, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Kontostand:"), this), 3, 0);
  m_balance = Static(this, 103, "");
  grid->addWidget(m_balance, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("DM"), this), 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Berechnung endet"), this), 4, 0);
  grid->addWidget(Static(this, 101, end), 4, 1, 1, 2);
  auto* button = new QPushButton(QStringLiteral("cancel"), this);
  button->setObjectName(QStringLiteral("id2"));
  grid->addWidget(button, 5, 1);
  connect(button, &QPushButton::clicked, this, [this] {
    if (m_cancel) m_cancel();
    close();
  });
}

TPlanStatus::~TPlanStatus() {
  platform::UnregisterWindow(m_handle);
}

platform::LResult TPlanStatus::HandleMessage(platform::MessageId message, platform::WParam,
                                             platform::LParam lParam) {
  if (message == platform::WM_FORECASTPROGRESS && lParam != 0) {
    const auto* progress = reinterpret_cast<const ledger::ForecastProgress*>(lParam);
    m_date->setText(Q(base::DateText(progress->date)));
    m_balance->setText(Q(base::FormatNumber(progress->balance, 2)));
  }
  return 0;
}

}  // namespace planning::ui

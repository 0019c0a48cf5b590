#include "calculators/ui/exemption_order_dialogs.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

#include <memory>
#include <string>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "store/data_set_transaction.h"

namespace calculators::ui {

namespace {

// The columns of the list lines (ExemptionOrderLine): two amounts right-aligned in 28
// characters each, then five blanks before the bank name.
constexpr int kAmountColumnChars = 28;
constexpr int kBankGapChars = 5;

std::string Money(double amount) {
  return base::FormatMoney(amount);
}

// A bank code as its eight digits; nothing for an empty one.
std::string BankCodeText(double code) {
  return base::IsEmpty(code) ? std::string() : base::FormatNumber(code, 0, false);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// List

TExemptionOrdersDialog::TExemptionOrdersDialog(QWidget* parent)
    : TDialog(parent, kListResource), m_loaded(m_orders.Load()) {
  SetHelpContext(kListHelpContext);
}

void TExemptionOrdersDialog::SetupDialog() {
  AlignTotalsWithColumns();
  FillList(0);
  ShowTotals();
  if (m_loaded == ExemptionOrderList::LoadResult::kUnreadable) {
    platform::ShowMessageBox(
        "Die Datei FSA.DAT kann nicht gelesen werden. Die Freistellungsaufträge werden "
        "als leere Liste gezeigt; die Datei bleibt unverändert.",
        "Fehler", platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
  }
}

// The totals stand under the list's columns: each amount label is as wide as a column of
// the monospaced list lines and starts where the list's text starts, so the exempted
// totals line up with "Freigestellt" and the interest total with "Zinsen"; the texts
// follow in the bank column. The headings get the same indent.
void TExemptionOrdersDialog::AlignTotalsWithColumns() {
  auto* list = ControlAs<QListWidget>(kIdOrderList);
  if (list == nullptr) return;
  // Measured over whole runs of characters: the advance of one character is fractional,
  // 28 rounded single widths would drift off the column.
  const QFontMetrics metrics(list->font());
  const int column = metrics.horizontalAdvance(QString(kAmountColumnChars, QLatin1Char('0')));
  const int gap = metrics.horizontalAdvance(QString(kBankGapChars, QLatin1Char(' ')));
  // Where the item text starts inside the list: its frame and the item's text margin.
  const int indent = list->frameWidth() +
                     list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  if (auto* headings = findChild<QLabel*>(QStringLiteral("headings"))) headings->setIndent(indent);
  for (int id : {kIdTotalExempted, kIdMarriedRemainder, kIdSingleRemainder}) {
    if (QWidget* label = Control(id)) {
      label->setFont(list->font());
      label->setFixedWidth(indent + column);
    }
  }
  if (QWidget* label = Control(kIdTotalInterest)) {
    label->setFont(list->font());
    label->setFixedWidth(column + gap);
    label->setContentsMargins(0, 0, gap, 0);
  }
}

void TExemptionOrdersDialog::FillList(int select) {
  ResetContent(kIdOrderList);
  for (int i = 0; i < m_orders.Count(); ++i) {
    AddString(kIdOrderList, ExemptionOrderLine(*m_orders.At(i)));
  }
  if (m_orders.Count() > 0) SetCurSel(kIdOrderList, select < m_orders.Count() ? select : 0);
  Enable(kIdChange, CurSel(kIdOrderList) >= 0);
}

void TExemptionOrdersDialog::ShowTotals() {
  SetText(kIdTotalExempted, Money(m_orders.TotalExempted()));
  SetText(kIdTotalInterest, Money(m_orders.TotalInterest()));
  SetText(kIdMarriedRemainder, Money(m_orders.MarriedRemainder()));
  SetText(kIdSingleRemainder, Money(m_orders.SingleRemainder()));
}

void TExemptionOrdersDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id != kIdOrderList) {
    TDialog::ControlNotify(id, event);
    return;
  }
  if (event == qtplatform::ControlEvent::SelectionChanged) {
    Enable(kIdChange, CurSel(kIdOrderList) >= 0);
  } else if (event == qtplatform::ControlEvent::DoubleClicked) {
    ChangeSelected();
  }
}

bool TExemptionOrdersDialog::Command(int id) {
  if (id == kIdChange) {
    ChangeSelected();
    return true;
  }
  return TDialog::Command(id);
}

void TExemptionOrdersDialog::ChangeSelected() {
  const int index = CurSel(kIdOrderList);
  ExemptionOrder* order = m_orders.At(index);
  if (order == nullptr) return;
  ExemptionOrderEdit edit;
  edit.order = *order;
  platform::DialogRequest request;
  request.resource = kChangeResource;
  request.owner = Handle();
  request.data = &edit;
  if (platform::RunDialog(request) != platform::IDOK) return;
  order->BankName = edit.order.BankName;
  order->Exempted = edit.order.Exempted;
  FillList(index);
  ShowTotals();
}

bool TExemptionOrdersDialog::Validate() {
  if (m_orders.MarriedRemainder() < 0.0 &&
      platform::ShowMessageBox(kLimitQuestion, kLimitCaption, platform::BoxIcon::Question,
                               platform::BoxButtons::YesNo, Handle()) != platform::IDYES) {
    return false;
  }
  // A file that could not be read is left as it is: writing the empty list shown in its
  // place would destroy the orders it still holds.
  if (m_loaded != ExemptionOrderList::LoadResult::kUnreadable) {
    // FSA.DAT is saved as a step of the data set: synced, and whole or not at all.
    store::TDataSetTransaction step;
    m_orders.Save();
    if (!step.Commit()) {
      platform::ShowMessageBox(step.ErrorText(), "Fehler", platform::BoxIcon::Exclamation,
                               platform::BoxButtons::Ok, Handle());
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Change

TExemptionOrderChangeDialog::TExemptionOrderChangeDialog(QWidget* parent, ExemptionOrder& order)
    : TDialog(parent, kChangeResource), m_order(order) {
  SetHelpContext(kChangeHelpContext);
}

void TExemptionOrderChangeDialog::SetupDialog() {
  SetText(kIdBankName, m_order.BankName);
  SetText(kIdBankCode, BankCodeText(m_order.BankCode));
  SetText(kIdInterest, base::FormatNumber(m_order.Interest, 2));
  SetText(kIdExempted, base::FormatNumber(m_order.Exempted, 2));
}

bool TExemptionOrderChangeDialog::Validate() {
  std::string name;
  double exempted = 0.0;
  if (!platform::ReadText(*this, kIdBankName, name)) return false;
  if (!platform::ReadNumber(*this, kIdExempted, exempted, 2, &platform::NotNegative, true)) {
    return false;
  }
  m_order.BankName = name;
  m_order.Exempted = exempted;
  return true;
}

// ---------------------------------------------------------------------------------------

void RegisterExemptionOrderDialogs() {
  qtplatform::RegisterDialogRunner(kListResource, [](QWidget* parent, platform::DialogRequest&) {
    std::unique_ptr<TExemptionOrdersDialog> dialog;
    {
      // Loading FSA.DAT is the preparation the hourglass stands for.
      platform::WaitCursor wait;
      dialog = std::make_unique<TExemptionOrdersDialog>(parent);
    }
    return dialog->Execute();
  });
  qtplatform::RegisterDialogRunner(kChangeResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* edit = dynamic_cast<ExemptionOrderEdit*>(request.data);
                                     if (edit == nullptr) return -1;
                                     TExemptionOrderChangeDialog dialog(parent, edit->order);
                                     return dialog.Execute();
                                   });
}

int ShowExemptionOrders(platform::WindowHandle owner) {
  static const bool registered = (RegisterExemptionOrderDialogs(), true);
  (void)registered;
  platform::DialogRequest request;
  request.resource = kListResource;
  request.owner = owner;
  return platform::RunDialog(request);
}

void InstallExemptionOrders() {
  RegisterExemptionOrderDialogs();
  shell::RegisterCommand(shell::kCmdTaxExemption,
                         [] { return ShowExemptionOrders(platform::FrameWindow()); });
}

}  // namespace calculators::ui

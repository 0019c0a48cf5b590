/*
 * Connects the credit list, the credit form, its costs view and the offers database to the dialog
 * framework and to two commands. A credit being edited lives in a RecordEdit that the form holds
 * by reference: it is shown on opening, may be replaced by a database offer, and is overwritten
 * from the fields by Validate. Calculation and costs work on the fields instead, so they see input
 * that has not reached the record yet. InstallCreditCalculator registers the runners first and
 * then the commands that need them.
 */
#include "calculators/ui/credit_dialogs.h"

#include <QLabel>

#include <memory>
#include <utility>

#include "base/number_text.h"
#include "base/string_table.h"
#include "calculators/calculate_credit.h"
#include "calculators/printouts.h"
#include "calculators/ui/conditions_dialog.h"
#include "payments/print_failure.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace calculators::ui {

namespace {

RecordListSetup<Credit> ListSetup() {
  return {kCreditFileName,
          kCreditListResource,
          kCreditListHelpContext,
          kCreditResource,
          "Kreditrechner: Neuer Kredit",
          kNewCreditHelpContext,
          "Kreditrechner: Kredit bearbeiten",
          kEditCreditHelpContext,
          [](const Credit& credit) { return CreditLine(credit); },
          base::StringText(kMsgCreditNotSaved),
          "Allgemeiner Fehler"};
}

// Called once at registration for the resource name and again for each dialog, which keeps its own
// copy; the values must follow the member order of ConditionsSetup.
ConditionsSetup<Credit> OffersSetup() {
  return {kCreditConditionsResource, kCreditConditionsHelpContext,
          kCreditConditionsFileName, [](const Credit& offer) { return CreditOfferLine(offer); },
          kCreditOverwriteQuestion,  kCreditDatabaseCaption};
}

}  // namespace

TCreditDialog::TCreditDialog(QWidget* parent, RecordEdit<Credit>& edit)
    : TDialog(parent, kCreditResource), m_edit(edit) {
  SetHelpContext(edit.helpContext);
  if (!edit.caption.empty()) SetCaption(edit.caption);
}

void TCreditDialog::SetupDialog() {
  ShowCreditFields(*this, m_edit.record);
}

bool TCreditDialog::Command(int id) {
  switch (id) {
    case kIdCreditCalculate:
      Calculate();
      return true;
    case kIdCreditCosts:
      ShowCreditCosts(*this, Handle());
      return true;
    case kIdCreditDatabase:
      ShowCreditConditions(&m_edit.record, true, Handle());
      // An accepted offer is written to the record, not to the fields, so they must be filled
      // again to show it.
      ShowCreditFields(*this, m_edit.record);
      return true;
    default:
      return TDialog::Command(id);
  }
}

void TCreditDialog::Calculate() {
  // The button is off while the calculation runs so that it cannot be started twice; the work is
  // done on the fields, and the record waits for Validate.
  Disable(kIdCreditCalculate);
  {
    platform::WaitCursor wait;
    CalculateCredit(*this);
  }
  Enable(kIdCreditCalculate);
}

bool TCreditDialog::Validate() {
  return ReadCreditFields(*this, m_edit.record);
}

// Keeps only a reference, so `data` must outlive the dialog.
TCreditCostsDialog::TCreditCostsDialog(QWidget* parent, const CreditCostsData& data)
    : TDialog(parent, kCreditCostsResource), m_data(data) {
  SetHelpContext(kCreditCostsHelpContext);
}

void TCreditCostsDialog::SetupDialog() {
  // The labels come from the constants the printout prints too; the resource leaves them
  // empty. Label "label<n>" names the value of field n.
  const std::pair<int, const char*> labels[] = {
      {kIdCostsLender, kCostsLenderLabel},
      {kIdCostsPayout, kCostsPayoutLabel},
      {kIdCostsRateSum, kCostsRateSumLabel},
      {kIdCostsCosts, kCostsCostsLabel},
      {kIdCostsRatio, kCostsRatioLabel},
      {kIdCostsEffective, kCostsEffectiveLabel},
      {kIdCostsMonthlyRate, kCostsMonthlyRateLabel},
      {kIdCostsMonths, kCostsMonthsLabel},
  };
  for (const auto& [id, text] : labels) {
    // Field 201 takes its label from the child named "label201"; a label the resource lacks is
    // skipped.
    if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(id))) {
      label->setText(QString::fromUtf8(text));
    }
  }
  const CreditCosts& costs = m_data.costs;
  SetText(kIdCostsLender, m_data.lender);
  SetText(kIdCostsPayout, base::FormatMoney(costs.payout));
  SetText(kIdCostsRateSum, base::FormatMoney(costs.rateSum));
  SetText(kIdCostsCosts, base::FormatMoney(costs.costs));
  // A percentage: 48 rates of 250 on a payout of 10000 sum to 12000, which gives costs of 2000 and
  // a ratio of 120.
  SetText(kIdCostsRatio, base::FormatNumber(costs.ratio, 2));
  SetText(kIdCostsEffective, base::FormatNumber(costs.effective, 2));
  SetText(kIdCostsMonthlyRate, base::FormatMoney(costs.monthlyRate));
  SetText(kIdCostsMonths, base::FormatNumber(costs.months, 0));
  Enable(kIdCostsPrint);
}

bool TCreditCostsDialog::Command(int id) {
  if (id == kIdCostsPrint) {
    if (!PrintCreditCosts(m_data.costs, m_data.lender, Handle())) {
      payments::TellPrintFailure(payments::Printer().LastFailure(), kCreditCostsPrintout, Handle());
    }
    // True even after a failed printout: the command was handled and the user has been told.
    return true;
  }
  return TDialog::Command(id);
}

void RegisterCreditDialogs() {
  RegisterRecordListDialogs<Credit, TCreditDialog>(ListSetup);
  RegisterConditionsDialog<CreditConditions, Credit>(OffersSetup);
  qtplatform::RegisterDialogRunner(kCreditCostsResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* data = dynamic_cast<CreditCostsData*>(request.data);
                                     if (data == nullptr) return -1;
                                     TCreditCostsDialog dialog(parent, *data);
                                     return dialog.Execute();
                                   });
}

int ShowCreditList(platform::WindowHandle owner) {
  return RunResource(kCreditListResource, owner);
}

int ShowCreditConditions(Credit* credit, bool ask, platform::WindowHandle owner) {
  return RunConditionsDialog(kCreditConditionsResource, credit, ask, owner);
}

int ShowCreditCosts(const platform::FieldAccess& creditFields, platform::WindowHandle owner) {
  CreditCostsData data;
  data.costs = CreditCostsFromFields(creditFields);
  data.lender = creditFields.FieldText(kIdCreditLender);
  // `data` is a local snapshot; its address stays valid because the dialog has ended when
  // RunResource returns.
  return RunResource(kCreditCostsResource, owner, &data);
}

void InstallCreditCalculator() {
  RegisterCreditDialogs();
  shell::RegisterCommand(shell::kCmdCreditCalculator,
                         [] { return ShowCreditList(platform::FrameWindow()); });
  shell::RegisterCommand(shell::kCmdCreditConditions, [] {
    // With no target record the dialog's Validate returns before the question, so `ask` has no
    // effect here.
    return ShowCreditConditions(nullptr, false, platform::FrameWindow());
  });
}

}  // namespace calculators::ui

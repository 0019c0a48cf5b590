/*
 * Connects the investment calculator's menu commands to its dialogs. The list and the record
 * dialog come from the shared record list template, configured here, and the offers database from
 * the shared conditions dialog. Commands open dialogs by resource name, so the runners have to be
 * registered first. The record dialog works on the copy inside a RecordEdit, which the list takes
 * over after OK.
 */
#include "calculators/ui/investment_dialogs.h"

#include <memory>

#include "calculators/calculate_investment.h"
#include "calculators/record_fields.h"
#include "calculators/ui/conditions_dialog.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace calculators::ui {

namespace {

// Passed as a function, not a value: the list's runner calls it again for each dialog it opens.
RecordListSetup<Investment> ListSetup() {
  return {kInvestmentFileName,
          kInvestmentListResource,
          kInvestmentListHelpContext,
          kInvestmentResource,
          "Anlagerechner: Neue Anlage",
          kNewInvestmentHelpContext,
          "Anlagerechner: Anlage bearbeiten",
          kEditInvestmentHelpContext,
          [](const Investment& investment) { return InvestmentLine(investment); },
          "Die Daten konnten nicht gespeichert werden. Datei ist beschädigt.",
          "Allgemeiner Fehler"};
}

ConditionsSetup<Investment> OffersSetup() {
  return {kInvestmentConditionsResource,
          kInvestmentConditionsHelpContext,
          kInvestmentConditionsFileName,
          [](const Investment& offer) { return InvestmentOfferLine(offer); },
          kInvestmentOverwriteQuestion,
          kInvestmentDatabaseCaption};
}

}  // namespace

// Keeps a reference to `edit`, which must outlive the dialog; an empty caption leaves the title
// alone.
TInvestmentDialog::TInvestmentDialog(QWidget* parent, RecordEdit<Investment>& edit)
    : TDialog(parent, kInvestmentResource), m_edit(edit) {
  SetHelpContext(edit.helpContext);
  if (!edit.caption.empty()) SetCaption(edit.caption);
}

void TInvestmentDialog::SetupDialog() {
  ShowInvestmentFields(*this, m_edit.record);
}

bool TInvestmentDialog::Command(int id) {
  if (id == kIdCalculate) {
    CalculateInvestment(*this);
    return true;
  }
  if (id == kIdDatabase) {
    // The offer goes into the record, not into the controls, so the fields have to be filled again
    // afterwards.
    ShowInvestmentConditions(&m_edit.record, true, Handle());
    ShowInvestmentFields(*this, m_edit.record);
    return true;
  }
  return TDialog::Command(id);
}

// The result of reading the fields decides whether OK is accepted; the list entry itself changes
// only once the dialog has answered IDOK.
bool TInvestmentDialog::Validate() {
  return ReadInvestmentFields(*this, m_edit.record);
}

void RegisterInvestmentDialogs() {
  RegisterRecordListDialogs<Investment, TInvestmentDialog>(ListSetup);
  RegisterConditionsDialog<InvestmentConditions, Investment>(OffersSetup);
}

int ShowInvestmentList(platform::WindowHandle owner) {
  return RunResource(kInvestmentListResource, owner);
}

int ShowInvestmentConditions(Investment* investment, bool ask, platform::WindowHandle owner) {
  return RunConditionsDialog(kInvestmentConditionsResource, investment, ask, owner);
}

void InstallInvestmentCalculator() {
  RegisterInvestmentDialogs();
  shell::RegisterCommand(shell::kCmdInvestmentCalculator,
                         [] { return ShowInvestmentList(platform::FrameWindow()); });
  // From the menu there is no investment to replace, hence the null record and no overwrite
  // question.
  shell::RegisterCommand(shell::kCmdInvestmentConditions, [] {
    return ShowInvestmentConditions(nullptr, false, platform::FrameWindow());
  });
}

}  // namespace calculators::ui

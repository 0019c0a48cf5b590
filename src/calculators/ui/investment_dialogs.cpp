#include "calculators/ui/investment_dialogs.h"

#include <memory>

#include "calculators/calculate_investment.h"
#include "calculators/record_fields.h"
#include "calculators/ui/conditions_dialog.h"
#include "calculators/ui/conditions_request.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace calculators::ui {

namespace {

using InvestmentListDialog = TRecordListDialog<Investment>;
using InvestmentConditionsDialog = TConditionsDialog<InvestmentConditions, Investment>;

RecordListSpec<Investment> ListSpec() {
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

ConditionsSpec<Investment> OffersSpec() {
  return {kInvestmentConditionsResource,
          kInvestmentConditionsHelpContext,
          kInvestmentConditionsFileName,
          [](const Investment& offer) { return InvestmentOfferLine(offer); },
          kInvestmentOverwriteQuestion,
          kInvestmentDatabaseCaption};
}

}  // namespace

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
    ShowInvestmentConditions(&m_edit.record, true, Handle());
    ShowInvestmentFields(*this, m_edit.record);
    return true;
  }
  return TDialog::Command(id);
}

bool TInvestmentDialog::Validate() {
  return ReadInvestmentFields(*this, m_edit.record);
}

void RegisterInvestmentDialogs() {
  qtplatform::RegisterDialogRunner(
      kInvestmentListResource, [](QWidget* parent, platform::DialogRequest&) {
        std::unique_ptr<InvestmentListDialog> dialog;
        {
          platform::WaitCursor wait;
          dialog = std::make_unique<InvestmentListDialog>(parent, ListSpec());
        }
        return dialog->Execute();
      });
  qtplatform::RegisterDialogRunner(
      kInvestmentResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* edit = dynamic_cast<RecordEdit<Investment>*>(request.data);
        if (edit == nullptr) return -1;
        TInvestmentDialog dialog(parent, *edit);
        return dialog.Execute();
      });
  qtplatform::RegisterDialogRunner(
      kInvestmentConditionsResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* wanted = dynamic_cast<ConditionsRequest<Investment>*>(request.data);
        std::unique_ptr<InvestmentConditionsDialog> dialog;
        {
          platform::WaitCursor wait;
          dialog = std::make_unique<InvestmentConditionsDialog>(
              parent, OffersSpec(), wanted ? wanted->target : nullptr, wanted && wanted->ask);
        }
        return dialog->Execute();
      });
}

int ShowInvestmentList(platform::WindowHandle owner) {
  platform::DialogRequest request;
  request.resource = kInvestmentListResource;
  request.owner = owner;
  return platform::RunDialog(request);
}

int ShowInvestmentConditions(Investment* investment, bool ask, platform::WindowHandle owner) {
  ConditionsRequest<Investment> wanted;
  wanted.target = investment;
  wanted.ask = ask;
  platform::DialogRequest request;
  request.resource = kInvestmentConditionsResource;
  request.owner = owner;
  request.data = &wanted;
  return platform::RunDialog(request);
}

void InstallInvestmentCalculator() {
  RegisterInvestmentDialogs();
  shell::RegisterCommand(shell::kCmdInvestmentCalculator,
                         [] { return ShowInvestmentList(platform::FrameWindow()); });
  shell::RegisterCommand(shell::kCmdInvestmentConditions, [] {
    return ShowInvestmentConditions(nullptr, false, platform::FrameWindow());
  });
}

}  // namespace calculators::ui

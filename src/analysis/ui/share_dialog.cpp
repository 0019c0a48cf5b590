/*
 * Takes one category, income or expenses, and a period, and shows the category's share chart on
 * OK. CategoryChosen accepts a category only after checking its sons and then ends the picker, as
 * one is enough.
 */
#include "analysis/ui/share_dialog.h"

#include "analysis/chart_evaluation.h"
#include "analysis/ui/chart_dialog_ids.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"

namespace analysis::ui {

TShareDialog::TShareDialog(QWidget* parent)
    : TChartSelectionDialog(parent, kShareResource, kHelpShare, kIdShareFrom, kIdShareTo) {}

void TShareDialog::SetupDialog() {
  TChartSelectionDialog::SetupDialog();
  CheckRadio(kIdIncome, kIdExpenses, kIdIncome);
}

bool TShareDialog::Command(int id) {
  if (id == kIdShareCategoryButton) {
    OpenCategoryPicker();
    return true;
  }
  return TChartSelectionDialog::Command(id);
}

void TShareDialog::CategoryChosen(const categories::CategoryChoice& choice) {
  // The check comes before m_index and the text are set, so a refused category leaves an earlier
  // choice in place.
  if (const auto error = CheckShareCategory(choice.Sons)) {
    Refuse(*error);  // the picker stays open for another choice
    return;
  }
  m_index = choice.Index;
  SetText(kIdShareCategory, choice.Name);
  CloseCategoryPicker();
}

bool TShareDialog::Validate() {
  base::TDate from;
  base::TDate to;
  if (!ReadPeriod(from, to)) return false;
  // An index of 0 means that no category has been accepted yet, and the check is told so.
  if (const auto error = CheckShare(m_index != 0, from, to, kIdShareTo)) {
    Refuse(*error);
    return false;
  }
  const bool income = IsChecked(kIdIncome);
  platform::WaitCursor wait;
  TChartEvaluation charts(CurrentChartSources());
  // The evaluation's own result is passed on, so a share chart that reports false does not count
  // as a valid OK.
  return charts.ShowShareChart(platform::FrameWindow(), nullptr, from, to, income, m_index);
}

}  // namespace analysis::ui

/*
 * Collects categories for a comparison chart and shows the chart on OK. Each category from the
 * picker passes through CategoryChosen into m_list, which gives the place in the visible list and
 * later the codes for the evaluation. Validate returns false on bad input, before any chart is
 * made.
 */
#include "analysis/ui/comparison_dialog.h"

#include "analysis/chart_evaluation.h"
#include "analysis/chart_params.h"
#include "analysis/ui/chart_dialog_ids.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"

namespace analysis::ui {

TComparisonDialog::TComparisonDialog(QWidget* parent)
    : TChartSelectionDialog(parent, kComparisonResource, kHelpComparison, kIdComparisonFrom,
                            kIdComparisonTo),
      m_list(kMaxComparisonCategories) {}

void TComparisonDialog::SetupDialog() {
  TChartSelectionDialog::SetupDialog();
  CheckRadio(kIdColumns, kIdBars, kIdColumns);
}

bool TComparisonDialog::Command(int id) {
  if (id == kIdComparisonCategoryButton) {
    OpenCategoryPicker();
    return true;
  }
  if (id == kIdColumns || id == kIdBars) {
    CheckRadio(kIdColumns, kIdBars, id);
    return true;
  }
  return TChartSelectionDialog::Command(id);
}

void TComparisonDialog::CategoryChosen(const categories::CategoryChoice& choice) {
  const TChoiceList::Added added = m_list.Add(choice.Name, choice.Index);
  // Only a newly added entry goes into the list box, at the position m_list reports, so both keep
  // the same order.
  if (added.added) InsertString(kIdComparisonList, added.position, choice.Name);
  // The tenth category ends the picker and turns its button off. Nothing here takes entries out
  // again, so the button stays off while the dialog lives.
  if (m_list.Full()) {
    CloseCategoryPicker();
    Disable(kIdComparisonCategoryButton);
  }
}

bool TComparisonDialog::Validate() {
  base::TDate from;
  base::TDate to;
  if (!ReadPeriod(from, to)) return false;
  if (const auto error = CheckComparison(m_list.Count(), from, to, kIdComparisonFrom)) {
    Refuse(*error);
    return false;
  }
  const bool columns = IsChecked(kIdColumns);
  platform::WaitCursor wait;
  TChartEvaluation charts(CurrentChartSources());
  charts.ShowComparisonChart(platform::FrameWindow(), nullptr, from, to, m_list.Codes(), columns);
  return true;
}

}  // namespace analysis::ui

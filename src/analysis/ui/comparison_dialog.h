#pragma once

// VERGLEICHDLG "Kategorien vergleichen...": up to 10 categories in a sorted list,
// columns or bars, and the period; OK shows their totals side by side.

#include "analysis/ui/chart_selection_dialog.h"

namespace analysis::ui {

class TComparisonDialog : public TChartSelectionDialog {
  Q_OBJECT

public:
  explicit TComparisonDialog(QWidget* parent);
  bool Command(int id) override;
  const TChoiceList& Choices() const { return m_list; }

protected:
  void SetupDialog() override;
  bool Validate() override;
  void CategoryChosen(const categories::CategoryChoice& choice) override;

private:
  TChoiceList m_list;
};

}  // namespace analysis::ui

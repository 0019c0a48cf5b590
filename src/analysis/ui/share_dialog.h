#pragma once

// ANTEILDLG "Prozentualer Anteil...": one category with sons, income or expenses, and the
// period; OK shows the share as a pie.

#include "analysis/ui/chart_selection_dialog.h"

namespace analysis::ui {

class TShareDialog : public TChartSelectionDialog {
  Q_OBJECT

public:
  explicit TShareDialog(QWidget* parent);
  bool Command(int id) override;
  std::int32_t ChosenIndex() const { return m_index; }

protected:
  void SetupDialog() override;
  bool Validate() override;
  void CategoryChosen(const categories::CategoryChoice& choice) override;

private:
  std::int32_t m_index = 0;  // 0: none chosen
};

}  // namespace analysis::ui

#pragma once

// VERLAUFDLG "Verlauf von Konto-/Kategorieständen...": up to 5 categories and accounts in
// a sorted list and the period; OK shows their course as lines.

#include "analysis/ui/chart_selection_dialog.h"

namespace analysis::ui {

class TCourseDialog : public TChartSelectionDialog {
  Q_OBJECT

public:
  explicit TCourseDialog(QWidget* parent);
  bool Command(int id) override;
  const TChoiceList& Choices() const { return m_list; }

protected:
  bool Validate() override;
  void CategoryChosen(const categories::CategoryChoice& choice) override;

private:
  void Take(const std::string& name, std::int32_t code);

  TChoiceList m_list;
};

}  // namespace analysis::ui

#pragma once

// The common part of the three selection dialogs: the two date fields made at run time
// beside "Zeitraum von:" and "bis:" (1 January and 31 December of the year of today),
// the category picker that stays open, and the refusal of an input (beep and box).

#include <memory>
#include <optional>

#include "analysis/selection_checks.h"
#include "categories/category_choice.h"
#include "shell/date_field_dialog.h"

namespace analysis::ui {

class TChartCategoryPicker;

class TChartSelectionDialog : public shell::TDateFieldDialog {
  Q_OBJECT

public:
  TChartSelectionDialog(QWidget* parent, std::string_view resource, std::int32_t helpContext,
                        int fromId, int toId);
  ~TChartSelectionDialog() override;

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

  // The open picker, or nullptr.
  TChartCategoryPicker* Picker() const { return m_picker; }

protected:
  void SetupDialog() override;
  // A category the picker sent.
  virtual void CategoryChosen(const categories::CategoryChoice& choice) = 0;
  // Runs the picker until the user or CloseCategoryPicker ends it.
  void OpenCategoryPicker();
  void CloseCategoryPicker();
  // Reads both dates (a bad one was told and keeps the dialog open).
  bool ReadPeriod(base::TDate& from, base::TDate& to);
  // Beep, the box, and the focus to the error's field.
  void Refuse(const SelectionError& error);

private:
  int m_fromId;
  int m_toId;
  shell::TDateField* m_from = nullptr;
  shell::TDateField* m_to = nullptr;
  categories::CategoryChoice m_choice;
  TChartCategoryPicker* m_picker = nullptr;
};

}  // namespace analysis::ui

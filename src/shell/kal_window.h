#pragma once

#include <QWidget>

#include "shell/kal_state.h"

namespace shell {

class TDateField;

// The month calendar below a date field: a pop-up that never takes the activation,
// 130 x 110 pixels with a thin border. Every move writes the selected date into the
// field at once. The keys reach it through the field's button; the mouse picks a day or
// turns the month with the two arrows.
class TKalWindow : public QWidget {
  Q_OBJECT

public:
  static constexpr int kBorder = 1;

  // Opens on `date` (the caller has decided it: the field's date, or Today).
  TKalWindow(TDateField* field, const base::TDate& date);

  const TKalState& State() const { return m_state; }

  // A navigation key passed on by the field's button.
  void Key(KalKey key);
  // The mouse in client coordinates (inside the border).
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Changed(KalChange change);
  void WriteDate();

  TDateField* m_field;
  TKalState m_state;
};

}  // namespace shell

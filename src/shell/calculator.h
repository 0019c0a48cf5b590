#pragma once

#include <QWidget>

#include <string>

#include "shell/pocket_calculator.h"

class QLineEdit;

namespace shell {

// Toolbar button 4. The desktop calculator named by the setting [Kassiopa] Rechner in
// win.ini (a program name looked up on PATH, or a path), else the first of the usual
// desktop calculators found on PATH, is started once; while it still runs it is not
// started again. Without any, the built-in pocket calculator "RECHNER" opens, or comes
// to the front when it is open already.
void StartOrFocusCalculator();

// The program the setting or the desktop offers, or "" when there is none.
std::string FindDesktopCalculator();

// The built-in calculator window, titled "RECHNER".
class TCalculatorWindow : public QWidget {
  Q_OBJECT

public:
  explicit TCalculatorWindow(QWidget* parent = nullptr);
  const TPocketCalculator& Calculator() const { return m_calculator; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Press(const QString& key);

  TPocketCalculator m_calculator;
  QLineEdit* m_display;
};

// The open built-in calculator, or nullptr.
TCalculatorWindow* OpenCalculatorWindow();

}  // namespace shell

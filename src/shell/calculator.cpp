/*
 * Offers a calculator: an external desktop program if one can be found and started, else a small
 * window of its own. Button clicks and key presses in that window both end in Press, which passes
 * them to the pocket calculator and then refreshes the display. The two globals remember what is
 * open, so a second call does not open another.
 */
#include "shell/calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/profile.h"
#include "platform/program_starter.h"

namespace shell {
namespace {

// A QPointer turns null when its window is deleted, so closing the window is enough to let the
// next call start afresh.
QPointer<TCalculatorWindow> g_window;
// Zero means that no program has been started.
platform::ProgramId g_started = 0;

constexpr const char* kDesktopCalculators[] = {"gnome-calculator", "kcalc",         "galculator",
                                               "mate-calc",        "qalculate-gtk", "xcalc"};

}  // namespace

std::string FindDesktopCalculator() {
  const std::string setting = platform::GetProfileString("Kassiopa", "Rechner", "");
  if (!setting.empty()) {
    if (const auto found = platform::FindProgram(setting)) return found->string();
    // A setting that cannot be found does not fall back to the list below; the empty answer leads
    // to the built-in window.
    return {};
  }
  for (const char* name : kDesktopCalculators) {
    if (const auto found = platform::FindProgram(name)) return found->string();
  }
  return {};
}

TCalculatorWindow* OpenCalculatorWindow() {
  return g_window.data();
}

void StartOrFocusCalculator() {
  if (g_window != nullptr) {
    // Brings the window back if it was minimized, which raising alone would not do.
    g_window->showNormal();
    g_window->raise();
    g_window->activateWindow();
    return;
  }
  if (g_started != 0 && platform::CurrentProgramStarter().IsRunning(g_started)) return;
  const std::string program = FindDesktopCalculator();
  if (!program.empty()) {
    platform::StartRequest request;
    request.program = program;
    g_started = platform::StartProgram(request);
    // An id of 0 means the start failed, and the built-in window opens instead.
    if (g_started != 0) return;
  }
  g_window = new TCalculatorWindow(nullptr);
  // The window has no parent to delete it, so it deletes itself on closing.
  g_window->setAttribute(Qt::WA_DeleteOnClose);
  g_window->show();
  g_window->activateWindow();
}

TCalculatorWindow::TCalculatorWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("calculator"));
  setWindowTitle(QStringLiteral("RECHNER"));
  m_display = new QLineEdit(QString::fromStdString(m_calculator.Display()), this);
  m_display->setReadOnly(true);
  m_display->setAlignment(Qt::AlignRight);
  // Neither the display nor the buttons take the focus, so typed keys arrive at the window's
  // keyPressEvent.
  m_display->setFocusPolicy(Qt::NoFocus);
  QFont font = m_display->font();
  font.setPointSize(font.pointSize() + 4);
  m_display->setFont(font);
  auto* grid = new QGridLayout(this);
  grid->addWidget(m_display, 0, 0, 1, 4);
  const char* keys[5][4] = {{"C", "←", "±", "/"},
                            {"7", "8", "9", "*"},
                            {"4", "5", "6", "-"},
                            {"1", "2", "3", "+"},
                            {"0", ",", "=", ""}};
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 4; ++column) {
      const QString key = QString::fromUtf8(keys[row][column]);
      // The empty label leaves the last cell of the grid free.
      if (key.isEmpty()) continue;
      auto* button = new QPushButton(key, this);
      button->setFocusPolicy(Qt::NoFocus);
      button->setObjectName(QStringLiteral("key_") + key);
      // The key is captured by value because the loop variable is gone when the button is clicked.
      connect(button, &QPushButton::clicked, this, [this, key] { Press(key); });
      grid->addWidget(button, row + 1, column);
    }
  }
}

void TCalculatorWindow::Press(const QString& key) {
  if (key.size() == 1 && key[0].isDigit()) {
    m_calculator.Digit(key[0].digitValue());
  } else if (key == QStringLiteral(",") || key == QStringLiteral(".")) {
    m_calculator.Comma();
  } else if (key == QStringLiteral("=")) {
    m_calculator.Equals();
  } else if (key == QStringLiteral("C")) {
    m_calculator.Clear();
  } else if (key == QStringLiteral("←")) {
    m_calculator.Backspace();
  } else if (key == QStringLiteral("±")) {
    m_calculator.Negate();
  } else if (key.size() == 1) {
    // This test must come last: "C", "←" and "±" are also single characters and would otherwise be
    // taken for operators.
    m_calculator.Operation(key[0].toLatin1());
  }
  m_display->setText(QString::fromStdString(m_calculator.Display()));
}

void TCalculatorWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // These keys are recognised by code, since their text is a control character or empty, and are
  // translated to the button labels Press knows.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Press(QStringLiteral("="));
  } else if (event->key() == Qt::Key_Backspace) {
    Press(QStringLiteral("←"));
  } else if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Delete) {
    Press(QStringLiteral("C"));
  } else if (text.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(text)) {
    Press(text);
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace shell

#include "shell/calculator.h"

#include <QCoreApplication>
#include <QEvent>

#include <fstream>

#include "shell/pocket_calculator.h"
#include "shell/shell_fixture.h"

namespace shell {
namespace {

TEST(PocketCalculatorTest, KeySequences) {
  struct Case {
    const char* keys;
    const char* display;
  };
  const Case cases[] = {
      {"12+3*2=", "30"},
      {"1,5+1,25=", "2,75"},
      {"10/4=", "2,5"},
      {"7/0=", "Fehler"},
      {"7/0=5", "5"},
      {"2+=", "4"},
      {"9-12=", "-3"},
      {"0,1+0,2=", "0,3"},
      {"5+-3=", "2"},
      {",5*2=", "1"},
      {"123B", "12"},
      {"4N+1=", "-3"},
      {"99999999*99999999=", "Fehler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TPocketCalculator calc;
    for (const char* k = c.keys; *k != '\0'; ++k) {
      if (*k >= '0' && *k <= '9') {
        calc.Digit(*k - '0');
      } else if (*k == ',') {
        calc.Comma();
      } else if (*k == '=') {
        calc.Equals();
      } else if (*k == 'B') {
        calc.Backspace();
      } else if (*k == 'N') {
        calc.Negate();
      } else {
        calc.Operation(*k);
      }
    }
    EXPECT_EQ(calc.Display(), c.display);
  }
}

class CalculatorButtonTest : public shelltest::ShellTest {};

TEST_F(CalculatorButtonTest, WithoutADesktopCalculatorTheBuiltInOneOpensOnceAndComesToTheFront) {
  {
    std::ofstream ini(m_dir.Path() / "win.ini");
    ini << "[Kassiopa]\nRechner=no-such-calculator-on-this-machine\n";
  }
  EXPECT_EQ(FindDesktopCalculator(), "");
  StartOrFocusCalculator();
  TCalculatorWindow* window = OpenCalculatorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "RECHNER");
  StartOrFocusCalculator();
  EXPECT_EQ(OpenCalculatorWindow(), window);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(OpenCalculatorWindow(), nullptr);
}

TEST_F(CalculatorButtonTest, TheSettingNamesTheProgram) {
  {
    std::ofstream ini(m_dir.Path() / "win.ini");
    ini << "[Kassiopa]\nRechner=sh\n";
  }
  EXPECT_NE(FindDesktopCalculator().find("sh"), std::string::npos);
}

}  // namespace
}  // namespace shell

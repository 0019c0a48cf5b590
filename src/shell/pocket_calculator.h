#pragma once

#include <string>

namespace shell {

// The arithmetic of the built-in pocket calculator: a display, one pending operation
// and the number being typed, as a simple desk calculator works ("12 + 3 * 2 =" gives
// 30: every operation applies to the result so far). Numbers are shown in the German
// notation (decimal comma, no thousands dots); division by zero shows "Fehler" until
// the next clear or digit.
class TPocketCalculator {
public:
  void Digit(int digit);  // 0 ... 9
  void Comma();
  void Operation(char op);  // '+', '-', '*', '/'
  void Equals();
  void Clear();
  void Backspace();
  void Negate();

  const std::string& Display() const { return m_display; }
  double Value() const;

private:
  void Apply();
  void ShowNumber(double value);

  std::string m_display = "0";
  double m_accumulator = 0;
  char m_pending = 0;
  bool m_typing = false;
  bool m_error = false;
};

}  // namespace shell

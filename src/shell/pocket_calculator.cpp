/*
 * Keeps a running result, one waiting operator and the display text, which doubles as the input
 * buffer. Digits edit the text; an operator or equals reads it back as a number, applies the
 * waiting operator and shows the result. The typing flag tells whether the next digit extends the
 * text or starts a new number. In the error state operators and editing keys do nothing.
 */
#include "shell/pocket_calculator.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace shell {

double TPocketCalculator::Value() const {
  if (m_error) return 0;
  std::string text = m_display;
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return std::strtod(text.c_str(), nullptr);
}

void TPocketCalculator::ShowNumber(double value) {
  // The limit keeps the printed number well within the buffer below.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
    m_display = "Fehler";
    m_error = true;
    return;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10f", value);
  std::string text = buffer;
  // Drop trailing zeros of the decimals and a lone point.
  while (!text.empty() && text.back() == '0') text.pop_back();
  // 100 prints as "100.0000000000"; the zeros go as far as the point, then the point goes, leaving
  // "100".
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative value such as -1e-12 rounds to "-0" here.
  if (text == "-0") text = "0";
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  m_display = text;
}

void TPocketCalculator::Digit(int digit) {
  if (digit < 0 || digit > 9) return;
  if (m_error) Clear();
  // A lone "0" is replaced, so 0 followed by 7 shows "7" and not "07".
  if (!m_typing || m_display == "0") {
    m_display = std::to_string(digit);
    m_typing = true;
    return;
  }
  // The 16 characters include the comma and the sign.
  if (m_display.size() < 16) m_display += static_cast<char>('0' + digit);
}

void TPocketCalculator::Comma() {
  if (m_error) Clear();
  if (!m_typing) {
    m_display = "0,";
    m_typing = true;
    return;
  }
  if (m_display.find(',') == std::string::npos) m_display += ',';
}

void TPocketCalculator::Apply() {
  const double operand = Value();
  switch (m_pending) {
    case '+':
      m_accumulator += operand;
      break;
    case '-':
      m_accumulator -= operand;
      break;
    case '*':
      m_accumulator *= operand;
      break;
    case '/':
      if (operand == 0) {
        m_display = "Fehler";
        m_error = true;
        m_pending = 0;
        return;
      }
      m_accumulator /= operand;
      break;
    default:
      // With no operator waiting, the number shown becomes the first operand.
      m_accumulator = operand;
      break;
  }
  ShowNumber(m_accumulator);
}

void TPocketCalculator::Operation(char op) {
  if (m_error) return;
  // A second operator pressed straight after the first only replaces it: "12 + *" leaves 12 and
  // waits to multiply.
  if (m_typing || m_pending == 0) Apply();
  // Apply can itself end in an error, by division by zero or a result too large.
  if (m_error) return;
  m_pending = op;
  m_typing = false;
}

void TPocketCalculator::Equals() {
  if (m_error) return;
  // Directly after an operator the number shown serves as second operand too: "5 + =" gives 10.
  Apply();
  m_pending = 0;
  m_typing = false;
}

void TPocketCalculator::Clear() {
  m_display = "0";
  m_accumulator = 0;
  m_pending = 0;
  m_typing = false;
  m_error = false;
}

void TPocketCalculator::Backspace() {
  // Only a number being typed can be shortened, not a computed result.
  if (m_error || !m_typing) return;
  m_display.pop_back();
  if (m_display.empty() || m_display == "-") m_display = "0";
}

void TPocketCalculator::Negate() {
  if (m_error || m_display == "0") return;
  if (m_display[0] == '-') {
    m_display.erase(0, 1);
  } else {
    m_display.insert(0, "-");
  }
  // The number shown becomes the operand being typed.
  m_typing = true;
}

}  // namespace shell

#include "payments/decimal_counter.h"

namespace payments {

void DecimalCounter::SetFromInt(std::uint32_t value) {
  Clear();
  for (int i = 0; i < kDigits && value != 0; ++i) {
    m_digits[i] = static_cast<std::uint8_t>(value % 10);
    value /= 10;
  }
}

void DecimalCounter::SetFromText(std::string_view text) {
  Clear();
  int i = 0;
  for (auto it = text.rbegin(); it != text.rend() && i < kDigits; ++it) {
    if (*it >= '0' && *it <= '9') m_digits[i++] = static_cast<std::uint8_t>(*it - '0');
  }
}

void DecimalCounter::Add(const DecimalCounter& other) {
  int carry = 0;
  for (int i = 0; i < kDigits; ++i) {
    const int sum = m_digits[i] + other.m_digits[i] + carry;
    m_digits[i] = static_cast<std::uint8_t>(sum % 10);
    carry = sum / 10;
  }
}

void DecimalCounter::Add(std::uint32_t value) {
  DecimalCounter other;
  other.SetFromInt(value);
  Add(other);
}

std::string DecimalCounter::Digits(int n) const {
  std::string out;
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = n - 1; i >= 0; --i) out.push_back(i < kDigits ? char('0' + m_digits[i]) : '0');
  return out;
}

int DecimalCounter::SignificantDigits() const {
  for (int i = kDigits - 1; i >= 0; --i)
    if (m_digits[i] != 0) return i + 1;
  return 0;
}

}  // namespace payments

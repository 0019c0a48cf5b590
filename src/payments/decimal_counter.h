#pragma once

// DecimalCounter: an unsigned decimal number of 20 digits, the running sums of a DTAUS
// file (amounts in pfennig, account numbers, bank codes). Held as digits so that sums of
// 10-digit account numbers never meet the limits of a binary integer; a carry out of the
// 20th digit is lost, as the E record's fields are far narrower anyway.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace payments {

class DecimalCounter {
public:
  static constexpr int kDigits = 20;

  DecimalCounter() = default;

  void Clear() { m_digits.fill(0); }
  void SetFromInt(std::uint32_t value);
  // Every character that is not 0-9 is ignored; the remaining digits are read from the
  // right (more than 20: only the lowest 20 count).
  void SetFromText(std::string_view text);
  void Add(const DecimalCounter& other);
  void Add(std::uint32_t value);

  // Exactly `n` digits with leading zeros: the n lowest digits, or all 20 preceded by
  // n - 20 zeros.
  std::string Digits(int n) const;
  // How many digits the number needs (0 for zero).
  int SignificantDigits() const;

  friend bool operator==(const DecimalCounter&, const DecimalCounter&) = default;

private:
  std::array<std::uint8_t, kDigits> m_digits{};  // least significant first
};

}  // namespace payments

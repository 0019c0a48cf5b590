#pragma once

#include <string>
#include <string_view>

namespace base {

// Kinds of number input errors. The numbers are those the error texts are chosen by.
enum class NumberError {
  kNone = 0,
  kBadStart = 1,        // the first character is not "+", "-", "," or a digit
  kSignOnly = 2,        // a sign (or comma) without any digit
  kBadCharacter = 3,    // a character that does not belong, a misplaced "." or ","
  kTooManyDecimals = 4  // more digits after the comma than the field allows
};

struct NumberParse {
  double value = 0.0;  // 0 after an error
  NumberError error = NumberError::kNone;
  // 1-based position of the error in the text as given (leading blanks counted); one past
  // the last character when the text ends too early; 0 without error. Every character
  // before an error is ASCII, so the position counts bytes, code points and UTF-16 units
  // alike: a dialog selects from position - 1 (0-based) to the end.
  int position = 0;
};

// Reads a number in German notation: optional sign, digits with "." as thousands
// separator (only right after a digit and before the comma), "," before at most
// `decimals` decimal digits. Blanks at both ends are ignored; an empty text reads as 0
// without error (readers test for empty input before they parse).
// Examples: "1.234,56" -> 1234.56, "-,5" -> -0.5, "12a" -> error 3 at 3.
NumberParse ParseNumber(std::string_view text, int decimals);

// The German error text for `error`, shown under the caption NumberErrorCaption(). `dots`
// tells whether the field allows signs, comma and thousands dots; `decimals` is the
// field's number of decimals. Empty for kNone.
std::string NumberErrorText(NumberError error, int decimals, bool dots);

// "Falsche Zahleneingabe!"
std::string NumberErrorCaption();

}  // namespace base

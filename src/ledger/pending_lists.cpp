#include "ledger/pending_lists.h"

#include <utility>

#include "base/date_text.h"
#include "base/utf8.h"

namespace ledger {

namespace {

DueBookingEditor& Editor() {
  static DueBookingEditor editor;
  return editor;
}

// The first `count` characters of a UTF-8 text (a malformed byte counts as one).
std::string FirstChars(const std::string& text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    const base::Utf8Sequence seq = base::DecodeUtf8At(text, pos);
    pos += seq.length == 0 ? 1 : seq.length;
  }
  return text.substr(0, pos);
}

std::string ShortDate(const base::TDate& date) {
  return base::FormatDate(date, base::DateFormat::kDayMonthShortYear);
}

}  // namespace

std::string DuePaymentText(const DuePayment& payment) {
  return ShortDate(payment.date) + "\t" + FirstChars(payment.category, 30) + " \t" +
         FirstChars(payment.recipient, 30) + " ";
}

void SetDueBookingEditor(DueBookingEditor editor) {
  Editor() = std::move(editor);
}

const DueBookingEditor& CurrentDueBookingEditor() {
  return Editor();
}

std::string DeadlineLineText(const DeadlineLine& line) {
  if (line.booking) {
    return std::to_string(line.index) + "\t" + ShortDate(line.date) + "\tAusgeführt: " + line.text;
  }
  std::string text = FirstChars(line.text, 64);
  if (text.size() < line.text.size()) text += " ...";
  return "\t" + ShortDate(line.date) + "\t" + text;
}

}  // namespace ledger

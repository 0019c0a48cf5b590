#include "ledger/run/pending_lists.h"

#include <utility>

#include "base/date_text.h"
#include "base/number_text.h"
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

// Where a tab stop of the lists lies: the stops are counted from an origin 19 pixels
// left of the line.
constexpr int kTabOrigin = -19;
int TabX(const platform::Rect& rect, int stop) {
  return rect.left + kTabOrigin + stop;
}

constexpr platform::Color kNavy{0, 0, 128};
constexpr platform::Color kLightGrey{192, 192, 192};
constexpr platform::Color kRed{255, 0, 0};

void LineBackground(platform::DrawContext& dc, const platform::Rect& rect, bool selected) {
  platform::Brush brush;
  brush.color = selected ? kNavy : kLightGrey;
  dc.FillRect(rect, brush);
  dc.SetBackground(platform::BackgroundMode::Transparent, brush.color);
  dc.SetTextColor(selected ? platform::kWhite : platform::kBlack);
}

void Cell(platform::DrawContext& dc, const platform::Rect& rect, int left, int right,
          std::string_view text, unsigned align = platform::kAlignLeft) {
  dc.DrawText(platform::Rect{left, rect.top, right, rect.bottom}, text,
              align | platform::kAlignVCenter | platform::kSingleLine);
}

// The 16 × 16 icon of an execution kind, one column per AKTION and one row per state
// (selected, not selected): a framed letter, "A" marked executed, "D" Datex-J, "C" the
// diskette clearing, "Ü" the transfer form.
void DrawActionIcon(platform::DrawContext& dc, const platform::Rect& box, std::uint8_t action,
                    bool selected) {
  static constexpr std::string_view kLetters[] = {"A", "D", "C", "Ü"};
  static constexpr platform::Color kColours[] = {
      {0, 128, 0}, {0, 0, 192}, {128, 0, 128}, {160, 80, 0}};
  const platform::Color ink = selected ? platform::kWhite : kColours[action & 3];
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, ink});
  dc.SetBrush(platform::Brush{platform::BrushStyle::Null, platform::kWhite, {}});
  dc.DrawRectangle(box);
  dc.SetTextColor(ink);
  dc.DrawText(box, kLetters[action & 3],
              platform::kAlignCenter | platform::kAlignVCenter | platform::kSingleLine);
  dc.SetTextColor(selected ? platform::kWhite : platform::kBlack);
}

}  // namespace

void DrawDuePaymentLine(platform::DrawContext& dc, const platform::Rect& rect,
                        const DuePayment& payment, bool selected, bool focused) {
  LineBackground(dc, rect, selected);
  const int left = rect.left + 2;
  Cell(dc, rect, left, TabX(rect, 77), ShortDate(payment.date));
  Cell(dc, rect, TabX(rect, 77), TabX(rect, 250), FirstChars(payment.category, 30) + " ");
  Cell(dc, rect, TabX(rect, 250), TabX(rect, 439), FirstChars(payment.recipient, 30) + " ");
  if (payment.amount < 0 && !selected) dc.SetTextColor(kRed);
  const double amount = payment.amount < 0 ? -payment.amount : payment.amount;
  Cell(dc, rect, rect.left + 420 - 120, rect.left + 480, base::FormatNumber(amount, 2),
       platform::kAlignRight);
  const int iconTop = rect.top + (rect.Height() - 16) / 2;
  DrawActionIcon(dc, platform::Rect{rect.left + 485, iconTop, rect.left + 501, iconTop + 16},
                 payment.action, selected);
  if (focused) {
    dc.SetPen(
        platform::Pen{platform::PenStyle::Dot, 1, selected ? platform::kWhite : platform::kBlack});
    dc.SetBrush(platform::Brush{platform::BrushStyle::Null, platform::kWhite, {}});
    dc.DrawRectangle(rect);
  }
}

void DrawDeadlineLine(platform::DrawContext& dc, const platform::Rect& rect,
                      const DeadlineLine& line, bool selected) {
  LineBackground(dc, rect, selected);
  std::string number;
  std::string text = line.text;
  if (line.booking) {
    number = std::to_string(line.index);
    text = "Ausgeführt: " + text;
  } else {
    text = FirstChars(line.text, 64);
    if (text.size() < line.text.size()) text += " ...";
  }
  Cell(dc, rect, rect.left + 2, TabX(rect, 56), number);
  Cell(dc, rect, TabX(rect, 56), TabX(rect, 114), ShortDate(line.date));
  Cell(dc, rect, TabX(rect, 114), rect.right, text);
}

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

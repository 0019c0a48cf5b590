/*
 * Lays out two one-page printouts in millimetres and sends them to the shared printer context.
 * Both functions follow the same path: begin the job, print the title through Page, output a table
 * of labels and ready-made value texts row by row, and answer with the result of ending the job.
 * Page turns paper positions into device units, so the layout constants hold for different
 * printers.
 */
#include "calculators/printouts.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "calculators/asset.h"
#include "payments/printer_context.h"

namespace calculators {

namespace {

// The page layout, millimetres on the paper.
constexpr double kLeft = 20.0;
constexpr double kRight = 190.0;
constexpr double kTitleTop = 20.0;

// Credit costs: labels at the left, the values ending at kValueEnd, their unit behind.
constexpr double kLenderTop = 40.0;
constexpr double kCostsTop = 55.0;
constexpr double kCostsLine = 8.0;
constexpr double kValueEnd = 150.0;

// Asset: a framed table of kRowHeight rows with the labels left of kLabelColumn, the
// notes in a box below.
constexpr double kTableTop = 40.0;
constexpr double kRowHeight = 10.0;
constexpr double kLabelColumn = 85.0;
constexpr double kTextInset = 2.5;
constexpr double kNotesHeight = 60.0;
// Counted in characters, not bytes; FirstCharacters does the cutting.
constexpr std::size_t kPrintedNameLength = 77;

// Output at paper positions in millimetres, as the printer context's PrintAtMm takes
// them (less the printing offset of the device).
class Page {
public:
  explicit Page(payments::TPrinterContext& printer) : m_printer(printer) {}

  void Text(double x, double y, std::string_view text) { m_printer.TextAt(X(x), Y(y), text); }
  void TextRight(double right, double y, std::string_view text) {
    m_printer.TextRightAt(X(right), Y(y), text);
  }
  void Line(double x1, double y1, double x2, double y2) {
    m_printer.LineAt({X(x1), Y(y1)}, {X(x2), Y(y2)});
  }
  // Goes back to the normal font, which the rows printed afterwards rely on.
  void Title(std::string_view title) {
    m_printer.SelectLargeFont();
    Text(kLeft, kTitleTop, title);
    m_printer.SelectNormalFont();
  }

private:
  // Device coordinates begin at the printing offset, not at the paper's edge: with an offset of 5
  // mm, a position 20 mm from the edge is converted as 15 mm.
  int X(double mm) const { return m_printer.MmToDeviceX(mm - m_printer.OffsetMmX()); }
  int Y(double mm) const { return m_printer.MmToDeviceY(mm - m_printer.OffsetMmY()); }

  payments::TPrinterContext& m_printer;
};

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character. Cutting
    // "Büro" to 2 passes B and both bytes of ü, then stops at r and returns the 3 bytes of "Bü",
    // so no character is split.
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && characters++ == count) return text.substr(0, i);
  }
  return text;
}

// A value not given prints as nothing, without the unit, instead of showing its marker number.
std::string Money(double value) {
  return base::IsEmpty(value) ? std::string() : base::FormatMoney(value) + " DM";
}

}  // namespace

bool PrintCreditCosts(const CreditCosts& costs, const std::string& lender,
                      platform::WindowHandle owner) {
  payments::TPrinterContext& printer = payments::Printer();
  // A refused job returns before any output and without EndPrintJob.
  if (!printer.BeginPrintJob(owner, false)) return false;
  Page page(printer);
  page.Title("Kreditkostenberechnung");
  page.Text(kLeft, kLenderTop, kCostsLenderLabel);
  page.Text(kLeft + 70.0, kLenderTop, lender);
  // The unit is kept apart from the value so that the numbers end at the same edge, whether "DM",
  // "%" or nothing follows.
  struct Row {
    const char* label;
    std::string value;
    const char* unit;
  };
  const std::vector<Row> rows = {
      {kCostsPayoutLabel, base::FormatMoney(costs.payout), " DM"},
      {kCostsRateSumLabel, base::FormatMoney(costs.rateSum), " DM"},
      {kCostsCostsLabel, base::FormatMoney(costs.costs), " DM"},
      {kCostsRatioLabel, base::FormatNumber(costs.ratio, 2), "%"},
      {kCostsEffectiveLabel, base::FormatNumber(costs.effective, 2), "%"},
      {kCostsMonthlyRateLabel, base::FormatMoney(costs.monthlyRate), " DM"},
      {kCostsMonthsLabel, base::FormatNumber(costs.months, 0), ""},
  };
  // Seven rows of 8 mm starting at 55 put the last one at 103 mm.
  double y = kCostsTop;
  for (const Row& row : rows) {
    page.Text(kLeft, y, row.label);
    page.TextRight(kValueEnd, y, row.value);
    if (*row.unit != '\0') page.Text(kValueEnd, y, row.unit);
    y += kCostsLine;
  }
  return printer.EndPrintJob();
}

bool PrintAsset(const Asset& asset, platform::WindowHandle owner) {
  payments::TPrinterContext& printer = payments::Printer();
  if (!printer.BeginPrintJob(owner, false)) return false;
  Page page(printer);
  page.Title("Sachwertinformation");
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"Sachwertbezeichnung/Name:", FirstCharacters(asset.Name, kPrintedNameLength)},
      {"Kaufdatum:",
       base::IsEmpty(asset.PurchaseDate)
           ? std::string()
           : base::FormatDate(asset.PurchaseDate, base::DateFormat::kDayMonthShortYear)},
      {"Kaufpreis:", Money(asset.PurchasePrice)},
      {"Aktueller Wert:", Money(asset.CurrentValue)},
      {"Wertsteigerung pro Jahr:",
       base::IsEmpty(asset.Growth) ? std::string() : base::FormatNumber(asset.Growth, 2) + " %"},
      {"Notiz:", std::string()},
  };
  // Six rows of 10 mm starting at 40 leave y at 100, where the notes box begins; it ends at 160.
  // Another row moves the box and the frame down with it.
  double y = kTableTop;
  for (const auto& [label, value] : rows) {
    // Draws the upper edge of each row; the line after the loop closes the last one.
    page.Line(kLeft, y, kRight, y);
    page.Text(kLeft + kTextInset, y + kTextInset, label);
    if (!value.empty()) page.Text(kLabelColumn + kTextInset, y + kTextInset, value);
    y += kRowHeight;
  }
  // The notes fill a box of their own under the "Notiz:" row.
  page.Line(kLeft, y, kRight, y);
  // The inset is taken off on both sides: 190 - 20 - 5 leaves a width of 165 mm, and 60 - 5 a
  // height of 55 mm.
  printer.PrintInBoxMm(kLeft + kTextInset, y + kTextInset, kRight - kLeft - 2 * kTextInset,
                       kNotesHeight - 2 * kTextInset, asset.Notes);
  const double bottom = y + kNotesHeight;
  page.Line(kLeft, bottom, kRight, bottom);
  // The vertical lines come last because their length depends on where the rows ended.
  page.Line(kLeft, kTableTop, kLeft, bottom);
  page.Line(kRight, kTableTop, kRight, bottom);
  // Stops at y, not at bottom, so the column line does not cut through the notes.
  page.Line(kLabelColumn, kTableTop, kLabelColumn, y);
  return printer.EndPrintJob();
}

}  // namespace calculators

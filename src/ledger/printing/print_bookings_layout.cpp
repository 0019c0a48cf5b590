#include "ledger/printing/print_bookings_layout.h"

#include <cmath>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "payments/print_failure.h"

namespace ledger {
namespace {

// Millimetres and characters of the layout.
constexpr double kLeftMm = 5.0;
constexpr double kHeadingIndentMm = 1.0;
constexpr double kTextIndentMm = 10.0;
constexpr double kTopMm = 12.0;
constexpr double kLineMm = 4.0;
constexpr double kBottomReserveMm = 25.0;
constexpr double kRightMm = 6.0;
constexpr int kDateColumn = 12;
constexpr int kAccountColumn = 40;
constexpr int kAmountColumn = 15;
constexpr int kBalanceColumn = 16;
constexpr int kAmountEnd = 18;
constexpr int kAmountSignEnd = 16;
constexpr int kBalanceEnd = 2;

const char* SignLetter(double value) {
  return value >= 0 ? "H" : "S";
}

}  // namespace

payments::PrintFailure StatementFailure(StatementResult result) {
  switch (result) {
    case StatementResult::kNoPrinter:
      return payments::PrintFailure::kNotUsable;
    case StatementResult::kFailed:
      return payments::PrintFailure::kOutputFailed;
    case StatementResult::kNotStarted:
      return payments::PrintFailure::kNotStarted;
    case StatementResult::kCancelled:
      return payments::PrintFailure::kAborted;
    case StatementResult::kPrinted:
    case StatementResult::kNothingToPrint:
      break;
  }
  return payments::PrintFailure::kNone;
}

std::string StatementFailureText(StatementResult result) {
  return payments::PrintFailureText(StatementFailure(result), kStatementPrintout);
}

TStatementPrinter::TStatementPrinter(payments::TPrinterContext& printer,
                                     const safety::UserRecord& accountList,
                                     platform::WindowHandle parent)
    : m_printer(printer), m_parent(parent) {
  for (const safety::AccountListEntry& entry : accountList.UsedAccounts()) {
    m_names.emplace(entry.Number, entry.Name);
  }
}

TStatementPrinter::~TStatementPrinter() {
  if (m_started && !m_stopped) m_printer.EndPrintJob();
}

void TStatementPrinter::BeginPage() {
  payments::TPrinterContext& p = m_printer;
  p.SelectBoldFont();
  p.PrintPageHeader();
  const int y = p.MmToDeviceY(kTopMm);
  const int cw = p.CharWidth();
  const int rule = p.LineHeight();
  int x = p.MmToDeviceX(kLeftMm + kHeadingIndentMm);
  const struct {
    const char* heading;
    int width;
  } columns[] = {{"Datum", kDateColumn},
                 {"Konto", kAccountColumn},
                 {"Betrag", kAmountColumn},
                 {"Saldo", kBalanceColumn}};
  for (const auto& column : columns) {
    p.TextAt(x, y, column.heading);
    x += column.width * cw;
    p.LineAt({x, y}, {x, y + rule});
    x += cw;
  }
  p.SelectNormalFont();
  m_y = y + p.MmToDeviceY(kLineMm);
  m_fresh = true;
}

bool TStatementPrinter::Line() {
  if (!m_fresh) m_y += m_printer.MmToDeviceY(kLineMm);
  m_fresh = false;
  if (m_y <= m_printer.BottomLimit() - m_printer.MmToDeviceY(kBottomReserveMm)) return true;
  if (!m_printer.NewPage()) {
    m_stopped = true;
    m_result = m_printer.Aborted() ? StatementResult::kCancelled : StatementResult::kFailed;
    m_printer.EndPrintJob();
    return false;
  }
  BeginPage();
  m_fresh = false;
  return true;
}

void TStatementPrinter::PrintAmount(double amount, int right, int signRight) {
  m_printer.TextRightAt(right, m_y, base::FormatMoney(std::fabs(amount)));
  m_printer.TextRightAt(signRight, m_y, SignLetter(amount));
}

bool TStatementPrinter::Print(const store::TBuchRecord& booking) {
  if (m_stopped) return false;
  payments::TPrinterContext& p = m_printer;
  if (!m_started) {
    if (!p.BeginPrintJob(m_parent, true)) {
      m_stopped = true;
      m_result = p.LastFailure() == payments::PrintFailure::kNotStarted
                     ? StatementResult::kNotStarted
                     : StatementResult::kNoPrinter;
      return false;
    }
    m_started = true;
    p.SetPrintTitle(kStatementTitle);
    BeginPage();
  }
  const int cw = p.CharWidth();
  const int right = p.Width() - p.MmToDeviceX(kRightMm);
  const int text = p.MmToDeviceX(kTextIndentMm);

  // (1) date, account, amount, balance
  if (!Line()) return false;
  p.TextAt(p.MmToDeviceX(kLeftMm), m_y, base::DateText(booking.DATUM));
  if (auto name = m_names.find(booking.KONTO); name != m_names.end()) {
    p.TextAt(p.MmToDeviceX(kLeftMm + kHeadingIndentMm) + (kDateColumn + 1) * cw, m_y, name->second);
  }
  PrintAmount(booking.BETRAG, right - kAmountEnd * cw, right - kAmountSignEnd * cw);
  if (!base::IsEmpty(booking.SOLLHABEN)) {
    p.SelectBoldFont();
    PrintAmount(booking.SOLLHABEN, right - kBalanceEnd * cw, right);
    p.SelectNormalFont();
  }
  // (2) category, (3) recipient, (4) text
  if (!Line()) return false;
  p.TextAt(text, m_y, booking.KATNAME);
  for (const std::string* optional : {&booking.EMPFNAME, &booking.BUCHTEXT}) {
    if (optional->empty()) continue;
    if (!Line()) return false;
    p.TextAt(text, m_y, *optional);
  }
  // The empty line only moves the position: a page break waits for the next booking, so
  // the last booking never leaves an empty page behind.
  m_y += p.MmToDeviceY(kLineMm);
  ++m_printed;
  return true;
}

StatementResult TStatementPrinter::Finish() {
  if (!m_started || m_stopped) return m_result;
  m_stopped = true;
  if (m_printer.EndPrintJob()) return m_result = StatementResult::kPrinted;
  return m_result = m_printer.Aborted() ? StatementResult::kCancelled : StatementResult::kFailed;
}

}  // namespace ledger

/*
 * Runs one print job at a time on the chosen printer and turns millimetre and character-cell
 * positions into its device units. BeginPrintJob makes the device and the scale factors, the
 * output calls draw through the device's context, NewPage closes a page and EndPrintJob releases
 * everything. m_device marks a job as open and m_jobStarted lets output through; after a cancel or
 * a failed page the first is still set while the second is false, so output is silent until
 * EndPrintJob clears the way for another job. The printer system and the abort dialog maker are
 * file-wide settings that BeginPrintJob reads anew for each job.
 */
#include "payments/printer_context.h"

#include <cmath>
#include <cstdio>

#include "base/beep.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "base/utf8.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "safety/login.h"

namespace payments {
namespace {

// Not owned: whoever installs the system keeps it alive while it is set here.
TPrinterSystem* g_system = nullptr;
AbortDialogMaker g_abortMaker;

// Characters (code points) of a UTF-8 text: the fonts are fixed pitch, so a text is as
// wide as its characters times CharWidth.
std::size_t Chars(std::string_view text) {
  return base::Utf8Length(text);
}

// `text` without its last character (a whole UTF-8 sequence).
void DropLastChar(std::string& text) {
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Bytes of the form 10xxxxxx continue a sequence, so popping goes on until the lead byte is
    // gone: for "ä" (C3 A4) first A4, then C3.
    if ((c & 0xC0) != 0x80) break;
  }
}

// The capacity counts characters, not bytes, so an umlaut uses up one place and is not split.
std::string CutToChars(std::string_view text, std::size_t capacity) {
  std::string out(text);
  while (Chars(out) > capacity) DropLastChar(out);
  return out;
}

}  // namespace

TPrinterSystem* PrinterSystem() {
  return g_system;
}

// Hands back the previous system so that a caller can put it back later.
TPrinterSystem* SetPrinterSystem(TPrinterSystem* system) {
  TPrinterSystem* previous = g_system;
  g_system = system;
  return previous;
}

void SetAbortDialogMaker(AbortDialogMaker maker) {
  g_abortMaker = std::move(maker);
}

const AbortDialogMaker& CurrentAbortDialogMaker() {
  return g_abortMaker;
}

int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

// Commas after the second stay in the port: "A,B,C,D" gives device A, driver B and port "C,D".
PrinterName ParseDeviceEntry(std::string_view entry) {
  const std::size_t first = entry.find(',');
  if (first == std::string_view::npos) return {};
  const std::size_t second = entry.find(',', first + 1);
  if (second == std::string_view::npos) return {};
  PrinterName name;
  name.device = CutToChars(entry.substr(0, first), kNameCapacity);
  name.driver = CutToChars(entry.substr(first + 1, second - first - 1), kNameCapacity);
  name.port = CutToChars(entry.substr(second + 1), kNameCapacity);
  return name;
}

std::string DeviceEntryText(const PrinterName& printer) {
  return printer.device + "," + printer.driver + "," + printer.port;
}

// Built at the first call and destroyed at program exit, where the destructor drops an open job.
TPrinterContext& Printer() {
  static TPrinterContext context;
  return context;
}

TPrinterContext::~TPrinterContext() {
  // A job still open at the end of the program is dropped, not sent half.
  if (m_device) m_device->AbortDoc();
}

bool TPrinterContext::LoadDefaultPrinter() {
  std::string entry = platform::GetProfileString("windows", "device");
  // The profile entry wins; the system is asked only when that entry is empty, not when it is
  // malformed.
  if (entry.empty() && g_system != nullptr) entry = g_system->DefaultDevice();
  return ChoosePrinter(ParseDeviceEntry(entry));
}

// The new printer replaces the old one even when no device can be made for it; then m_usable is
// false and BeginPrintJob refuses to start.
bool TPrinterContext::ChoosePrinter(const PrinterName& printer) {
  m_printer = printer;
  m_usable = false;
  // A device context for the printer is made and at once deleted again: that it can be
  // made is all "usable" promises.
  if (!printer.device.empty() && g_system != nullptr) {
    m_usable = g_system->CreateDevice(printer) != nullptr;
  }
  return m_usable;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool TPrinterContext::Fail(PrintFailure failure) {
  m_failure = failure;
  return false;
}

platform::Font TPrinterContext::NormalFont(int cellHeight) {
  return platform::Font{std::string(kPrinterFace), cellHeight, 400};
}

platform::Font TPrinterContext::LargeFont(int cellHeight) {
  return platform::Font{std::string(kPrinterFace), 2 * cellHeight, 600};
}

platform::Font TPrinterContext::BoldFont(int cellHeight) {
  return platform::Font{std::string(kPrinterFace), cellHeight, 600};
}

bool TPrinterContext::BeginPrintJob(platform::WindowHandle parent, bool withPageFrame) {
  // An open job is left exactly as it is: clearing JobStarted first would silence the
  // rest of its output.
  if (m_device) {
    base::Beep();
    return Fail(PrintFailure::kJobOpen);
  }
  m_jobStarted = false;
  m_failure = PrintFailure::kNone;
  if (!m_usable || g_system == nullptr) {
    base::Beep();
    return Fail(PrintFailure::kNotUsable);
  }
  m_withPageFrame = withPageFrame;
  m_pageNumber = 1;
  m_title.clear();
  m_aborted = false;

  m_device = g_system->CreateDevice(m_printer);
  if (!m_device) return Fail(PrintFailure::kNoDevice);

  m_caps = m_device->Caps();
  // A device that reports no size in millimetres gets one unit per millimetre, which avoids
  // dividing by zero here and in the offsets below.
  m_pxPerMmX = m_caps.widthMm > 0 ? static_cast<double>(m_caps.width) / m_caps.widthMm : 1.0;
  m_pxPerMmY = m_caps.heightMm > 0 ? static_cast<double>(m_caps.height) / m_caps.heightMm : 1.0;
  m_offsetMmX = m_caps.offsetX / m_pxPerMmX;
  m_offsetMmY = m_caps.offsetY / m_pxPerMmY;
  // Text cells are 4 mm high and the bottom limit keeps two of them free: at 10 units per mm and a
  // height of 2800, the cell is 40 and the limit 2720.
  m_cellHeight = Rounded(4 * m_pxPerMmY);
  m_bottomLimit = m_caps.height - 2 * m_cellHeight;

  if (g_abortMaker) m_abortDialog = g_abortMaker(parent);

  if (!m_device->StartDoc(kDocumentName)) {
    // Cleans up the dialog and the device while m_jobStarted is still false, so no page is sent.
    // The failure is set afterwards, and the caller need not call EndPrintJob.
    EndPrintJob();
    return Fail(PrintFailure::kNotStarted);
  }
  m_jobStarted = true;
  // The fonts are selected into the page's drawing context, which exists once the
  // document is started.
  SelectNormalFont();
  return true;
}

void TPrinterContext::SetPrintTitle(std::string_view title) {
  m_title = CutToChars(title, kTitleCapacity);
}

bool TPrinterContext::NewPage() {
  return FinishPage(false);
}

// Shared by NewPage and EndPrintJob. The frame is drawn first because it belongs to the page about
// to be sent. After a failure m_device stays set, so BeginPrintJob reports kJobOpen until
// EndPrintJob has run.
bool TPrinterContext::FinishPage(bool lastPage) {
  if (!m_jobStarted) return false;
  if (m_withPageFrame) DrawPageFrame();
  // The abort procedure runs while the page goes out; a cancel drops the document.
  if (m_abortDialog && !m_abortDialog->Continue()) m_aborted = true;
  if (m_aborted) {
    m_jobStarted = false;
    m_device->AbortDoc();
    return Fail(PrintFailure::kAborted);
  }
  if (!m_device->EndPage(lastPage)) {
    m_jobStarted = false;
    m_device->AbortDoc();
    return Fail(PrintFailure::kOutputFailed);
  }
  return true;
}

bool TPrinterContext::EndPrintJob() {
  bool result = true;
  // Tells a job that already failed in NewPage from one that was never started; for the latter the
  // result stays true.
  const PrintFailure before = m_failure;
  if (m_jobStarted) {
    result = FinishPage(true);
    // EndDoc is tried only after the last page went out, since FinishPage has already aborted the
    // document otherwise.
    if (result && !m_device->EndDoc()) {
      result = false;
      m_failure = PrintFailure::kOutputFailed;
    }
    m_jobStarted = false;
  } else if (m_aborted || before == PrintFailure::kOutputFailed) {
    // The job ended under the caller by a cancel or a failed page.
    result = false;
  }
  // The abort dialog goes before the device: its parent takes input again.
  m_abortDialog.reset();
  m_device.reset();
  m_lineHeight = m_charWidth = m_linesPerPage = m_charsPerLine = 0;
  return result;
}

void TPrinterContext::SelectFont(const platform::Font& font) {
  if (!m_jobStarted) return;
  platform::DrawContext& dc = m_device->Dc();
  dc.SetFont(font);
  const platform::Size cell = dc.TextExtent("X");
  // At least 1, because both values are divisors below. A height of 2800 with 40-unit lines gives
  // 70 lines per page; a partial line is not counted.
  m_lineHeight = std::max(1, cell.height);
  m_charWidth = std::max(1, cell.width);
  m_linesPerPage = m_caps.height / m_lineHeight;
  m_charsPerLine = m_caps.width / m_charWidth;
}

void TPrinterContext::SelectNormalFont() {
  SelectFont(NormalFont(m_cellHeight));
}

void TPrinterContext::SelectLargeFont() {
  SelectFont(LargeFont(m_cellHeight));
}

void TPrinterContext::SelectBoldFont() {
  SelectFont(BoldFont(m_cellHeight));
}

int TPrinterContext::MmToDeviceX(double mm) const {
  return Rounded(mm * m_pxPerMmX);
}

int TPrinterContext::MmToDeviceY(double mm) const {
  return Rounded(mm * m_pxPerMmY);
}

platform::Point TPrinterContext::PaperToDevice(double x, double y) const {
  // The offset is taken off in millimetres before scaling: with a 5 mm margin and 10 units per mm,
  // x = 20 becomes 150. Positions inside the margin come out negative.
  return {Rounded((x - m_offsetMmX) * m_pxPerMmX), Rounded((y - m_offsetMmY) * m_pxPerMmY)};
}

platform::DrawContext* TPrinterContext::Dc() {
  // A null result also follows a cancel or a failed page, so fetch the pointer again after NewPage
  // instead of keeping it.
  return m_jobStarted ? &m_device->Dc() : nullptr;
}

void TPrinterContext::TextAt(int x, int y, std::string_view text) {
  if (!m_jobStarted) return;
  m_device->Dc().TextOut({x, y}, text);
}

void TPrinterContext::TextRightAt(int right, int y, std::string_view text) {
  if (!m_jobStarted) return;
  platform::DrawContext& dc = m_device->Dc();
  // The width is measured in the font now selected, so select the font before calling.
  dc.TextOut({right - dc.TextExtent(text).width, y}, text);
}

void TPrinterContext::LineAt(platform::Point from, platform::Point to) {
  if (!m_jobStarted) return;
  m_device->Dc().DrawLine(from, to);
}

void TPrinterContext::PrintAtCell(int column, int line, std::string_view text) {
  // Both factors come from the selected font, so the same cell moves on the page when the font
  // changes.
  TextAt(column * m_charWidth, line * m_lineHeight, text);
}

void TPrinterContext::PrintAtMm(double x, double y, std::string_view text) {
  const platform::Point at = PaperToDevice(x, y);
  TextAt(at.x, at.y, text);
}

void TPrinterContext::PrintInBoxMm(double x, double y, double width, double height,
                                   std::string_view text) {
  if (!m_jobStarted) return;
  const platform::Point at = PaperToDevice(x, y);
  const platform::Rect box{at.x, at.y, at.x + Rounded(width * m_pxPerMmX),
                           at.y + Rounded(height * m_pxPerMmY)};
  m_device->Dc().DrawText(box, text, platform::kAlignLeft | platform::kWordBreak);
}

void TPrinterContext::PrintNumberAtMm(double x, double y, double value, int decimals,
                                      bool thousands) {
  PrintAtMm(x, y, base::FormatNumber(value, decimals, thousands));
}

void TPrinterContext::PrintDateAtMm(double x, double y, const base::TDate& date) {
  PrintAtMm(x, y, base::DateText(date));
}

void TPrinterContext::PrintPageHeader() {
  if (!m_jobStarted) return;
  const safety::UserRecord& user = safety::CurrentUserRecord();
  std::string name = user.OwnerName;
  std::string address = user.OwnerAddress;
  const auto cells = [this](std::size_t chars) {
    return static_cast<long long>(chars) * m_charWidth;
  };
  // The 2 keeps two blank characters between the texts. The address is shortened first, and the
  // name only if it is too wide by itself: on 80 columns, a name of 30 and an address of 60 leave
  // 48 characters of address.
  if (cells(Chars(name) + Chars(address) + 2) > m_caps.width) {
    while (!address.empty() && cells(Chars(name) + Chars(address) + 2) > m_caps.width) {
      DropLastChar(address);
    }
    while (!name.empty() && cells(Chars(name)) > m_caps.width) DropLastChar(name);
  }
  TextAt(0, 0, name);
  if (!address.empty()) {
    TextAt(m_caps.width - static_cast<int>(cells(Chars(address))), 0, address);
  }
  LineAt({0, m_lineHeight}, {m_caps.width - 1, m_lineHeight});
}

// Draws the footer box, with the page number at the right and title, date and time at the left. It
// runs when the page ends, so a title set at any point before that still appears on it. The texts
// use the font selected at that moment.
void TPrinterContext::DrawPageFrame() {
  platform::DrawContext& dc = m_device->Dc();
  // With a height of 2800, a limit of 2720 and 10 units per mm, the box runs from 2690 to 2780 and
  // its text starts at 2720.
  const int top = Rounded(m_bottomLimit - 3 * m_pxPerMmY);
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, Rounded(m_pxPerMmX / 4), platform::kBlack});
  platform::Brush hollow;
  hollow.style = platform::BrushStyle::Null;
  dc.SetBrush(hollow);
  dc.DrawRectangle({Rounded(2 * m_pxPerMmX), top, Rounded(m_caps.width - 2 * m_pxPerMmX),
                    Rounded(m_caps.height - 2 * m_pxPerMmY)});
  const int textTop = top + Rounded(4 * m_pxPerMmY) - Rounded(m_pxPerMmY);

  char page[32];
  std::snprintf(page, sizeof page, "Seite: %d", m_pageNumber);
  TextRightAt(Rounded(m_caps.width - 10 * m_pxPerMmX), textTop, page);

  const platform::TimeOfDay now = platform::CurrentTime();
  TextAt(Rounded(10 * m_pxPerMmX), textTop,
         m_title + "  " + base::DateText(platform::Today()) + "  " +
             base::TimeText(now.hour, now.minute));
  // The frame's pen goes; the device's default pen is back for the next page.
  dc.SetPen(platform::Pen{});
  // Counted here, so PageNumber stays at 1 in a job without page frames.
  ++m_pageNumber;
}

}  // namespace payments

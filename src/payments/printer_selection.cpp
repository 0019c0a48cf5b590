/*
 * Turns the printer system's device list into the entries of a selection dialog and turns a
 * selected index back into a printer. The constructor takes a snapshot of the devices and builds
 * the entries from it; PrinterOf later splits an entry and looks up its driver in the same
 * snapshot, so indexes stay valid while the object lives. Ok applies the choice to the shared
 * printer context and saves it, while Setup leaves both alone.
 */
#include "payments/printer_selection.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/profile.h"
#include "platform/wait_cursor.h"

namespace payments {
namespace {

constexpr std::string_view kAn = " an ";

// Splits at commas; the pieces are kept as written.
std::vector<std::string> SplitCommas(std::string_view value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    // At the last piece comma is npos, and substr cuts the oversized count at the end of the text.
    // An empty value yields one empty piece.
    parts.emplace_back(value.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // tolower needs a value in the unsigned char range; a plain negative char from a UTF-8 byte
    // would be undefined behaviour.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::vector<std::string> PrinterEntries(const std::vector<DeviceEntry>& devices) {
  std::vector<std::string> entries;
  for (const DeviceEntry& device : devices) {
    const std::vector<std::string> parts = SplitCommas(device.value);
    // Piece 0 is the driver, so ports start at 1: "drv,P1,P2" gives two entries, and a value
    // without a comma gives none.
    for (std::size_t i = 1; i < parts.size(); ++i) {
      entries.push_back(device.name + std::string(kAn) + parts[i]);
    }
  }
  return entries;
}

TPrinterSelection::TPrinterSelection(TPrinterSystem* system, TPrinterContext& printer)
    : m_system(system), m_printer(printer) {
  if (m_system != nullptr) m_devices = m_system->Devices();
  m_entries = PrinterEntries(m_devices);
  if (m_entries.empty()) return;
  const std::string chosen = printer.DeviceName() + std::string(kAn) + printer.PortName();
  // The first entry stands in when the chosen printer is not in the list.
  m_preselected = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    // A prefix is enough, so a chosen port "LPT1" also finds the entry ending in "LPT1:". The
    // first match wins.
    if (StartsWithNoCase(m_entries[i], chosen)) {
      m_preselected = static_cast<int>(i);
      break;
    }
  }
}

PrinterName TPrinterSelection::PrinterOf(int index) const {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return {};
  const std::string& entry = m_entries[static_cast<std::size_t>(index)];
  const std::size_t an = entry.find(kAn);
  if (an == std::string::npos) return {};
  PrinterName printer;
  printer.device = entry.substr(0, an);
  printer.port = entry.substr(an + kAn.size());
  for (const DeviceEntry& device : m_devices) {
    if (device.name == printer.device) {
      // Entries do not carry the driver; it is the part of the device value before the first
      // comma.
      printer.driver = device.value.substr(0, device.value.find(','));
      break;
    }
  }
  return printer;
}

bool TPrinterSelection::Ok(int index, platform::WindowHandle owner) {
  const PrinterName printer = PrinterOf(index);
  // Index -1 gives an empty name, which fails here and brings up the box. The unreachable printer
  // still replaces the former choice in the context, but the profile keeps its old entry.
  if (!m_printer.ChoosePrinter(printer)) {
    platform::ShowMessageBox(kPrinterNotReachableText, kPrinterNotReachableCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, owner);
    return false;
  }
  platform::WriteProfileString("windows", "device", DeviceEntryText(printer));
  return true;
}

void TPrinterSelection::Setup(int index, platform::WindowHandle owner) {
  const PrinterName printer = PrinterOf(index);
  if (m_system != nullptr && !printer.device.empty()) m_system->SetupDevice(printer, owner);
}

int RunPrinterSetup(platform::WindowHandle owner) {
  std::unique_ptr<TPrinterSelection> selection;
  {
    // The inner block ends the wait cursor before the dialog runs; it covers just the reading of
    // the printers.
    platform::WaitCursor wait;
    selection = std::make_unique<TPrinterSelection>(PrinterSystem(), Printer());
  }
  platform::DialogRequest request;
  request.resource = kPrinterDialogResource;
  request.owner = owner;
  // The request holds a plain pointer; selection stays the owner and lives until RunDialog has
  // returned.
  request.data = selection.get();
  return platform::RunDialog(request);
}

}  // namespace payments

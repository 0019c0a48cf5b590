#pragma once

// The rules of the printer dialog "PrtAuswahlDlg" (command 105 "Dr&ucker einrichten..."):
// the combo entries ‹name› " an " ‹port›, one for every port of every printer of the
// printer system, the preselected entry, and what OK does with the selection. The dialog
// in payments/ui only shows the entries and hands back the selected index.

#include <string>
#include <string_view>
#include <vector>

#include "payments/printer_context.h"
#include "payments/printer_system.h"
#include "platform/message_layer.h"
#include "platform/responder.h"

namespace payments {

inline constexpr const char* kPrinterDialogResource = "PrtAuswahlDlg";
inline constexpr const char* kAbortDialogResource = "PrtAbortDlg";
inline constexpr int kIdPrinterCombo = 101;
inline constexpr int kIdPrinterSetup = 701;

inline constexpr const char* kPrinterNotReachableText =
    "Ich kann den gewählten Drucker nicht ansprechen\rbzw. sie haben keinen ausgewählt!";
inline constexpr const char* kPrinterNotReachableCaption = "Fehler!";

class TPrinterSelection : public platform::DialogData {
public:
  // Reads the printers of `system` (nullptr: none) and preselects the chosen printer of
  // `printer`.
  TPrinterSelection(TPrinterSystem* system, TPrinterContext& printer);

  const std::vector<std::string>& Entries() const { return m_entries; }
  // The entry the dialog shows selected when it opens; -1 when there is none.
  int Preselected() const { return m_preselected; }
  // The printer of entry `index` (split at the first " an "; the driver from the name's
  // device value); empty names for -1 or an index out of range.
  PrinterName PrinterOf(int index) const;

  // OK with entry `index` selected: it becomes the chosen printer; when it cannot be
  // reached the "Fehler!" box tells so. A reachable choice is written to the profile's
  // "[windows] device", so it is the printer of the next start too. Answers Usable.
  bool Ok(int index, platform::WindowHandle owner);
  // Button 701: the driver's set-up dialog for entry `index`; the choice stays.
  void Setup(int index, platform::WindowHandle owner);

private:
  TPrinterSystem* m_system;
  TPrinterContext& m_printer;
  std::vector<DeviceEntry> m_devices;
  std::vector<std::string> m_entries;
  int m_preselected = -1;
};

// The entries of a "[devices]" list: ‹name› " an " ‹port› for each port of each value
// ‹driver›,‹port 1›,‹port 2›,…
std::vector<std::string> PrinterEntries(const std::vector<DeviceEntry>& devices);

// Command 105: runs "PrtAuswahlDlg" over `owner` on the program's printer context (the
// hourglass while it opens); answers the dialog's result.
int RunPrinterSetup(platform::WindowHandle owner);

}  // namespace payments

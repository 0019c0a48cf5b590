#pragma once

// The printers the program can print on: the stand-in for the profile sections
// "[devices]" and "[windows] device" and for the printer drivers. The program installs
// the Qt one (the desktop's printers and the built-in PDF printer, payments/ui); tests
// install a fake one.

#include <memory>
#include <string>
#include <vector>

#include "payments/printer_device.h"
#include "platform/message_layer.h"

namespace payments {

// One printer as "[devices]" lists it: the name and the value ‹driver›,‹port 1›,….
struct DeviceEntry {
  std::string name;
  std::string value;
};

// The chosen printer: DeviceName, DriverName, PortName.
struct PrinterName {
  std::string device;
  std::string driver;
  std::string port;
  bool Empty() const { return device.empty() && driver.empty() && port.empty(); }
  friend bool operator==(const PrinterName&, const PrinterName&) = default;
};

class TPrinterSystem {
public:
  virtual ~TPrinterSystem() = default;

  // Every printer, in the order the dialog lists them.
  virtual std::vector<DeviceEntry> Devices() const = 0;
  // The system's default printer as "[windows] device" holds it: ‹name›,‹driver›,‹port›;
  // empty when there is none.
  virtual std::string DefaultDevice() const = 0;
  // CreateDC: nullptr when the printer cannot be reached.
  virtual std::unique_ptr<TPrinterDevice> CreateDevice(const PrinterName& printer) = 0;
  // Button 701: the driver's own set-up dialog for the printer (DEVICEMODE); nothing
  // when the driver has none.
  virtual void SetupDevice(const PrinterName& printer, platform::WindowHandle owner) = 0;
};

// The installed system (not owned); without one there is no printer at all.
TPrinterSystem* PrinterSystem();
TPrinterSystem* SetPrinterSystem(TPrinterSystem* system);  // answers the previous one

}  // namespace payments

#pragma once

// A printer system for tests: one printer (or none) whose pages go into a
// RecordingDrawContext, with the document steps noted as lines of their own
// ("StartDoc ...", "EndPage", "EndDoc", "AbortDoc"), so that a golden file shows the page
// breaks too. Installed for the lifetime of the object; failures can be injected.

#include <memory>
#include <string>
#include <vector>

#include "payments/printer_context.h"
#include "payments/printer_system.h"
#include "platform/clock.h"
#include "platform/recording_draw_context.h"

namespace paymentstest {

// A4 less 5 mm all round at 300 dpi: 200 x 287 mm.
inline payments::DeviceCaps Caps300() {
  payments::DeviceCaps caps;
  caps.widthMm = 200;
  caps.heightMm = 287;
  caps.width = 2362;
  caps.height = 3390;
  caps.dpiX = caps.dpiY = 300;
  caps.offsetX = caps.offsetY = 59;
  return caps;
}

class FakePrinterSystem : public payments::TPrinterSystem {
public:
  FakePrinterSystem() : m_previous(payments::SetPrinterSystem(this)) {
    devices.push_back({"Laser 4", "LASDRV,LPT1:"});
  }
  ~FakePrinterSystem() override {
    payments::SetPrinterSystem(m_previous);
    payments::SetAbortDialogMaker({});
  }
  FakePrinterSystem(const FakePrinterSystem&) = delete;
  FakePrinterSystem& operator=(const FakePrinterSystem&) = delete;

  std::vector<payments::DeviceEntry> Devices() const override { return devices; }
  std::string DefaultDevice() const override { return defaultDevice; }
  std::unique_ptr<payments::TPrinterDevice> CreateDevice(
      const payments::PrinterName& printer) override;
  void SetupDevice(const payments::PrinterName& printer, platform::WindowHandle) override {
    setups.push_back(printer.device);
  }

  // Makes the program's printer context choose "Laser 4" and pins the time of the frame.
  void ChooseLaser() {
    platform::PinTime({14, 5});
    payments::Printer().ChoosePrinter({"Laser 4", "LASDRV", "LPT1:"});
  }

  std::vector<payments::DeviceEntry> devices;
  std::string defaultDevice = "Laser 4,LASDRV,LPT1:";
  payments::DeviceCaps caps = Caps300();
  bool reachable = true;    // CreateDevice answers a device
  bool startFails = false;  // StartDoc answers false
  int failPage = 0;         // EndPage of this page (1-based) fails; 0: none
  int devicesMade = 0;
  std::vector<std::string> setups;
  platform::RecordingDrawContext dc{{2362, 3390}, 300};

private:
  payments::TPrinterSystem* m_previous;
};

class FakeDevice : public payments::TPrinterDevice {
public:
  explicit FakeDevice(FakePrinterSystem& system) : m_system(system) {}
  ~FakeDevice() override {
    if (m_open) m_system.dc.Note("AbortDoc (device destroyed)");
  }
  payments::DeviceCaps Caps() const override { return m_system.caps; }
  platform::DrawContext& Dc() override { return m_system.dc; }
  bool StartDoc(std::string_view name) override {
    m_system.dc.Note("StartDoc \"" + std::string(name) + "\"");
    if (m_system.startFails) return false;
    m_open = true;
    return true;
  }
  bool EndPage(bool) override {
    ++m_pages;
    if (m_pages == m_system.failPage) {
      m_system.dc.Note("EndPage failed");
      return false;
    }
    m_system.dc.Note("EndPage");
    return true;
  }
  bool EndDoc() override {
    m_open = false;
    m_system.dc.Note("EndDoc");
    return true;
  }
  void AbortDoc() override {
    m_open = false;
    m_system.dc.Note("AbortDoc");
  }

private:
  FakePrinterSystem& m_system;
  bool m_open = false;
  int m_pages = 0;
};

inline std::unique_ptr<payments::TPrinterDevice> FakePrinterSystem::CreateDevice(
    const payments::PrinterName& printer) {
  if (!reachable) return nullptr;
  bool known = false;
  for (const payments::DeviceEntry& d : devices) known = known || d.name == printer.device;
  if (!known) return nullptr;
  ++devicesMade;
  return std::make_unique<FakeDevice>(*this);
}

// An abort dialog whose Cancel is "pressed" when asked for the n-th time.
class CancellingAbortDialog : public payments::TAbortDialog {
public:
  explicit CancellingAbortDialog(int cancelAt, int* opened) : m_cancelAt(cancelAt) {
    if (opened != nullptr) ++*opened;
  }
  bool Continue() override { return ++m_asked != m_cancelAt; }

private:
  int m_cancelAt;
  int m_asked = 0;
};

}  // namespace paymentstest

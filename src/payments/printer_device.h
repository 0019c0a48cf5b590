#pragma once

// One device context of a printer, as the printer context creates it for a job (the
// stand-in for CreateDC and the printer escapes). The Qt printers and the PDF printer
// implement it in payments/ui; tests use one that records into a RecordingDrawContext.
//
// Life of a device: made by TPrinterSystem::CreateDevice, asked for its capabilities,
// then StartDoc, EndPage for every page (the next begins at once, except after the last),
// and EndDoc or AbortDoc. Destroying a device whose document was neither ended nor
// aborted aborts it: a printer never receives a half document as if it were whole, and
// the PDF printer never leaves a half-written file behind.

#include <string_view>

#include "platform/draw_context.h"

namespace payments {

// What the device reports (GetDeviceCaps and GETPRINTINGOFFSET).
struct DeviceCaps {
  int widthMm = 0;   // HORZSIZE: printable width in millimetres
  int heightMm = 0;  // VERTSIZE
  int width = 0;     // HORZRES: printable width in device units
  int height = 0;    // VERTRES
  int dpiX = 0;      // LOGPIXELSX
  int dpiY = 0;      // LOGPIXELSY
  // The unprintable margin at the left and top edge of the paper, in device units.
  int offsetX = 0;
  int offsetY = 0;
  bool colour = false;  // more than one colour plane
};

class TPrinterDevice {
public:
  virtual ~TPrinterDevice() = default;

  virtual DeviceCaps Caps() const = 0;
  // The drawing context of the current page; origin at the top left corner of the
  // printable area. Valid between a successful StartDoc and EndDoc / AbortDoc.
  virtual platform::DrawContext& Dc() = 0;

  // STARTDOC: false when the document cannot be started (the PDF printer: no file name
  // chosen, or the file cannot be written).
  virtual bool StartDoc(std::string_view documentName) = 0;
  // NEWFRAME: ends the current page; unless it is the last one, the next begins. False
  // on a spooler or write error.
  virtual bool EndPage(bool lastPage) = 0;
  // ENDDOC after the last EndPage: the document is complete. False when it could not be
  // finished (then nothing counts as printed).
  virtual bool EndDoc() = 0;
  // ABORTDOC: the document is dropped.
  virtual void AbortDoc() = 0;
};

}  // namespace payments

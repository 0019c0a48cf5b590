#pragma once

// The abort dialog of a print job ("PrtAbortDlg") and the abort procedure behind it: the
// printer context makes one for each job through the installed maker and asks it between
// pages whether the user has cancelled. The Qt one is a modeless dialog that disables its
// parent while it lives and lets waiting window messages through when polled; without a
// maker a job runs without a dialog and cannot be cancelled.

#include <functional>
#include <memory>

#include "platform/message_layer.h"

namespace payments {

class TAbortDialog {
public:
  virtual ~TAbortDialog() = default;
  // The abort procedure: processes the waiting messages (the dialog's own among them)
  // without waiting, and answers whether printing may continue (Aborted is false).
  virtual bool Continue() = 0;
};

// Makes the dialog owned by `parent`; nullptr when it cannot be made.
using AbortDialogMaker = std::function<std::unique_ptr<TAbortDialog>(platform::WindowHandle)>;

void SetAbortDialogMaker(AbortDialogMaker maker);
const AbortDialogMaker& CurrentAbortDialogMaker();

}  // namespace payments

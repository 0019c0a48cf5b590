#pragma once

// The two dialogs of the diskette clearing: "DateilisteWählen" (the file list of command
// 131: list 101, 800 delete, 801 write again, 109 close) and "LaufwerkWählen" (the drive of
// a hand-out: radio buttons 100 A: and 101 B:, OK, Cancel). Both only collect the choice;
// payments/clearing_file_list.h and clearing_handout.h do the work.

#include "payments/clearing_file_list.h"
#include "payments/clearing_handout.h"
#include "payments/disk_clearing_channel.h"
#include "qtplatform/dialog.h"

namespace paymentsui {

inline constexpr int kIdDriveA = 100;
inline constexpr int kIdDriveB = 101;

class TDateilisteWaehlen : public qtplatform::TDialog {
public:
  TDateilisteWaehlen(QWidget* parent, payments::TClearingFileList& list);
  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  void Refill();
  std::vector<std::size_t> Chosen() const;
  payments::TClearingFileList& m_list;
};

class TLaufwerkWaehlen : public qtplatform::TDialog {
public:
  TLaufwerkWaehlen(QWidget* parent, payments::DriveChoiceData& data);
  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  payments::DriveChoiceData& m_data;
};

// Registers both dialogs, makes command 131 live and registers the run's channel
// "Disketten-Clearing", which reads the data set through `sources` when it runs.
void InstallDiskClearing(payments::TDiskClearingChannel::SourcesProvider sources);

}  // namespace paymentsui

#pragma once

// What "ExportDialog" and "ImportDialog" share: the chosen path ("Laufwerk", 181, runs
// "PfadWählen"), the Cancelled flag that Cancel (2) sets during a run, the parking of the
// other windows while the data set is closed, and the media questions of a run, asked
// with "NoMedia" and "NextMedia" and answered between the blocks of a copy, where the
// dialog's window messages are let through so that it repaints and Cancel takes effect.

#include <filesystem>
#include <memory>

#include "qtplatform/dialog.h"
#include "safety/backup_media.h"
#include "safety/ui/path_dialog.h"
#include "safety/ui/window_parking.h"

namespace safetyui {

inline constexpr int kPathButton = 181;
inline constexpr int kEndButton = 109;
inline constexpr int kFileList = 102;

class TBackupDialogBase : public qtplatform::TDialog {
  Q_OBJECT

public:
  TBackupDialogBase(QWidget* parent, std::string_view resource, PathMode mode, int runButton);

  // The path chosen ("*.*" until one is: empty).
  const std::filesystem::path& ChosenPath() const { return m_path; }
  void SetChosenPath(std::filesystem::path path) { m_path = std::move(path); }
  bool Cancelled() const { return m_cancelled; }
  bool Running() const { return m_running; }

  bool Command(int id) override;

protected:
  // Builds list 102 anew (after every run of the path dialog).
  virtual void FillList() = 0;
  virtual void RunSelected() = 0;
  // "beenden" (109).
  virtual void End();

  void Park();
  void Unpark();
  bool WindowsParked() const { return m_parking.Parked(); }
  void RemoveFromList(const std::string& name);
  void SelectInList(const std::string& name);
  std::unique_ptr<safety::TBackupMedia> Media() const;

  class Questions;
  std::unique_ptr<safety::TMediaQuestions> MakeQuestions(safety::MediaMode mode);

  bool m_cancelled = false;
  bool m_running = false;

private:
  void ChoosePath();

  PathMode m_mode;
  int m_runButton;
  std::filesystem::path m_path;
  TWindowParking m_parking;
};

}  // namespace safetyui

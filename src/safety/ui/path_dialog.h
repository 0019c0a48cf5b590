#pragma once

// "PfadWählen": choosing the folder of a backup (target mode) or of a restore (source
// mode). List 101 holds the mapped drives ("[-a-]") and the sub-folders of the folder
// shown in static 102 ("[..]" leads up); a double click (or OK while the list has the
// focus) enters the entry, OK otherwise takes the folder shown. Nothing here changes
// the process's current directory.

#include <filesystem>

#include "qtplatform/dialog.h"

namespace safetyui {

enum class PathMode { kTarget, kSource };

class TPathDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TPathDialog(QWidget* parent, PathMode mode, std::filesystem::path start);
  const std::filesystem::path& Path() const { return m_current; }

protected:
  void SetupDialog() override;
  bool Validate() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void Fill();
  void Enter(int index);

  PathMode m_mode;
  std::filesystem::path m_current;
};

}  // namespace safetyui

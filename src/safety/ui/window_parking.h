#pragma once

// Parking the other windows while a backup or restore run has the data set closed: the
// Datex-J connection window and its keypad (a title with "BTX", "btx", "datex" or "Datex"
// in its first 19 characters) are closed, every other child window of the frame is
// minimised and disabled. Unparking enables and restores them.

#include <QPointer>
#include <QWidget>
#include <vector>

namespace safetyui {

class TWindowParking {
public:
  void Park(QWidget* except);
  void Unpark();
  bool Parked() const { return m_parked; }

private:
  bool m_parked = false;
  std::vector<QPointer<QWidget>> m_windows;
};

}  // namespace safetyui

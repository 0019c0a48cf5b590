#pragma once

// Command 102 "&Daten importieren...": "Datei_auswählen" lists the data packages of the
// chosen source and starts import.bat for the selected one (safety/data_package_import.h);
// "Pfad_auswählen" chooses the source (drive A:, drive B:, the telesoftware folder).
// While an import runs, buttons 501-506 take turns in the place of "ausführen" every
// 400 milliseconds, until the started program has ended.

#include <QTimer>

#include "platform/program_starter.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "safety/data_package_import.h"

namespace safetyui {

// The choice "Pfad_auswählen" starts with and ends with (platform::RunDialog).
class PackageSourceData : public platform::DialogData {
public:
  explicit PackageSourceData(safety::PackageSource c) : choice(c) {}
  safety::PackageSource choice;
};

class TPackageSourceDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TPackageSourceDialog(QWidget* parent, safety::PackageSource current);
  safety::PackageSource Choice() const { return m_choice; }

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  safety::PackageSource m_choice;
};

class TPackageDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  explicit TPackageDialog(QWidget* parent);
  bool Command(int id) override;
  safety::PackageSource Source() const { return m_source; }
  // For tests: the poll of the timer.
  void Poll();

protected:
  void SetupDialog() override;

private:
  void ChooseSource();
  void ReadList();
  void Import();
  void ShowAnimation(int button);

  safety::PackageSource m_source = safety::PackageSource::kNone;
  platform::ProgramId m_running = 0;
  int m_shown = 0;
  QTimer m_timer;
};

int RunImportDialog(QWidget* parent);

}  // namespace safetyui

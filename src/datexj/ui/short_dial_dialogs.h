#pragma once

// Kurzwahl_Liste (command 206, while a connection window is open) and its entry dialog
// Kurzwahl_Daten: the short-dial list of "RaloDxJ.kzw".

#include <functional>
#include <string>

#include "datexj/short_dial_list.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace datexjui {

// The data of Kurzwahl_Daten when it runs through platform::RunDialog.
struct ShortDialEdit : platform::DialogData {
  datexj::ShortDialEntry entry;
};
// Registers the runner of Kurzwahl_Daten (idempotent).
void RegisterShortDialDialogs();

// Reads `count` characters of a row of the page on screen from `firstColumn`.
using RowReader = std::function<std::string(int row, int firstColumn, int count)>;

class TKurzwahlDaten : public qtplatform::TDialog {
  Q_OBJECT

public:
  TKurzwahlDaten(QWidget* parent, datexj::ShortDialEntry& entry);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  datexj::ShortDialEntry& m_entry;
};

class TKurzwahlListe : public qtplatform::TDialog {
  Q_OBJECT

public:
  TKurzwahlListe(QWidget* parent, RowReader readRow);
  // The keys "senden" chose; empty after "schließen".
  const std::string& Result() const { return m_result; }

protected:
  void SetupDialog() override;
  bool Command(int id) override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void ShowList(int select);
  void UpdateButtons();

  RowReader m_readRow;
  datexj::ShortDialList m_list;
  std::string m_result;
};

// OpenShortDialList: runs the list; the code to send (leading "*" as byte 19, trailing
// "#" as byte 28) or empty.
std::string OpenShortDialList(QWidget* parent, RowReader readRow);

}  // namespace datexjui

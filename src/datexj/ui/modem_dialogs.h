#pragma once

// Modem_Auswahl (command 122) and its entry dialog Modem_Neu: the modem list of
// "modem.lst" / "btx_konf.DAT"; "beenden" puts the chosen modem into the block, writes
// both files and remembers the modem's index. Changes to the list are written only by
// "beenden".

#include <cstdint>

#include "datexj/datexj_params.h"
#include "datexj/modem_list.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace datexjui {

// The data of Modem_Neu when it runs through platform::RunDialog.
struct ModemEdit : platform::DialogData {
  datexj::ModemEntry entry;
};
// Registers the runner of Modem_Neu (idempotent).
void RegisterModemDialogs();

class TModemNeu : public qtplatform::TDialog {
  Q_OBJECT

public:
  TModemNeu(QWidget* parent, datexj::ModemEntry& entry);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  datexj::ModemEntry& m_entry;
};

class TModemAuswahl : public qtplatform::TDialog {
  Q_OBJECT

public:
  TModemAuswahl(QWidget* parent, datexj::DatexJParams& params, std::int32_t& modemIndex);

protected:
  void SetupDialog() override;
  bool Command(int id) override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void ShowList(int select);
  void UpdateButtons();
  bool Edit(datexj::ModemEntry& entry);

  datexj::DatexJParams& m_params;
  std::int32_t& m_modemIndex;
  datexj::ModemList m_list;
};

}  // namespace datexjui

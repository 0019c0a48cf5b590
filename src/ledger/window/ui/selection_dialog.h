#pragma once

// KontoAnz_Dlg ("Auswahl zur Anzeige der Buchungssätze"): the extended selection. The
// dialog collects period (101, 102), categories ("alle" 103 / "einzelne" 104 through the
// category picker), "Betrag ab" (105), accounts ("alle" 106 / "einzelnes" 107 through
// Einzel_Kto), the execution (108 ... 111, "Alle" 112) and the two checks 113 and 114;
// OK reads them into a ledger::SelectionChoice.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ledger/window/selection.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace ledger::ui {

// The code (KATEGORIE) of the category with INDEX `index`; nullopt when it cannot be read.
using CategoryCodeLookup = std::function<std::optional<std::string>(std::int32_t index)>;

struct SelectionDialogData : public platform::DialogData {
  ledger::SelectionChoice choice;
  CategoryCodeLookup categoryCode;
};

class TKontoAnzDlg : public qtplatform::TDialog {
public:
  TKontoAnzDlg(QWidget* parent, SelectionDialogData& data);

  bool Command(int id) override;
  // WM_CATEGORYCHOSEN: a category dragged from the category tree onto the dialog.
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ChooseCategory();
  // Takes the category `index` named `name`; false (back to "alle") when its code is
  // unknown.
  bool TakeCategory(std::int32_t index, const std::string& name);
  void ChooseAccount();

  SelectionDialogData& m_data;
  std::optional<std::string> m_categoryCode;
  std::optional<std::int32_t> m_account;
};

}  // namespace ledger::ui

#pragma once

// The dialog "KAT" (caption "Kategorie", help context 2205): name and properties of a
// category. It edits the record it is given; the manager stores it (category_edit.h
// checks every value again, so no caller stores what the dialog would refuse).
//
//   100 name; 105 "Private Kategorie" / 106 "Geschäftliche Kategorie" (below the top
//   level the other one is disabled); 110 ... 116 the tax rate (111 0 %, 112 7 %,
//   113 15 %, 114 "anderer:" with 115), disabled for a private category, 115 and 116
//   enabled only with 114; 120 ... 122 the budget kind, 123 and 900 only with 122;
//   125 "steuerrelevant".

#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "store/kat_record.h"

namespace categories::ui {

inline constexpr const char* kKatResource = "KAT";
inline constexpr int kKatHelpContext = 2205;

namespace kat_id {
inline constexpr int kName = 100;
inline constexpr int kPrivate = 105;
inline constexpr int kBusiness = 106;
inline constexpr int kTaxGroup = 110;
inline constexpr int kTax0 = 111;
inline constexpr int kTax7 = 112;
inline constexpr int kTax15 = 113;
inline constexpr int kTaxOther = 114;
inline constexpr int kTaxValue = 115;
inline constexpr int kTaxPercent = 116;
inline constexpr int kBudgetNone = 120;
inline constexpr int kBudgetAuto = 121;
inline constexpr int kBudgetFixed = 122;
inline constexpr int kBudgetValue = 123;
inline constexpr int kBudgetDm = 900;
inline constexpr int kTaxRelevant = 125;
}  // namespace kat_id

class KatDialogData : public platform::DialogData {
public:
  store::TKatRecord* record = nullptr;
};

// Runs "KAT" on `record`; true for OK (the record then holds what was entered).
bool RunKatDialog(platform::WindowHandle owner, store::TKatRecord& record);

class TKatDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  TKatDialog(QWidget* parent, store::TKatRecord& record);

  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ShowTaxSection();
  void ShowBudget();

  store::TKatRecord& m_record;
  store::TKatRecord m_edit;  // the values while the dialog is open
};

}  // namespace categories::ui

#pragma once

// The dialogs of the investment calculator: the list "ANLAGELISTE" (command 140), the
// investment "ANLAGEEINTIPPEN" and the conditions database "ANLAGEKONDITIONEN"
// (command 118 and the investment's button 104).

#include <cstdint>

#include "calculators/investment.h"
#include "calculators/ui/record_list_dialog.h"
#include "platform/message_layer.h"
#include "qtplatform/dialog.h"

namespace calculators::ui {

inline constexpr const char* kInvestmentListResource = "ANLAGELISTE";
inline constexpr const char* kInvestmentResource = "ANLAGEEINTIPPEN";
inline constexpr const char* kInvestmentConditionsResource = "ANLAGEKONDITIONEN";
inline constexpr std::int32_t kInvestmentListHelpContext = 2520;
inline constexpr std::int32_t kNewInvestmentHelpContext = 2521;
inline constexpr std::int32_t kEditInvestmentHelpContext = 2522;
inline constexpr std::int32_t kInvestmentConditionsHelpContext = 2523;

inline constexpr int kIdCalculate = 105;
inline constexpr int kIdDatabase = 104;

inline constexpr const char* kInvestmentOverwriteQuestion =
    "Soll die bearbeitete Anlage durch die Anlage aus der Datenbank überschrieben werden?";
inline constexpr const char* kInvestmentDatabaseCaption = "Anlage-Datenbank";

// The one investment: "Rechnen" (105) runs CalculateInvestment on the fields, "Datenbank"
// (104) may replace the investment by an offer, OK stores the fields into the record.
class TInvestmentDialog : public qtplatform::TDialog {
public:
  TInvestmentDialog(QWidget* parent, RecordEdit<Investment>& edit);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  RecordEdit<Investment>& m_edit;
};

int ShowInvestmentList(platform::WindowHandle owner);
// The conditions database over `owner`; `investment` (nullptr from the menu) is replaced
// by the chosen offer, after the question when `ask` is set.
int ShowInvestmentConditions(Investment* investment, bool ask, platform::WindowHandle owner);

void RegisterInvestmentDialogs();
// Makes commands 140 and 118 live.
void InstallInvestmentCalculator();

}  // namespace calculators::ui

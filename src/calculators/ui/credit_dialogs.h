#pragma once

// The dialogs of the credit calculator: the list "KREDITLISTE" (command 115), the credit
// "KREDITEINTIPPEN", its costs "KREDITKOSTEN" and the conditions database
// "KREDITKONDITIONEN" (command 117 and the credit's button 104).

#include <cstdint>

#include "calculators/credit.h"
#include "calculators/record_fields.h"
#include "calculators/ui/record_list_dialog.h"
#include "platform/message_layer.h"
#include "qtplatform/dialog.h"

namespace calculators::ui {

inline constexpr const char* kCreditListResource = "KREDITLISTE";
inline constexpr const char* kCreditResource = "KREDITEINTIPPEN";
inline constexpr const char* kCreditConditionsResource = "KREDITKONDITIONEN";
inline constexpr const char* kCreditCostsResource = "KREDITKOSTEN";
inline constexpr std::int32_t kCreditListHelpContext = 2420;
inline constexpr std::int32_t kNewCreditHelpContext = 2421;
inline constexpr std::int32_t kEditCreditHelpContext = 2422;
inline constexpr std::int32_t kCreditConditionsHelpContext = 2423;
inline constexpr std::int32_t kCreditCostsHelpContext = 2424;

inline constexpr int kIdCreditCalculate = 105;
inline constexpr int kIdCreditCosts = 106;
inline constexpr int kIdCreditDatabase = 104;
// The costs dialog's values.
inline constexpr int kIdCostsPayout = 201;
inline constexpr int kIdCostsRateSum = 202;
inline constexpr int kIdCostsCosts = 203;
inline constexpr int kIdCostsRatio = 204;
inline constexpr int kIdCostsEffective = 205;
inline constexpr int kIdCostsMonthlyRate = 206;
inline constexpr int kIdCostsMonths = 207;
inline constexpr int kIdCostsPrint = 107;
inline constexpr int kIdCostsLender = 208;

inline constexpr const char* kCreditOverwriteQuestion =
    "Soll der bearbeitete Kredit durch den Kredit aus der Datenbank überschrieben werden?";
inline constexpr const char* kCreditDatabaseCaption = "Kredit-Datenbank";

class TCreditDialog : public qtplatform::TDialog {
public:
  TCreditDialog(QWidget* parent, RecordEdit<Credit>& edit);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void Calculate();

  RecordEdit<Credit>& m_edit;
};

// What the costs dialog shows.
class CreditCostsData : public platform::DialogData {
public:
  CreditCosts costs;
  std::string lender;
};

class TCreditCostsDialog : public qtplatform::TDialog {
public:
  TCreditCostsDialog(QWidget* parent, const CreditCostsData& data);
  // 107 "Drucken": the printout "Kreditkostenberechnung".
  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  const CreditCostsData& m_data;
};

int ShowCreditList(platform::WindowHandle owner);
int ShowCreditConditions(Credit* credit, bool ask, platform::WindowHandle owner);
// Button 106: the costs of what the credit dialog's fields hold now.
int ShowCreditCosts(const platform::FieldAccess& creditFields, platform::WindowHandle owner);

void RegisterCreditDialogs();
// Makes commands 115 and 117 live.
void InstallCreditCalculator();

}  // namespace calculators::ui

#pragma once

// The rules of PLAN_ALG ("Angaben zum Planspiel"): which fields are open for which
// choice, the start values, and what OK reads into the simulation parameters. The
// dialog (planning/ui) shows the controls and calls these.

#include <cstdint>
#include <optional>

#include "base/date.h"
#include "planning/simulation.h"
#include "platform/field_access.h"

namespace planning {

inline constexpr const char* kPlanDialogResource = "PLAN_ALG";
inline constexpr const char* kPlanDialogCaption = "Angaben zum Planspiel";
inline constexpr std::int32_t kPlanDialogHelpContext = 2308;
inline constexpr const char* kNoAccountChosenText = "Kein Konto ausgewählt";

namespace plan_ids {
inline constexpr int kOneAccount = 100;   // radio "ein Konto"
inline constexpr int kAllAccounts = 101;  // radio "alle Konten"
inline constexpr int kAccountList = 102;  // list box "Kontenliste:"
inline constexpr int kAskDate = 105;      // radio "Über wieviel Geld verfüge ich zum Stichtag"
inline constexpr int kAskAmount = 106;    // radio "Wann kann ich über den Betrag von"
inline constexpr int kDate = 107;         // date field, made at run time
inline constexpr int kAmount = 108;       // amount field ("DM")
}  // namespace plan_ids

// Which of the list, the date field and the amount field are enabled.
struct PlanFieldStates {
  bool list = true;
  bool date = true;
  bool amount = false;
};
PlanFieldStates PlanFieldsEnabled(bool oneAccount, bool askDate);

// The date field's start value: 31 December of the year of `today`.
base::TDate DefaultPlanDate(const base::TDate& today);

// OK: "ein Konto" without a chosen entry (`chosenAccount` empty) is refused with "Kein
// Konto ausgewählt"; question 105 reads the date (checked), question 106 the amount with
// two decimals. False after the field's message; `params` changes only on true.
bool ReadPlanFields(platform::FieldAccess& fields, bool oneAccount,
                    std::optional<std::int32_t> chosenAccount, bool askDate,
                    SimulationParams& params);

}  // namespace planning

#include "planning/plan_dialog.h"

#include "base/date_format.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace planning {

PlanFieldStates PlanFieldsEnabled(bool oneAccount, bool askDate) {
  return PlanFieldStates{oneAccount, askDate, !askDate};
}

base::TDate DefaultPlanDate(const base::TDate& today) {
  return base::TDate{31, 12, today.year};
}

bool ReadPlanFields(platform::FieldAccess& fields, bool oneAccount,
                    std::optional<std::int32_t> chosenAccount, bool askDate,
                    SimulationParams& params) {
  SimulationParams read;
  if (oneAccount) {
    if (!chosenAccount) {
      platform::ShowErrorBox(fields, kNoAccountChosenText);
      return false;
    }
    read.account = *chosenAccount;
  }
  if (askDate) {
    if (!platform::ReadDate(fields, plan_ids::kDate, read.targetDate,
                            base::DateFormat::kDayMonthYear)) {
      return false;
    }
  } else if (!platform::ReadNumber(fields, plan_ids::kAmount, read.targetAmount, 2, nullptr,
                                   true)) {
    return false;
  }
  params = read;
  return true;
}

}  // namespace planning

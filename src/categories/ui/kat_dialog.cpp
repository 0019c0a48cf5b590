#include "categories/ui/kat_dialog.h"

#include <cmath>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "categories/category_codes.h"
#include "categories/category_edit.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace categories::ui {

using namespace kat_id;

bool RunKatDialog(platform::WindowHandle owner, store::TKatRecord& record) {
  KatDialogData data;
  data.record = &record;
  platform::DialogRequest request;
  request.resource = kKatResource;
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request) == platform::IDOK;
}

TKatDialog::TKatDialog(QWidget* parent, store::TKatRecord& record)
    : TDialog(parent, kKatResource), m_record(record), m_edit(record) {
  SetHelpContext(kKatHelpContext);
}

void TKatDialog::SetupDialog() {
  SetText(kName, m_edit.NAME);
  CheckRadio(kPrivate, kBusiness, m_edit.PRIVAT == 1 ? kPrivate : kBusiness);
  // Only the sons of the root choose between private and business.
  if (m_edit.FATHERINDEX != kRootCategory) Enable(m_edit.PRIVAT == 1 ? kBusiness : kPrivate, false);
  ShowTaxSection();
  CheckRadio(kBudgetNone, kBudgetFixed, kBudgetNone + std::min<int>(m_edit.BUDGETART, 2));
  SetText(kBudgetValue,
          base::IsEmpty(m_edit.BUDGET) ? std::string() : base::FormatNumber(m_edit.BUDGET, 2));
  ShowBudget();
  Check(kTaxRelevant, m_edit.STEUERRELEVANT == 1);
}

void TKatDialog::ShowTaxSection() {
  const double rate = m_edit.STEUERSATZ;
  int radio = kTaxOther;
  if (!base::IsEmpty(rate)) {
    const double whole = std::trunc(rate);
    radio = whole == 0.0 ? kTax0 : whole == 7.0 ? kTax7 : whole == 15.0 ? kTax15 : kTaxOther;
  }
  CheckRadio(kTax0, kTaxOther, radio);
  SetText(kTaxValue, base::IsEmpty(rate) ? std::string() : base::FormatNumber(rate, 2));
  const bool business = m_edit.PRIVAT == 0;
  for (int id = kTaxGroup; id <= kTaxOther; ++id) Enable(id, business);
  Enable(kTaxValue, business && radio == kTaxOther);
  Enable(kTaxPercent, business && radio == kTaxOther);
}

void TKatDialog::ShowBudget() {
  const bool fixed = IsChecked(kBudgetFixed);
  Enable(kBudgetValue, fixed);
  Enable(kBudgetDm, fixed);
}

bool TKatDialog::Command(int id) {
  switch (id) {
    case kPrivate:
    case kBusiness:
      m_edit.PRIVAT = id == kPrivate ? 1 : 0;
      ShowTaxSection();
      return true;
    case kTax0:
    case kTax7:
    case kTax15:
    case kTaxOther:
      m_edit.STEUERSATZ = id == kTax0    ? 0.0
                          : id == kTax7  ? 7.0
                          : id == kTax15 ? 15.0
                                         : base::EmptyDouble;
      ShowTaxSection();
      return true;
    case kBudgetNone:
    case kBudgetAuto:
      m_edit.BUDGETART = id == kBudgetNone ? 0 : 1;
      ShowBudget();
      return true;
    case kBudgetFixed:
      m_edit.BUDGETART = 2;
      m_edit.BUDGET = base::EmptyDouble;
      SetText(kBudgetValue, "");
      ShowBudget();
      return true;
    default:
      return TDialog::Command(id);
  }
}

bool TKatDialog::Validate() {
  std::string name;
  if (!platform::ReadText(*this, kName, name)) return false;
  double rate = m_edit.STEUERSATZ;
  if (IsChecked(kTaxOther) && m_edit.PRIVAT == 0 &&
      !platform::ReadNumber(*this, kTaxValue, rate, 2, platform::Percent, true)) {
    return false;
  }
  double budget = m_edit.BUDGET;
  if (IsChecked(kBudgetFixed) &&
      !platform::ReadNumber(*this, kBudgetValue, budget, 2, platform::NotNegative, true)) {
    return false;
  }
  store::TKatRecord result = m_edit;
  result.NAME = name;
  if (IsChecked(kTax0)) rate = 0.0;
  if (IsChecked(kTax7)) rate = 7.0;
  if (IsChecked(kTax15)) rate = 15.0;
  result.STEUERSATZ = rate;
  result.BUDGETART =
      static_cast<std::uint8_t>(CheckedRadio(kBudgetNone, kBudgetFixed) - kBudgetNone);
  result.BUDGET = budget;
  result.STEUERRELEVANT = IsChecked(kTaxRelevant) ? 1 : 0;
  // What the readers do not check (the length of the name, control characters) is told
  // here, on the name field.
  if (const std::string fault = PropertiesFault(PropertiesOf(result)); !fault.empty()) {
    SetReadFieldId(kName);
    platform::ShowErrorBox(*this, fault);
    return false;
  }
  m_record = result;
  return true;
}

}  // namespace categories::ui

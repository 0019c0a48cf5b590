#include "payments/transfer_form_dialog.h"

#include "base/number_text.h"
#include "platform/field_readers.h"
#include "platform/window_messages.h"

namespace payments {

void ShowTransferFormSettings(platform::FieldAccess& fields, const TransferFormSettings& settings) {
  fields.SetFieldText(kIdSheetX, base::FormatNumber(settings.SheetX, 1, false));
  fields.SetFieldText(kIdSheetY, base::FormatNumber(settings.SheetY, 1, false));
  fields.SetFieldText(kIdEndlessX, base::FormatNumber(settings.EndlessX, 1, false));
  fields.SetFieldText(kIdEndlessY, base::FormatNumber(settings.EndlessY, 1, false));
}

bool ReadTransferFormSettings(platform::FieldAccess& fields, bool continuous,
                              TransferFormSettings& settings) {
  TransferFormSettings read = settings;
  if (!platform::ReadNumber(fields, kIdSheetX, read.SheetX, 1, nullptr, true, kDefaultFormX) ||
      !platform::ReadNumber(fields, kIdSheetY, read.SheetY, 1, nullptr, true, kDefaultFormY) ||
      !platform::ReadNumber(fields, kIdEndlessX, read.EndlessX, 1, nullptr, true, kDefaultFormX) ||
      !platform::ReadNumber(fields, kIdEndlessY, read.EndlessY, 1, nullptr, true, kDefaultFormY)) {
    return false;
  }
  read.Endless = continuous;
  read.Derive();
  settings = read;
  return true;
}

void AcceptTransferFormSettings(const TransferFormSettings& settings,
                                platform::WindowHandle owner) {
  CurrentTransferFormSettings() = settings;
  if (TransferFormSettingsDamaged() &&
      platform::ShowMessageBox(kDamagedSettingsText, kDamagedSettingsCaption,
                               platform::BoxIcon::Question, platform::BoxButtons::YesNo,
                               owner) != platform::IDYES) {
    return;
  }
  if (SaveTransferFormSettings(settings)) TransferFormSettingsDamaged() = false;
}

}  // namespace payments

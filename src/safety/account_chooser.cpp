/*
 * Turns the user record's account list into the lines of a dialog and the chosen line back into a
 * place in that list. Each line carries its own position, because leaving out secret accounts
 * makes line numbers and positions differ.
 */
#include "safety/account_chooser.h"

#include "platform/window_messages.h"
#include "safety/login.h"

namespace safety {

std::vector<ChooserLine> AccountChooserLines(const UserRecord& record, bool offerSecret) {
  std::vector<ChooserLine> lines;
  int position = 0;
  for (const AccountListEntry& entry : record.UsedAccounts()) {
    // Skipped entries count too: for accounts A, B (secret) and C with no secrets offered, the
    // lines carry 1 and 3.
    ++position;
    if (entry.Secret && !offerSecret) continue;
    lines.push_back({entry.Name, position});
  }
  return lines;
}

int AccountChooserAnswer(const std::vector<ChooserLine>& lines, int selectedLine) {
  if (selectedLine < 0 || selectedLine >= static_cast<int>(lines.size())) return 0;
  return lines[static_cast<std::size_t>(selectedLine)].position;
}

int RunAccountChooser(bool offerSecret, platform::WindowHandle owner, int& answer) {
  AccountChooserData data;
  data.lines = AccountChooserLines(CurrentUserRecord(), offerSecret);
  data.selectedLine = data.lines.empty() ? -1 : 0;
  platform::DialogRequest request;
  request.resource = "Einzel_Kto";
  request.owner = owner;
  request.data = &data;
  const int result = platform::RunDialog(request);
  answer = result == platform::IDOK ? data.Answer() : 0;
  return result;
}

}  // namespace safety

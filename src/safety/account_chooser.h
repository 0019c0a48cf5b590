#pragma once

// The lines of the account chooser "Einzel_Kto": the account list in order, without the
// secret accounts unless they are offered. The chooser answers the 1-based position, in
// the account list, of the entry behind the selected line.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/responder.h"
#include "safety/user_record.h"

namespace safety {

struct ChooserLine {
  std::string name;
  int position = 0;  // 1-based position of the entry in the account list
};

std::vector<ChooserLine> AccountChooserLines(const UserRecord& record, bool offerSecret);

// The answer for the selected line (0-based; -1 for none): its entry's position, 0 when
// no line is selected.
int AccountChooserAnswer(const std::vector<ChooserLine>& lines, int selectedLine);

inline constexpr int kAccountChooserList = 100;
inline constexpr std::int32_t kHelpAccountChooser = 2305;

// What an "Einzel_Kto" request carries: the lines to show and, set by the dialog, the
// selected line (the first one at start).
struct AccountChooserData : public platform::DialogData {
  std::vector<ChooserLine> lines;
  int selectedLine = -1;
  int Answer() const { return AccountChooserAnswer(lines, selectedLine); }
};

// Runs "Einzel_Kto" over the current user record's account list. Answers the dialog's
// result; `answer` gets the chosen position (0 for none, and after Cancel).
int RunAccountChooser(bool offerSecret, platform::WindowHandle owner, int& answer);

}  // namespace safety

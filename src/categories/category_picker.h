#pragma once

// The category picker "Kat_Man" (caption "Kategorienmanager"): a tree list, the total
// (103, label 102 "Gesamtbetrag :") and the single amount (106, "Einzelbetrag :"), OK
// and Cancel.
//
//   Split mode (the booking dialog): every OK takes the selected category with the
//   single amount. While something of the total is left, the choice goes to the owner
//   with Partial set, both fields show the rest, the label reads "RestBetrag:" and the
//   picker stays open; the part that uses up the rest carries Final and closes it.
//   Choice mode (the account dialogs): OK takes the category and closes; the amounts
//   are hidden and play no part.
//
// Each part reaches the owner as WM_CATEGORYCHOSEN (wParam 0, lParam = the caller's
// CategoryChoice*), sent, not posted, so the receiver has read one part before the
// buffer holds the next.
//
//   categories::CategoryChoice choice;
//   if (categories::PickCategory(Handle(), categories::PickerMode::kChoice, 0.0, choice)
//       == platform::IDOK) { ... choice.Index, choice.Name ... }

#include <cstdint>

#include "categories/category_choice.h"
#include "platform/message_layer.h"
#include "platform/responder.h"

namespace categories {

class CategoryNode;

inline constexpr const char* kPickerResource = "Kat_Man";
inline constexpr const char* kPickerCaption = "Kategorienmanager";
inline constexpr const char* kTotalLabel = "Gesamtbetrag :";
inline constexpr const char* kRestLabel = "RestBetrag:";

// Control ids of Kat_Man.
inline constexpr int kIdTotalLabel = 102;
inline constexpr int kIdTotal = 103;
inline constexpr int kIdSingleLabel = 105;
inline constexpr int kIdSingle = 106;
inline constexpr int kIdPickerTree = 100;
// Choice mode hides 102 ... 107 and moves the window 280 left and 50 up.
inline constexpr int kFirstAmountControl = 102;
inline constexpr int kLastAmountControl = 107;
inline constexpr int kChoiceShiftLeft = 280;
inline constexpr int kChoiceShiftUp = 50;
inline constexpr int kSplitTreeHeight = 179;
inline constexpr int kChoiceTreeHeight = 233;
inline constexpr int kPickerMinWidth = 265;
inline constexpr int kPickerMinHeight = 338;

enum class PickerMode { kSplit, kChoice };

// What the dialog runner gets. `receiver` is the window the parts go to (the owner).
class CategoryPickerData : public platform::DialogData {
public:
  PickerMode mode = PickerMode::kChoice;
  double total = 0.0;  // DM
  CategoryChoice* choice = nullptr;
  platform::WindowHandle receiver = platform::kNoWindow;
};

// Runs "Kat_Man" modally over `owner`; answers IDOK when the last part (split mode) or
// the category (choice mode) was taken, IDCANCEL otherwise (parts sent before a cancel
// have reached the owner already).
int PickCategory(platform::WindowHandle owner, PickerMode mode, double total,
                 CategoryChoice& choice);

// The rule behind OK, without a window.
class TCategoryPickerLogic {
public:
  TCategoryPickerLogic(PickerMode mode, double total) : m_mode(mode), m_total(total) {}

  PickerMode Mode() const { return m_mode; }
  // What fields 103 and 106 show: the total at first, the rest after each part.
  double Total() const { return m_total; }
  bool ShowsRest() const { return m_partial; }

  // Takes `node` (nullptr: no line selected, the choice keeps its category) and, in split
  // mode, the amounts read from 103 and 106. Answers whether the picker closes (Final).
  bool Take(const CategoryNode* node, double total, double single, CategoryChoice& choice);

private:
  PickerMode m_mode;
  double m_total;
  bool m_partial = false;
};

}  // namespace categories

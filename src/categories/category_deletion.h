#pragma once

// Deleting a category with its whole branch. Everything that refers to the branch is
// moved to the father: every booking whose KATEGORIE lies in the branch (split parts are
// bookings like any other) gets the father's code, INDEX and name, and every interest or
// fee category of an account (KONTO.DAT) in the branch becomes the father's. The branch
// leaves KAT, and when the deleted category was its father's last son, the father's
// NUMSONS falls back to the letter of the son before it (0 when none is left).
//
// The bookings, KAT, KONTO.DAT (and whatever the caller saves in `inStep`, the manager's
// Tree.Dat) are one data-set step: a cancel, a failed save, a full disk, a kill or a
// run-time error leaves all of them as they were, or, once committed, all as after. The
// safety copies BUCH~ and KAT~ are still made first, as users know them, and removed at
// the end whatever the outcome; nothing restores from them, since the step never leaves
// half a deletion behind. The accounts in memory are put back when the step fails.
//
// Refused before anything is asked or changed, with a German text: the root, a category
// the program names itself (category_codes.h) or a branch holding one, and a branch
// whose tree is damaged (category_tree_check.h).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/message_layer.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TKatTable;
}  // namespace store

namespace categories {

inline constexpr int kCategoryDeleted = 1;
inline constexpr int kCategoryNotDeleted = 2;

inline constexpr const char* kKatCopy = "KAT~";
inline constexpr const char* kBuchCopy = "BUCH~";
// The box that says where the branch is used (a picture button 60, the text in 100).
inline constexpr const char* kUsageBoxResource = "KATMSG";

struct CategoryDeletionData {
  store::TKatTable& kat;
  store::TBookingStore& buch;
  store::AccountCollection& accounts;
};

struct CategoryDeletionOptions {
  // Ask "Kategorie '...' wird gelöscht." and show KATMSG; without, both count as OK (the
  // command line, whose call is the confirmation).
  bool ask = true;
  platform::WindowHandle owner = platform::kNoWindow;
  // Called inside the step after the changes; false fails the step.
  std::function<bool()> inStep;
};

struct CategoryDeletionReport {
  int result = kCategoryNotDeleted;
  bool cancelled = false;
  std::string error;  // German, when refused or not stored; "" after a cancel
  std::int32_t father = 0;
  std::string fatherCode;
  std::string fatherName;
  int categoriesDeleted = 0;
  int bookingsMoved = 0;
  int conditionsMoved = 0;  // interest and fee categories of accounts
};

std::string DeleteQuestionText(const std::string& name, bool hasSons);
// The KATMSG text, or "" when neither bookings nor accounts use the branch.
std::string UsageText(const std::string& name, bool hasSons, const std::string& fatherName,
                      bool usedByBookings, bool usedByAccounts);

// Deletes category `index` with its branch. Answers kCategoryDeleted or
// kCategoryNotDeleted (`report` says why).
int DeleteCategory(const CategoryDeletionData& data, std::int32_t index,
                   const CategoryDeletionOptions& options,
                   CategoryDeletionReport* report = nullptr);

}  // namespace categories

/*
 * Opens the picker as a modal dialog and decides what one OK means. PickCategory lends the
 * caller's choice to the dialog by pointer; Take fills such a buffer, and its answer tells whether
 * the dialog closes.
 */
#include "categories/category_picker.h"

#include <cmath>

#include "categories/category_node.h"

namespace categories {
namespace {

// Amounts are whole pfennig: 0.3 - 0.1 must leave 0.20, not 0.19999999999999998, and a
// rest that is gone must compare as 0.
double Cents(double amount) {
  return std::nearbyint(amount * 100.0) / 100.0;
}

}  // namespace

int PickCategory(platform::WindowHandle owner, PickerMode mode, double total,
                 CategoryChoice& choice) {
  CategoryPickerData data;
  data.mode = mode;
  data.total = total;
  data.choice = &choice;
  data.receiver = owner;
  platform::DialogRequest request;
  request.resource = kPickerResource;
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request);
}

bool TCategoryPickerLogic::Take(const CategoryNode* node, double total, double single,
                                CategoryChoice& choice) {
  if (node != nullptr) {
    choice.Name = node->Name;
    choice.Index = node->Index;
    choice.Sons = node->Sons;
  }
  if (m_mode == PickerMode::kChoice) {
    choice.Final = true;
    return true;
  }
  // With total 100.00 and single 30.00 the rest is 70.00, so the part is Partial and not Final. A
  // single of 100.00 or more leaves no rest, and the amount taken is the total itself.
  const double rest = Cents(total - single);
  if (rest > 0.0) {
    m_total = rest;
    m_partial = true;
    choice.Amount = single;
    choice.Partial = true;
    choice.Final = false;
    return false;
  }
  m_total = total;
  choice.Amount = total;
  choice.Partial = m_partial;
  choice.Final = true;
  return true;
}

}  // namespace categories

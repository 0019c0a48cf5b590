#pragma once

// What the conditions database dialogs are run with: the record an offer replaces
// (nullptr from the menu) and whether to ask first.

#include "platform/responder.h"

namespace calculators::ui {

template <class Item>
class ConditionsRequest : public platform::DialogData {
public:
  Item* target = nullptr;
  bool ask = false;
};

}  // namespace calculators::ui

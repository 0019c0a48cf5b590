#include "base/beep.h"

namespace base {
namespace {
Beeper* g_beeper = nullptr;
}

Beeper* SetBeeper(Beeper* beeper) {
  Beeper* previous = g_beeper;
  g_beeper = beeper;
  return previous;
}

void Beep() {
  if (g_beeper != nullptr) g_beeper->Beep();
}

}  // namespace base

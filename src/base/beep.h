#pragma once

namespace base {

// The default beep of the platform. Headless code (TObjFile, the readers) sounds it
// through this hook; the platform layer installs the real sound at start, tests
// install a counter. Without an installed beeper the beep is silent.
class Beeper {
public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

// Installs `beeper` (not owned; nullptr for silence) and answers the one it replaces.
Beeper* SetBeeper(Beeper* beeper);
void Beep();

}  // namespace base

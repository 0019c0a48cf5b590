#pragma once

// The hourglass while a command prepares a dialog or runs. Scopes nest: the cursor is
// the hourglass while at least one WaitCursor lives. ShowArrowCursor ends every wait at
// once (the simulation toggle does so at its end); scopes that end afterwards do not
// bring the hourglass back.

namespace platform {

class CursorService {
public:
  virtual ~CursorService() = default;
  virtual void ShowWait() = 0;   // the hourglass from now on
  virtual void ShowArrow() = 0;  // the normal cursor from now on
};

// nullptr: no visible cursor (headless); the nesting is counted all the same.
CursorService* SetCursorService(CursorService* service);

// Depth of the waits now active.
int WaitDepth();
void ShowArrowCursor();

class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

private:
  unsigned m_generation;
};

}  // namespace platform

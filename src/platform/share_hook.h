#pragma once

// Whether the file-sharing service of the old DOS systems is loaded. Here file locking
// is always present, so the installed hook answers true and the installer never
// touches a start-up file of the system. Tests install a hook that answers false to
// drive the patching of a start-up file that lies in a temporary folder.

namespace platform {

class ShareHook {
public:
  virtual ~ShareHook() = default;
  virtual bool IsShareLoaded() = 0;
};

// The installed hook; without one, a hook that answers true.
ShareHook& CurrentShareHook();
ShareHook* SetShareHook(ShareHook* hook);  // not owned; answers the previous one

class ScopedShareHook {
public:
  explicit ScopedShareHook(ShareHook* hook) : m_previous(SetShareHook(hook)) {}
  ~ScopedShareHook() { SetShareHook(m_previous); }
  ScopedShareHook(const ScopedShareHook&) = delete;
  ScopedShareHook& operator=(const ScopedShareHook&) = delete;

private:
  ShareHook* m_previous;
};

}  // namespace platform

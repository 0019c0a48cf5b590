#include "platform/share_hook.h"

namespace platform {
namespace {

class AlwaysLoaded : public ShareHook {
public:
  bool IsShareLoaded() override { return true; }
};

AlwaysLoaded g_alwaysLoaded;
ShareHook* g_hook = nullptr;

}  // namespace

ShareHook& CurrentShareHook() {
  return g_hook != nullptr ? *g_hook : g_alwaysLoaded;
}

ShareHook* SetShareHook(ShareHook* hook) {
  ShareHook* previous = g_hook;
  g_hook = hook;
  return previous;
}

}  // namespace platform

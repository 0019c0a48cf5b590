// A stand-in for KSGKDATA.DLL in the loader's tests: entry 1 counts its calls and runs a
// hook the test sets (to choose the command again while entry 1 runs), entry 2 counts.
// Built once with both entries and once without entry 2 (GIRO_TEST_WITHOUT_FRONT).

namespace {
void (*g_hook)() = nullptr;
int g_shown = 0;
int g_front = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) void giro_test_set_hook(void (*hook)()) {
  g_hook = hook;
}

extern "C" __attribute__((visibility("default"))) int giro_test_shown() {
  return g_shown;
}

extern "C" __attribute__((visibility("default"))) int giro_test_front() {
  return g_front;
}

extern "C" __attribute__((visibility("default"))) void kassiopa_ordinal_1() {
  ++g_shown;
  if (g_hook != nullptr) g_hook();
}

#ifndef GIRO_TEST_WITHOUT_FRONT
extern "C" __attribute__((visibility("default"))) void kassiopa_ordinal_2() {
  ++g_front;
}
#endif

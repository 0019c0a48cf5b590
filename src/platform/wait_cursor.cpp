#include "platform/wait_cursor.h"

namespace platform {
namespace {

CursorService* g_service = nullptr;
int g_depth = 0;
// Counts ShowArrowCursor calls: a WaitCursor begun before the last one has been ended
// already and must not count down again.
unsigned g_generation = 0;

}  // namespace

CursorService* SetCursorService(CursorService* service) {
  CursorService* previous = g_service;
  g_service = service;
  return previous;
}

int WaitDepth() {
  return g_depth;
}

void ShowArrowCursor() {
  ++g_generation;
  if (g_depth > 0 && g_service != nullptr) g_service->ShowArrow();
  g_depth = 0;
}

WaitCursor::WaitCursor() : m_generation(g_generation) {
  if (g_depth++ == 0 && g_service != nullptr) g_service->ShowWait();
}

WaitCursor::~WaitCursor() {
  if (m_generation != g_generation || g_depth == 0) return;
  if (--g_depth == 0 && g_service != nullptr) g_service->ShowArrow();
}

}  // namespace platform

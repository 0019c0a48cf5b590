#include "platform/clock.h"

#include <ctime>
#include <optional>

namespace platform {
namespace {
std::optional<base::TDate> g_today;
std::optional<TimeOfDay> g_pinnedTime;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}
}  // namespace

base::TDate Today() {
  return g_today ? *g_today : SystemDate();
}
void SetToday(base::TDate today) {
  g_today = today;
}

base::TDate SystemDate() {
  const std::tm local = LocalNow();
  return base::TDate{static_cast<std::uint8_t>(local.tm_mday),
                     static_cast<std::uint8_t>(local.tm_mon + 1),
                     static_cast<std::uint16_t>(local.tm_year + 1900)};
}

TimeOfDay CurrentTime() {
  if (g_pinnedTime) return *g_pinnedTime;
  const std::tm local = LocalNow();
  return TimeOfDay{local.tm_hour, local.tm_min};
}
void PinTime(TimeOfDay time) {
  g_pinnedTime = time;
}
void UnpinTime() {
  g_pinnedTime.reset();
}

ScopedToday::ScopedToday(base::TDate today)
    : m_previous(g_today.value_or(base::TDate{})), m_wasSet(g_today.has_value()) {
  g_today = today;
}

ScopedToday::~ScopedToday() {
  if (m_wasSet) {
    g_today = m_previous;
  } else {
    g_today.reset();
  }
}

}  // namespace platform

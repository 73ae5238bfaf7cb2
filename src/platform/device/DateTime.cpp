/*
 * Reads the system clock into calendar fields unless a pinned time is set, and formats such fields
 * as text without consulting the clock.
 */
#include "platform/device/DateTime.h"

#include <cstdio>
#include <ctime>

namespace jk {

namespace {
std::optional<LocalDateTime> g_pinned;
}

LocalDateTime DateTime::Now() {
  if (g_pinned) return *g_pinned;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);  // the reentrant form: nothing shared with other callers
  // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DateTime::SetNowForTests(std::optional<LocalDateTime> now) { g_pinned = now; }

std::string DateTime::ToIso8601(const LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  return buf;
}

std::string DateTime::ToGeneralText(const LocalDateTime& t) {
  // Hours 0 and 12 both leave remainder 0 and must show as 12; 21 gives 9.
  int hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d %s", t.Month, t.Day, t.Year, hour12, t.Minute, t.Second,
                t.Hour < 12 ? "AM" : "PM");
  return buf;
}

}  // namespace jk

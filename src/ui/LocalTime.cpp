/*
 * Converts between local wall-clock fields, a tick count and a fixed text form. Ticks and Format
 * rest on a pair of inverse day-number functions, and Parse checks its text before it hands the
 * fields to Ticks. NowTicks reads the device's clock unless a test time is set. Format drops
 * fractions of a second.
 */
#include "ui/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace jk::LocalTime {

namespace {

int64_t g_testNow = 0;

int64_t DayNumber(int y, int m, int d) {
  // Days since 1970-01-01 (proleptic Gregorian), moved to 0001-01-01, 719162 days earlier.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months count from March, which puts the leap day at the end of the year. 1 March gives 2 / 5 =
  // 0, and 1 January gives (153 * 10 + 2) / 5 = 306, the days from March to December.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 719162;
}

void CivilFromDays(int64_t days, int* y, int* m, int* d) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Undoes the month formula above: day 306 gives 1532 / 153 = 10, which becomes January, day 1.
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

}  // namespace

int64_t Ticks(int year, int month, int day, int hour, int minute, int second) {
  return ((DayNumber(year, month, day) * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond + second * kTicksPerSecond;
}

int64_t NowTicks() {
  if (g_testNow) return g_testNow;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Ticks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void SetNowForTests(int64_t ticks) { g_testNow = ticks; }

std::string Format(int64_t ticks) {
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t days = seconds / 86400;
  int rest = static_cast<int>(seconds % 86400);
  int y, m, d;
  CivilFromDays(days, &y, &m, &d);
  int h = rest / 3600, min = rest / 60 % 60, s = rest % 60;
  // Hours 0 and 12 both print as 12: 00:30 is 12:30 AM and 12:30 is 12:30 PM.
  int h12 = h % 12 == 0 ? 12 : h % 12;
  char out[64];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d:%02d %s", m, d, y, h12, min, s, h < 12 ? "AM" : "PM");
  return out;
}

std::optional<int64_t> Parse(std::string_view text) {
  // MM/dd/yyyy hh:mm:ss tt, 22 characters exactly.
  if (text.size() != 22) return std::nullopt;
  static constexpr std::string_view kShape = "00/00/0000 00:00:00 XX";
  for (size_t i = 0; i < kShape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    // An X position passes here whatever it holds; the AM/PM test below settles it.
    if (kShape[i] == '0' ? !digit : kShape[i] != 'X' && text[i] != kShape[i]) return std::nullopt;
  }
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
    return v;
  };
  int m = num(0, 2), d = num(3, 2), y = num(6, 4), h = num(11, 2), min = num(14, 2), s = num(17, 2);
  std::string_view tt = text.substr(20, 2);
  if (tt != "AM" && tt != "PM") return std::nullopt;
  // February allows 29 here, and the leap test below then refuses it for 1900 but not for 2000.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || h < 1 || h > 12 || min > 59 || s > 59) return std::nullopt;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) return std::nullopt;
  // The remainder turns 12 into 0 first, so 12 AM is hour 0 and 12 PM is hour 12.
  int h24 = h % 12 + (tt == "PM" ? 12 : 0);
  return Ticks(y, m, d, h24, min, s);
}

}  // namespace jk::LocalTime

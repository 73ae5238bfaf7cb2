#pragma once
// The local date and time as the screens need it: ticks of 100 ns since 0001-01-01 and the
// text form "MM/dd/yyyy hh:mm:ss tt". Tests set the clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jk::LocalTime {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;

int64_t NowTicks();
void SetNowForTests(int64_t ticks);  // 0 goes back to the device's clock
int64_t Ticks(int year, int month, int day, int hour, int minute, int second);
std::string Format(int64_t ticks);
// Only the exact form is read; anything else is nullopt.
std::optional<int64_t> Parse(std::string_view text);

}  // namespace jk::LocalTime

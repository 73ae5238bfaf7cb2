#pragma once
// The local clock, as much of it as the game reads so far: today's date and the time of
// day. Tests pin "now" so that birthdays and time stamps do not depend on the day they run.
#include <optional>
#include <string>

namespace jk {

struct LocalDateTime {
  int Year = 1;
  int Month = 1;  // 1 to 12
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

class DateTime {
 public:
  static LocalDateTime Now();
  // While set, Now() returns this; nullopt gives the real clock back.
  static void SetNowForTests(std::optional<LocalDateTime> now);
  // "2026-12-23T17:10:44", local time without an offset.
  static std::string ToIso8601(const LocalDateTime& t);
  // The general form the phone shows: "12/24/2026 09:05:03 PM".
  static std::string ToGeneralText(const LocalDateTime& t);
};

}  // namespace jk

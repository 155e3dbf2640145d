#pragma once
// The date and time that daily rewards count from. It follows the system clock until a test or
// script sets it; from then on it stands still until set or advanced again.
#include <chrono>
#include <cstdint>
#include <optional>

namespace fl {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint now();
  static void set(TimePoint moment);
  static void advance(std::chrono::system_clock::duration by);
  // Back to the system clock.
  static void follow_system();
};

// A moment of the calendar's stored dates: 100 ns ticks (their precision), which reach ±29,000
// years, so every date the stored formats can hold fits.
using CalendarTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using CalendarTime = std::chrono::time_point<std::chrono::system_clock, CalendarTicks>;

// A date and time read as UTC (month 1..12), or nothing for an impossible one (30 February,
// hour 24, second 61).
std::optional<std::chrono::sys_seconds> utc_time(int year, int month, int day, int hour, int minute, int second);

}  // namespace fl

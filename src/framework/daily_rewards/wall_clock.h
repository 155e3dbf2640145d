#pragma once
// The date and time that daily rewards count from. It follows the system clock until a test or
// script sets it; from then on it stands still until set or advanced again.
#include <chrono>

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

// Seconds since 1970 of a date and time read as UTC (month 1..12).
long long utc_seconds(int year, int month, int day, int hour, int minute, int second);

}  // namespace fl

#include "framework/daily_rewards/wall_clock.h"

#include <ctime>
#include <optional>

#include "engine/core/class_reset.h"

namespace fl {

namespace {
std::optional<WallClock::TimePoint>& fixed_moment() {
  static std::optional<WallClock::TimePoint> moment;
  return moment;
}
}  // namespace

FL_CLASS_RESET(WallClock) { fixed_moment().reset(); }

WallClock::TimePoint WallClock::now() { return fixed_moment().value_or(std::chrono::system_clock::now()); }

void WallClock::set(TimePoint moment) { fixed_moment() = moment; }

void WallClock::advance(std::chrono::system_clock::duration by) { fixed_moment() = now() + by; }

void WallClock::follow_system() { fixed_moment().reset(); }

long long utc_seconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return timegm(&fields);
}

}  // namespace fl

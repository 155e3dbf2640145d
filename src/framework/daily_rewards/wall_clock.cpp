/*
 * Keeps one optional fixed moment that takes the place of the system clock while it is set; the
 * class reset empties it, so a new start follows real time again.
 */
#include "framework/daily_rewards/wall_clock.h"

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

// This also stops a clock that was still running, since the sum is stored as the fixed moment.
void WallClock::advance(std::chrono::system_clock::duration by) { fixed_moment() = now() + by; }

void WallClock::follow_system() { fixed_moment().reset(); }

std::optional<std::chrono::sys_seconds> utc_time(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // Checked before the casts below, where a negative number would turn into a large unsigned one.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // Second 60 is let through and carries over into the next minute.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace fl

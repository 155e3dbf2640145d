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

void WallClock::advance(std::chrono::system_clock::duration by) { fixed_moment() = now() + by; }

void WallClock::follow_system() { fixed_moment().reset(); }

}  // namespace fl

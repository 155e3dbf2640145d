// Script commands for rewards and services: set the date the daily rewards count from, finish or
// close the rewarded video on screen, make video loads fail, and check analytics events.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/script_runner.h"
#include "framework/daily_rewards/wall_clock.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/analytics/analytics.h"

namespace fl {

namespace {

using Args = std::vector<std::string>;

// Gives scripts control of the wall clock, the rewarded video and the analytics checks. Each
// command pairs a check of its arguments with an action, and both return an empty string for
// success or a message for failure. The actions parse the same text again without testing the
// result, so they depend on the check having accepted it. They leave the Application alone and
// work on state shared through WallClock, AdNetwork and the event list.
std::string no_check(const Args&) { return ""; }

// "2024-06-01T12:00:00Z", UTC.
bool parse_utc(const std::string& text, WallClock::TimePoint& out) {
  int year, month, day, hour, minute, second, consumed = 0;
  // Six numbers can match even when the Z is missing, but then %n is not reached and consumed
  // stays 0. Trailing text makes it shorter than the string.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6 ||
      consumed != static_cast<int>(text.size()) || second > 59)
    return false;
  const auto moment = utc_time(year, month, day, hour, minute, second);
  // The wall clock counts nanoseconds: years before 1678 or after 2261 do not fit.
  using namespace std::chrono;
  // Flooring the minimum lands below what the clock can hold, hence the added second. The
  // comparison is done in seconds because the cast to nanoseconds could overflow.
  constexpr auto kFirst = floor<seconds>(WallClock::TimePoint::min()) + seconds{1};
  constexpr auto kLast = floor<seconds>(WallClock::TimePoint::max());
  if (!moment || *moment < kFirst || *moment > kLast) return false;
  out = time_point_cast<WallClock::TimePoint::duration>(*moment);
  return true;
}

std::string check_date(const Args& a) {
  WallClock::TimePoint t;
  return parse_utc(a[0], t) ? "" : "expected a UTC date like 2024-06-01T12:00:00Z between 1678 and 2261, got \"" + a[0] + "\"";
}

// A century either way: the clock itself holds 1678 to 2261.
constexpr float kMaxAdvanceHours = 876000;

std::string check_hours(const Args& a) {
  float h = 0;
  // A NaN would fail this comparison as well.
  if (parse_float(a[0], h) && std::fabs(h) <= kMaxAdvanceHours) return "";
  return "expected a number of hours from -876000 to 876000, got \"" + a[0] + "\"";
}

std::string check_count(const Args& a) {
  int n = 0;
  return parse_int(a[0], n) && n >= 0 ? "" : "expected a count of 0 or more, got \"" + a[0] + "\"";
}

std::string clock_set(Application&, const Args& a) {
  WallClock::TimePoint t;
  parse_utc(a[0], t);
  WallClock::set(t);
  return "";
}

std::string clock_advance(Application&, const Args& a) {
  using namespace std::chrono;
  float hours = 0;
  parse_float(a[0], hours);
  // 1.5 hours becomes 5400 seconds' worth of clock ticks. The largest accepted value, 876000
  // hours, is about 3.15e18 nanoseconds, which fits in 64 bits.
  const auto by = duration_cast<WallClock::TimePoint::duration>(duration<double, std::ratio<3600>>(hours));
  const auto now = WallClock::now().time_since_epoch();
  const auto span = WallClock::TimePoint::duration::max();
  // The limit is moved by the step instead of adding the step to now, since that sum could itself
  // overflow. Each sign has its own bound.
  if ((by > WallClock::TimePoint::duration::zero() && now > span - by) || (by < WallClock::TimePoint::duration::zero() && now < -span - by))
    return "the clock would leave the years 1678 to 2261";
  WallClock::advance(by);
  return "";
}

std::string ad_finish(Application&, const Args&) {
  auto ad = sdk::AdNetwork::showing();
  if (!ad) return "no rewarded video is on screen";
  ad->finish();
  return "";
}

std::string ad_close(Application&, const Args&) {
  auto ad = sdk::AdNetwork::showing();
  if (!ad) return "no rewarded video is on screen";
  ad->close();
  return "";
}

std::string ad_fail_loads(Application&, const Args& a) {
  int n = 0;
  parse_int(a[0], n);
  sdk::AdNetwork::fail_next_loads(n);
  return "";
}

std::string expect_event(Application&, const Args& a) {
  int seen = 0;
  // Adds 1 for each event whose name matches exactly.
  for (auto& e : sdk::analytics_events()) seen += e.name == a[0];
  int wanted = 1;
  if (a.size() > 1) parse_int(a[1], wanted);
  // The count must be equal, not just reached: TIMES 0 asserts that the event was not sent.
  if (seen == wanted) return "";
  return "analytics event \"" + a[0] + "\" was sent " + std::to_string(seen) + " times, expected " + std::to_string(wanted);
}

// TIMES is wrapped in a list of its own because check_count reads the first argument.
std::string check_event(const Args& a) { return a.size() > 1 ? check_count({a[1]}) : ""; }

}  // namespace

// The two numbers agree with the fewest and most arguments in the usage text. Checks read a[0]
// without testing the size, so they need a minimum of 1.
FL_SCRIPT_COMMAND(clock_set, {"clock-set", 1, 1, "clock-set YYYY-MM-DDTHH:MM:SSZ", check_date, clock_set})
FL_SCRIPT_COMMAND(clock_advance, {"clock-advance", 1, 1, "clock-advance HOURS", check_hours, clock_advance})
FL_SCRIPT_COMMAND(ad_finish, {"ad-finish", 0, 0, "ad-finish", no_check, ad_finish})
FL_SCRIPT_COMMAND(ad_close, {"ad-close", 0, 0, "ad-close", no_check, ad_close})
FL_SCRIPT_COMMAND(ad_fail_loads, {"ad-fail-loads", 1, 1, "ad-fail-loads N", check_count, ad_fail_loads})
FL_SCRIPT_COMMAND(expect_event, {"expect-event", 1, 2, "expect-event NAME [TIMES]", check_event, expect_event})

}  // namespace fl

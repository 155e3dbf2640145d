/*
 * Works out from the last claimed day and the moment of that claim which day of a reward calendar
 * can be taken now, and draws the answer on the widgets. The static availability holds the rule;
 * the member overload feeds it from the preference store and the clock, and claim and refresh both
 * ask it, so what is shown and what is granted agree. A claim is stored, then drawn, then
 * announced to listeners shared by all calendars. Enabling the component draws it at once, and
 * on_frame draws it again about once a second.
 */
#include "framework/daily_rewards/daily_rewards.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include <fmt/format.h>

#include "engine/core/class_reset.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "framework/daily_rewards/wall_clock.h"

namespace fl {

namespace {

struct Listeners {
  int next_id = 1;
  std::map<int, DailyRewards::ClaimListener> by_id;  // ids grow, so map order is subscription order
};

// Built on first use, so subscribing works even before this file's globals are set up.
Listeners& listeners() {
  static Listeners l;
  return l;
}

const Color kClaimedTint{0.45f, 0.8f, 0.45f, 1};
const Color kClaimableTint{1, 1, 1, 1};
const Color kToComeTint{0.62f, 0.64f, 0.68f, 1};  // light enough for the day's dark words

}  // namespace

// Ids start at 1 again as well, so an id must not be kept across a reset.
FL_CLASS_RESET(DailyRewards) { listeners() = Listeners{}; }
FL_REGISTER_COMPONENT(DailyRewards)

void DailyReward::describe(RecordBuilder<DailyReward>& r) {
  r.field("unit", &DailyReward::unit);
  r.field("reward", &DailyReward::reward);
  r.field("picture", &DailyReward::picture);
}

void DailyRewardDay::describe(RecordBuilder<DailyRewardDay>& r) {
  r.field("label", &DailyRewardDay::label);
  r.field("amount", &DailyRewardDay::amount);
  r.field("image", &DailyRewardDay::image);
  r.field("icon", &DailyRewardDay::icon);
}

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
  t.field("rewards", &DailyRewards::rewards);
  t.field("days", &DailyRewards::days);
  t.field("status_text", &DailyRewards::status_text);
  t.field("claim_button", &DailyRewards::claim_button);
  t.field("prize_panel", &DailyRewards::prize_panel);
  t.field("prize_text", &DailyRewards::prize_text);
  t.field("prize_image", &DailyRewards::prize_image);
  t.field("window", &DailyRewards::window);
  t.op("claim", &DailyRewards::claim);
  t.op("close_prize", &DailyRewards::close_prize);
  t.op("close", &DailyRewards::close);
  t.op("refresh", &DailyRewards::refresh);
}

DailyRewards::Availability DailyRewards::availability(int last_day, std::optional<TimePoint> last_claim, TimePoint now,
                                                      int day_count) {
  using namespace std::chrono;
  if (!last_claim || last_day < 1) return {1, seconds{0}};
  auto elapsed = now - *last_claim;
  // A claim less than a day ahead of now gets past this and waits longer: 3 hours ahead makes
  // elapsed -3 h, so the wait is 27 h.
  if (elapsed < -hours{24}) return {1, seconds{0}};
  // Rounded up, so the countdown does not read zero while the day is still locked: 0.2 s left
  // gives 1 s.
  if (elapsed < hours{24}) return {0, ceil<seconds>(hours{24} - elapsed)};
  // With 7 days, day 3 claimed 30 hours ago gives day 4, and day 7 gives day 1.
  if (elapsed < hours{48}) return {last_day >= day_count ? 1 : last_day + 1, seconds{0}};
  return {1, seconds{0}};
}

DailyRewards::TimePoint DailyRewards::now() const {
  using namespace std::chrono;
  // A thousand years either way is far beyond any test, and keeps every difference of two
  // calendar moments inside its 64-bit ticks.
  constexpr int kMaxDebugHours = 1000 * 8766;
  const int debug_hours = std::clamp(prefs().get(daily_reward_keys::DebugTime), -kMaxDebugHours, kMaxDebugHours);
  // The system clock may tick finer than 100 ns; the cast drops the rest.
  return time_point_cast<CalendarTicks>(WallClock::now()) + hours{debug_hours};
}

DailyRewards::Availability DailyRewards::availability() const {
  std::optional<TimePoint> last;
  // With no stored time `last` stays empty, which the rule takes as day 1.
  if (prefs().has(daily_reward_keys::LastRewardTime)) {
    std::string stored = prefs().get(daily_reward_keys::LastRewardTime);
    last = parse_claim_time(stored);
    if (!last) log().write("daily rewards: stored claim time \"" + stored + "\" is not a date; day 1 is offered");
  }
  return availability(prefs().get(daily_reward_keys::LastReward), last, now(), static_cast<int>(rewards.size()));
}

void DailyRewards::claim() {
  Availability a = availability();
  // Day 0 means he must wait. An empty prize list still gets day 1 from the rule, and the upper
  // bound stops it here.
  if (a.claimable_day < 1 || a.claimable_day > static_cast<int>(rewards.size())) return;
  // Both values are stored before a listener runs, so one that asks for the availability already
  // gets the wait for the next day.
  prefs().set(daily_reward_keys::LastReward, a.claimable_day);
  prefs().set(daily_reward_keys::LastRewardTime, format_claim_time(now()));
  refresh();
  // Copied: a listener may subscribe or unsubscribe while being told.
  auto current = listeners().by_id;
  // A listener removed during this round is still called once more; one added waits for the next
  // claim.
  for (auto& [id, listener] : current) listener(a.claimable_day);
}

void DailyRewards::close_prize() {
  if (prize_panel) prize_panel->set_active(false);
}

void DailyRewards::close() {
  close_prize();
  (window ? *window : object()).set_active(false);
}

void DailyRewards::refresh() {
  // Reset here, so a redraw after a claim also restarts the one-second count.
  since_refresh_ = 0;
  Availability a = availability();
  int last = prefs().get(daily_reward_keys::LastReward);
  // Days before the claimable one (or up to the last claim while waiting) count as claimed.
  int claimed_through = a.claimable_day > 0 ? a.claimable_day - 1 : last;
  // With day 4 claimable, days 1 to 3 are tinted claimed, 4 claimable and the rest to come. While
  // waiting after day 3, claimable_day is 0 and matches no day. Back at day 1, no day counts as
  // claimed.
  for (size_t i = 0; i < days.size(); ++i) {
    int day = static_cast<int>(i) + 1;
    auto& view = days[i];
    if (view.label) view.label->text = fmt::format(fmt::runtime(daily_reward_texts::DayLabel), day);
    // There may be more day views than prizes; the extra ones get only their label and tint.
    if (view.amount && i < rewards.size()) view.amount->text = fmt::format("{} {}", rewards[i].reward, rewards[i].unit);
    if (view.icon && i < rewards.size()) view.icon->picture = rewards[i].picture;
    if (view.image)
      view.image->color = day <= claimed_through ? kClaimedTint : day == a.claimable_day ? kClaimableTint : kToComeTint;
  }
  if (claim_button) claim_button->interactable = a.claimable_day > 0;
  if (status_text)
    status_text->text = a.claimable_day > 0 ? std::string(daily_reward_texts::Claimable)
                                            : fmt::format(fmt::runtime(daily_reward_texts::ComeBack), format_wait(a.wait));
}

void DailyRewards::on_enable() { refresh(); }

void DailyRewards::on_frame() {
  // The countdown is shown to the second; reading the store once a second is plenty.
  since_refresh_ += clock().real_frame_time();
  if (since_refresh_ >= 1.0) refresh();
}

int DailyRewards::subscribe_claim(ClaimListener listener) {
  int id = listeners().next_id++;
  listeners().by_id.emplace(id, std::move(listener));
  return id;
}

// An id that is unknown or already removed changes nothing.
void DailyRewards::unsubscribe_claim(int subscription) { listeners().by_id.erase(subscription); }

std::string DailyRewards::format_claim_time(TimePoint moment) {
  using namespace std::chrono;
  // Floor rather than truncation keeps the fraction from going negative for moments before 1970.
  const auto whole = floor<seconds>(moment);
  const std::time_t secs = static_cast<std::time_t>(whole.time_since_epoch().count());
  const long long fraction = (moment - whole).count();
  std::tm local{};
  localtime_r(&secs, &local);
  // Seconds east of UTC. The sign is taken off before the split: -12600 gives -210 minutes,
  // written -03:30.
  long offset_minutes = local.tm_gmtoff / 60;
  char sign = offset_minutes < 0 ? '-' : '+';
  if (offset_minutes < 0) offset_minutes = -offset_minutes;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, fraction, sign, offset_minutes / 60,
                     offset_minutes % 60);
}

std::optional<DailyRewards::TimePoint> DailyRewards::parse_claim_time(const std::string& text) {
  int year, month, day, hour, minute, second, offset_hours, offset_minutes, consumed = 0;
  char fraction[8] = {};
  char sign = 0;
  // %n is not counted in the result, so ten means every value was read; `consumed` then shows
  // whether text follows the offset.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%7[0-9]%c%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, fraction, &sign, &offset_hours, &offset_minutes, &consumed) != 10)
    return std::nullopt;
  if (consumed != static_cast<int>(text.size()) || std::string(fraction).size() != 7 || (sign != '+' && sign != '-'))
    return std::nullopt;
  if (offset_hours > 14 || offset_minutes > 59) return std::nullopt;
  const auto local = utc_time(year, month, day, hour, minute, second);
  if (!local) return std::nullopt;  // 30 February, hour 24, ...
  using namespace std::chrono;
  // The sign covers hours and minutes together. Taking the offset away gives UTC: 10:00 at +02:00
  // is 08:00.
  const seconds offset{(offset_hours * 3600LL + offset_minutes * 60LL) * (sign == '-' ? -1 : 1)};
  // Exactly seven digits were required, so the number is already a count of 100 ns ticks: 0500000
  // is 50 ms.
  return TimePoint{*local - offset} + CalendarTicks{std::stoll(fraction)};
}

std::string DailyRewards::format_wait(std::chrono::seconds wait) {
  // Hours are not wrapped at 24, so 27 hours reads 27:00:00.
  long long s = wait.count() < 0 ? 0 : wait.count();
  return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace fl
